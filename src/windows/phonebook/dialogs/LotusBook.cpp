// The choice of a Lotus Notes address book.

#include "windows/phonebook/dialogs/LotusBook.h"

#include "ui_LotusBook.h"

#include <QListWidget>
#include <QPushButton>

TLotusBookForm::TLotusBookForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::TLotusBookForm>())
{
    ui_->setupUi(this);
    connect(ui_->OkBtn, &QPushButton::clicked, this, &TLotusBookForm::OkBtnClick);
    connect(ui_->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // A double click on a book chooses it.
    connect(ui_->BooksBox, &QListWidget::itemDoubleClicked, this, &TLotusBookForm::OkBtnClick);
}

// Defined here, where Ui::TLotusBookForm is complete, as unique_ptr needs that to delete it.
TLotusBookForm::~TLotusBookForm() = default;

void TLotusBookForm::SetBooks(const QStringList &books)
{
    // The books are added behind those already listed, so the rows match the caller's list when
    // this is called once.
    ui_->BooksBox->addItems(books);
    if (!books.isEmpty())
        ui_->BooksBox->setCurrentRow(0);
}

int TLotusBookForm::SelectedBook() const
{
    // The selection is asked, not the current row, because a list can have a current item that is
    // not selected.
    const QList<QListWidgetItem *> selected = ui_->BooksBox->selectedItems();
    return selected.isEmpty() ? -1 : ui_->BooksBox->row(selected.first());
}

void TLotusBookForm::OkBtnClick()
{
    // Without a selection the dialog stays open, so after OK SelectedBook gives a valid row.
    if (SelectedBook() < 0)
        return;
    accept();
}
