// The names-format question of a ".pb2" contact file.

#include "windows/phonebook/dialogs/PBLoadFormat.h"

#include "ui_PBLoadFormat.h"

#include <QButtonGroup>

namespace {

// The radio buttons as one group numbered in their given order.
QButtonGroup *NumberedGroup(QObject *owner, std::initializer_list<QAbstractButton *> buttons)
{
    // The owner deletes the group as its child. Ids count up from 0 in the order listed.
    auto *group = new QButtonGroup(owner);
    int id = 0;
    for (QAbstractButton *button : buttons)
        group->addButton(button, id++);
    return group;
}

// An index without a button changes nothing, so the earlier choice stays; otherwise the exclusive
// group unchecks the previous button.
void Check(QButtonGroup *group, int index)
{
    if (QAbstractButton *button = group->button(index))
        button->setChecked(true);
}

} // namespace

TPBLoadFormatForm::TPBLoadFormatForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::TPBLoadFormatForm>())
{
    ui_->setupUi(this);
    // The order here must match TNamesFormat, since a button's place becomes its id:
    // LastCommaFirstRadio is third and gets 2. Moving a button would change what FormatIndex
    // reports.
    formats_ = NumberedGroup(this, {ui_->FirstLastRadio, ui_->LastFirstRadio, ui_->LastCommaFirstRadio,
                                    ui_->FirstRadio});
    // The same holds for TSimStorage: PhoneMemoryRadio gets 0 and DiskRadio 1.
    storages_ = NumberedGroup(this, {ui_->PhoneMemoryRadio, ui_->DiskRadio});
    connect(ui_->OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

TPBLoadFormatForm::~TPBLoadFormatForm() = default;

void TPBLoadFormatForm::SetFileName(const QString &fileName)
{
    ui_->FormatGroup->setTitle(fileName);
}

int TPBLoadFormatForm::FormatIndex() const
{
    // Gives -1 while no button of the group is checked.
    return formats_->checkedId();
}

void TPBLoadFormatForm::SetFormatIndex(int index)
{
    Check(formats_, index);
}

int TPBLoadFormatForm::StorageIndex() const
{
    return storages_->checkedId();
}

void TPBLoadFormatForm::SetStorageIndex(int index)
{
    Check(storages_, index);
}
