/*
 * Runs a modal dialog in which the user picks one name from a list. ChooseFromList fills it, waits
 * for it to close and turns the result into an index into `names`, with -1 for a cancelled dialog.
 */
#include "windows/calendar/ImportChoose.h"

#include "ui_ImportChoose.h"

#include <QListWidget>
#include <QPushButton>

TImportChoose::TImportChoose(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), ui_(std::make_unique<Ui::TImportChoose>())
{
    ui_->setupUi(this);
    connect(ui_->TntListView1, &QListWidget::itemSelectionChanged, this,
            [this] { ui_->TntBitBtn1->setEnabled(SelectedIndex() >= 0); });
    // The selection is tested as well, because a double click can leave its item unselected, for
    // instance with Ctrl held.
    connect(ui_->TntListView1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        if (item && item->isSelected())
            accept();
    });
    connect(ui_->TntBitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->TntBitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

TImportChoose::~TImportChoose() = default;

void TImportChoose::SetNames(const QStringList &names)
{
    ui_->TntListView1->clear();
    ui_->TntListView1->addItems(names);
}

int TImportChoose::SelectedIndex() const
{
    const QList<QListWidgetItem *> selected = ui_->TntListView1->selectedItems();
    return selected.isEmpty() ? -1 : ui_->TntListView1->row(selected.first());
}

int ChooseFromList(QWidget *owner, const QStringList &names)
{
    TImportChoose dialog(owner);
    dialog.SetNames(names);
    // The index is read after the dialog has closed but while its list still exists.
    return dialog.exec() == QDialog::Accepted ? dialog.SelectedIndex() : -1;
}
