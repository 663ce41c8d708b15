/*
 * Lets the user tick which columns of a tree view show; ExecuteColumnSettings lists the captions,
 * runs the dialog and applies the ticks only after OK.
 */
#include "windows/messages/ColumnSettingsUnit.h"

#include "ui_ColumnSettingsUnit.h"

#include <QHeaderView>
#include <QListWidget>
#include <QTreeView>

TColumnSettingsForm::TColumnSettingsForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::TColumnSettingsForm>())
{
    ui->setupUi(this);
    // Push buttons in a dialog are auto-default; without this, Enter could press Cancel when it
    // has the focus.
    ui->CancelBtn->setAutoDefault(false);
}

// Defined here because the unique_ptr needs the complete Ui type, which the header only declares.
TColumnSettingsForm::~TColumnSettingsForm() = default;

QListWidget *TColumnSettingsForm::ColumnsCheckListBox() const
{
    return ui->ColumnsCheckListBox;
}

void TColumnSettingsForm::AddColumn(const QString &caption, bool visible)
{
    // Giving the list as parent appends the item and makes the list its owner.
    auto *item = new QListWidgetItem(caption, ui->ColumnsCheckListBox);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(visible ? Qt::Checked : Qt::Unchecked);
    item->setSizeHint(QSize(item->sizeHint().width(), 16));
}

bool TColumnSettingsForm::ColumnTicked(int index) const
{
    const QListWidgetItem *item = ui->ColumnsCheckListBox->item(index);
    // An index outside the list yields no item and counts as unticked.
    return item && item->checkState() == Qt::Checked;
}

bool ExecuteColumnSettings(QTreeView *view, int firstColumn)
{
    QAbstractItemModel *model = view->model();
    if (!model)
        return false;
    const int count = model->columnCount();
    TColumnSettingsForm dialog(view->window());
    for (int column = firstColumn; column < count; ++column)
        dialog.AddColumn(model->headerData(column, Qt::Horizontal).toString(), !view->isColumnHidden(column));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // List entries count from 0: with firstColumn 3, entry 2 decides column 5.
    for (int column = firstColumn; column < count; ++column)
        view->setColumnHidden(column, !dialog.ColumnTicked(column - firstColumn));
    // The header stretches its last visible section: the last column shown
    // takes the rest of the width.
    view->header()->setStretchLastSection(true);
    return true;
}
