// The choice of a Lotus Notes address book.

#include "windows/phonebook/LotusBook.h"

#include "ui_LotusBook.h"

#include <QListWidget>
#include <QPushButton>

// Lets the user pick one row of a list that the caller fills. OK and a double click share one
// handler, which closes the dialog only while a row is selected, and Cancel rejects it.
TLotusBookForm::TLotusBookForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::TLotusBookForm>())
{
    ui_->setupUi(this);
    BooksBox = ui_->BooksBox;
    OkBtn = ui_->OkBtn;
    CancelBtn = ui_->CancelBtn;
    connect(OkBtn, &QPushButton::clicked, this, &TLotusBookForm::OkBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // A double click on a book chooses it.
    connect(BooksBox, &QListWidget::itemDoubleClicked, this, &TLotusBookForm::OkBtnClick);
}

TLotusBookForm::~TLotusBookForm() = default;

int TLotusBookForm::SelectedBook() const
{
    const QList<QListWidgetItem *> selected = BooksBox->selectedItems();
    return selected.isEmpty() ? -1 : BooksBox->row(selected.first());
}

void TLotusBookForm::OkBtnClick()
{
    // With nothing selected, as in an empty list, OK leaves the dialog open.
    if (SelectedBook() < 0)
        return;
    accept();
}
