#include "windows/profiles/ProfileCopy.h"

#include "platform/Exception.h"
#include "services/profiles/SymbianProfileTypes.h"
#include "ui_ProfileCopy.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

bool CopyProfileTo(const TNokiaProfiles &source, int index, TNokiaProfiles &target)
{
    if (index < 0 || index >= int(source.Profiles.size()) || index >= int(target.Profiles.size()))
        return false;
    const TProfile &from = *source.Profiles[size_t(index)];
    TProfile &to = *target.Profiles[size_t(index)];
    if (index != 0)
        to.SetName(from.ShownName());
    to.SetRingTone(from.RingTone);
    to.SetRingType(from.RingType);
    to.SetVolume(from.Volume);
    to.SetMsgTone(from.MsgTone);
    to.SetChatTone(from.ChatTone);
    to.SetVibro(from.Vibro);
    to.SetKeypad(from.Keypad);
    to.SetWarning(from.Warning);
    return true;
}

QString ProfilesCopiedText(int count)
{
    if (count == 1)
        return QCoreApplication::translate("TProfilesForm", "One profile was copied");
    return QCoreApplication::translate("TProfilesForm", "%1 profiles were copied").arg(count);
}

TProfileCopyForm::TProfileCopyForm(QWidget *parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TProfileCopyForm>())
{
    ui_->setupUi(this);
    ui_->CurrentRadio->setText(ui_->CurrentRadio->text().arg(QString()));
    choices_ = new QButtonGroup(this);
    choices_->addButton(ui_->CurrentRadio, ccCurrent);
    choices_->addButton(ui_->SelectedRadio, ccSelected);
    choices_->addButton(ui_->AllRadio, ccAll);

    QPushButton *copy = ui_->Buttons->button(QDialogButtonBox::Ok);
    copy->setText(tr("Copy"));
    copy->setObjectName(QStringLiteral("CopyButton"));
    copy->setDefault(true);
    connect(ui_->Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui_->Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(choices_, &QButtonGroup::idClicked, this, [this](int id) { Choose(TChoice(id)); });
}

TProfileCopyForm::~TProfileCopyForm() = default;

void TProfileCopyForm::SetProfiles(const TNokiaProfiles *source, const TNokiaProfiles *target, int currentId)
{
    if (!source || !target)
        throw Zandrel::Exception(QStringLiteral("MobilePhone is nil"));
    currentId_ = currentId;
    ui_->ProfilesList->clear();
    const int count = int(std::min(source->Profiles.size(), target->Profiles.size()));
    for (int i = 0; i < count; ++i) {
        auto *item = new QListWidgetItem(source->Profiles[size_t(i)]->ShownName(), ui_->ProfilesList);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        const bool current = i + 1 == currentId;
        item->setCheckState(current ? Qt::Checked : Qt::Unchecked);
        if (current)
            ui_->CurrentRadio->setText(tr("Current profile (%1) only").arg(item->text()));
    }
    Choose(TChoice(choices_->checkedId()));
}

void TProfileCopyForm::Choose(TChoice choice)
{
    choices_->button(choice)->setChecked(true);
    ui_->ProfilesList->setVisible(choice == ccSelected);
    if (choice == ccSelected)
        return;
    for (int i = 0; i < ui_->ProfilesList->count(); ++i) {
        const bool on = choice == ccAll || i + 1 == currentId_;
        ui_->ProfilesList->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
}

QList<int> TProfileCopyForm::Selection() const
{
    QList<int> chosen;
    for (int i = 0; i < ui_->ProfilesList->count(); ++i)
        if (ui_->ProfilesList->item(i)->checkState() == Qt::Checked)
            chosen << i;
    return chosen;
}
