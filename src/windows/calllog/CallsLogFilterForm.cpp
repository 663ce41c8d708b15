/*
 * Shows a list of phone numbers with tick boxes and hands back the ticked ones.
 * ExecuteNumbersFilterDialog does the whole round: it fills the list, runs the dialog modally and
 * reads the list back on OK. The list widget itself holds the state in between, so the numbers
 * have to be set before the dialog runs.
 */
#include "windows/calllog/CallsLogFilterForm.h"

#include "ui_CallsLogFilterForm.h"

#include "shell/controls/HelpContext.h"

#include <QPushButton>

TFilterByNameForm::TFilterByNameForm(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TFilterByNameForm>())
{
    ui->setupUi(this);
    SetHelpContext(this, CallsLogFilterHelpContext);
    ui->Buttons->button(QDialogButtonBox::Ok)->setText(tr("&OK"));
    ui->Buttons->button(QDialogButtonBox::Cancel)->setText(tr("&Cancel"));
}

TFilterByNameForm::~TFilterByNameForm() = default;

void TFilterByNameForm::SetNumbers(const QStringList &all, const QStringList &chosen)
{
    ui->CheckListBox1->clear();
    for (const QString &number : all) {
        // Giving the list as parent appends the item and makes the list its owner, so clear()
        // above frees the items of an earlier call.
        auto *item = new QListWidgetItem(number, ui->CheckListBox1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(chosen.contains(number) ? Qt::Checked : Qt::Unchecked);
    }
}

QStringList TFilterByNameForm::CheckedNumbers() const
{
    QStringList numbers;
    for (int i = 0; i < ui->CheckListBox1->count(); ++i)
        if (ui->CheckListBox1->item(i)->checkState() == Qt::Checked)
            numbers << ui->CheckListBox1->item(i)->text();
    return numbers;
}

// A number in `chosen` that is missing from `all` gets no item, so OK drops it from `chosen`.
bool ExecuteNumbersFilterDialog(QWidget *parent, const QStringList &all, QStringList &chosen)
{
    TFilterByNameForm dialog(parent);
    dialog.SetNumbers(all, chosen);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    chosen = dialog.CheckedNumbers();
    return true;
}
