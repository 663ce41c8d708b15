#include "windows/profiles/ProfileEditPanel.h"

#include "services/profiles/SymbianProfileTypes.h"
#include "shell/controls/ANGradientRect.h"
#include "ui_ProfileEditPanel.h"
#include "windows/profiles/ProfilesGridModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSlider>

namespace {

const QColor VolumeOn(48, 104, 255);
const QColor VolumeOff(168, 192, 255);
const QColor KeypadOn(176, 79, 147);
const QColor KeypadOff(217, 183, 216);

void PaintLevel(QFrame *panel, const QColor &colour)
{
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, colour);
    panel->setPalette(palette);
}

} // namespace

TProfileEditPanel::TProfileEditPanel(QWidget *parent)
    : QWidget(parent), ui_(std::make_unique<Ui::TProfileEditPanel>())
{
    ui_->setupUi(this);
    for (int n = 0; n < VolumeLevels; ++n)
        volumePanels_[n] = findChild<QFrame *>(QStringLiteral("VolumeLevel%1").arg(n + 1));
    for (int n = 0; n < KeypadLevels; ++n)
        keypadPanels_[n] = findChild<QFrame *>(QStringLiteral("KeypadLevel%1").arg(n + 1));

    ui_->TitleBand->SetColorFrom(QColor(128, 128, 128));
    ui_->TitleBand->SetColorTo(QColor(192, 192, 192));
    ui_->TitleBand->SetColorStep(64);

    ui_->NameEdit->installEventFilter(this);
    connect(ui_->NameEdit, &QLineEdit::returnPressed, this, [this] {
        TakeName();
        ui_->RingingTypeCombo->setFocus(Qt::OtherFocusReason);
    });

    for (int type = 0; type <= 4; ++type)
        ui_->RingingTypeCombo->addItem(RingingTypeText(type));
    connect(ui_->RingingTypeCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (profile_ && !filling_ && index >= 0) {
            profile_->SetRingType(quint8(index));
            Edited();
        }
    });
    ConnectToneCombo(ui_->RingtoneCombo, &TProfile::SetRingTone);
    ConnectToneCombo(ui_->MsgAlertCombo, &TProfile::SetMsgTone);
    ConnectToneCombo(ui_->ChatAlertCombo, &TProfile::SetChatTone);

    connect(ui_->VolumeBar, &QSlider::valueChanged, this, [this](int position) {
        ColourLevels();
        if (profile_ && !filling_) {
            profile_->SetVolume(quint8(position));
            Edited();
        }
    });
    // Position 1 is "Off": the keypad's levels are the positions less one.
    connect(ui_->KeypadBar, &QSlider::valueChanged, this, [this](int position) {
        ColourLevels();
        if (profile_ && !filling_) {
            profile_->SetKeypad(quint8(position - 1));
            Edited();
        }
    });
    connect(ui_->VibroCheck, &QCheckBox::toggled, this, [this](bool on) {
        if (profile_ && !filling_) {
            profile_->SetVibro(on);
            Edited();
        }
    });
    connect(ui_->WarningCheck, &QCheckBox::toggled, this, [this](bool on) {
        if (profile_ && !filling_) {
            profile_->SetWarning(on);
            Edited();
        }
    });

    connect(ui_->AlertCheckList, &QListWidget::itemChanged, this, &TProfileEditPanel::AlertItemChanged);
    FillAlertList({});
    // The phone does not take the groups from the agent: the list shows them
    // but the window is designed without it.
    ui_->AlertForGroup->setVisible(false);
    ui_->AlertCheckList->setEnabled(false);
    ShowProfile(nullptr);
}

TProfileEditPanel::~TProfileEditPanel() = default;

void TProfileEditPanel::ConnectToneCombo(QComboBox *combo, void (TProfile::*setter)(const QString &))
{
    connect(combo, &QComboBox::currentIndexChanged, this, [this, setter](int index) {
        if (profile_ && !filling_ && index >= 0 && index < tones_.size()) {
            (profile_->*setter)(tones_.at(index));
            Edited();
        }
    });
}

void TProfileEditPanel::FillToneLists(const QStringList &tones)
{
    filling_ = true;
    tones_ = tones;
    for (QComboBox *combo : {ui_->RingtoneCombo, ui_->MsgAlertCombo, ui_->ChatAlertCombo}) {
        combo->clear();
        combo->addItems(tones);
    }
    filling_ = false;
    SelectTones();
}

void TProfileEditPanel::SelectTones()
{
    filling_ = true;
    ui_->RingtoneCombo->setCurrentIndex(profile_ ? FindToneIndex(tones_, profile_->RingTone) : -1);
    ui_->MsgAlertCombo->setCurrentIndex(profile_ ? FindToneIndex(tones_, profile_->MsgTone) : -1);
    ui_->ChatAlertCombo->setCurrentIndex(profile_ ? FindToneIndex(tones_, profile_->ChatTone) : -1);
    filling_ = false;
}

void TProfileEditPanel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    // The form's captions, then what the panel writes itself: the ringing
    // types, "All calls" and the shown profile's own name over the form's.
    // The values stay as they are, a name being typed included.
    ui_->retranslateUi(this);
    filling_ = true;
    for (int type = 0; type < ui_->RingingTypeCombo->count(); ++type)
        ui_->RingingTypeCombo->setItemText(type, RingingTypeText(type));
    if (ui_->AlertCheckList->count() > 0)
        ui_->AlertCheckList->item(0)->setText(tr("All calls"));
    filling_ = false;
    if (profile_)
        ui_->TitleNameLabel->setText(profile_->ShownName());
    else
        ui_->TitleNameLabel->clear();
}

void TProfileEditPanel::FillAlertList(const QList<QPair<int, QString>> &groups)
{
    filling_ = true;
    ui_->AlertCheckList->clear();
    auto add = [this](int id, const QString &name) {
        auto *item = new QListWidgetItem(name, ui_->AlertCheckList);
        item->setData(Qt::UserRole, id);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    };
    add(0, tr("All calls"));
    for (const auto &group : groups)
        add(group.first, group.second);
    filling_ = false;
    ShowAlertGroups();
}

void TProfileEditPanel::ShowAlertGroups()
{
    filling_ = true;
    const bool all = !profile_ || profile_->AlertGroups.Count() == 0;
    for (int i = 0; i < ui_->AlertCheckList->count(); ++i) {
        QListWidgetItem *item = ui_->AlertCheckList->item(i);
        const int id = item->data(Qt::UserRole).toInt();
        const bool on = i == 0 ? profile_ && all : profile_ && (all || profile_->AlertGroups.IndexOf(id) >= 0);
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        if (i > 0)
            item->setFlags(all ? Qt::ItemIsUserCheckable : Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    }
    filling_ = false;
}

void TProfileEditPanel::AlertItemChanged(QListWidgetItem *item)
{
    if (!profile_ || filling_)
        return;
    const QListWidget *list = ui_->AlertCheckList;
    if (list->row(item) == 0) {
        // "All calls" stands for every group: the list empties.
        if (item->checkState() == Qt::Checked)
            profile_->AlertGroups.Clear();
        else
            for (int i = 1; i < list->count(); ++i)
                profile_->AlertGroups.AddUnique(list->item(i)->data(Qt::UserRole).toInt());
        // Unticking "All calls" leaves the groups ticked and free to choose.
        filling_ = true;
        for (int i = 1; i < list->count(); ++i) {
            QListWidgetItem *group = list->item(i);
            group->setCheckState(Qt::Checked);
            const bool all = item->checkState() == Qt::Checked;
            group->setFlags(all ? Qt::ItemIsUserCheckable : Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        }
        filling_ = false;
    } else {
        profile_->AlertGroups.Clear();
        for (int i = 1; i < list->count(); ++i)
            if (list->item(i)->checkState() == Qt::Checked)
                profile_->AlertGroups.Add(list->item(i)->data(Qt::UserRole).toInt());
    }
    Edited();
}

void TProfileEditPanel::ShowProfile(TProfile *profile)
{
    profile_ = profile;
    filling_ = true;
    setEnabled(profile != nullptr);
    if (profile) {
        ui_->TitleNameLabel->setText(profile->ShownName());
        ui_->NameEdit->setText(profile->ShownName());
        // The first profile's name is the phone's own, and looks so.
        ShowNameReadOnly(profile->Id == 1);
        ui_->RingingTypeCombo->setCurrentIndex(profile->RingType <= 4 ? profile->RingType : -1);
        ui_->VolumeBar->setValue(profile->Volume);
        ui_->KeypadBar->setValue(profile->Keypad + 1);
        ui_->VibroCheck->setChecked(profile->Vibro);
        ui_->WarningCheck->setChecked(profile->Warning);
    } else {
        ui_->TitleNameLabel->clear();
        ui_->NameEdit->clear();
        ui_->RingingTypeCombo->setCurrentIndex(-1);
        ui_->VolumeBar->setValue(ui_->VolumeBar->minimum());
        ui_->KeypadBar->setValue(ui_->KeypadBar->minimum());
        ui_->VibroCheck->setChecked(false);
        ui_->WarningCheck->setChecked(false);
    }
    filling_ = false;
    SelectTones();
    ShowAlertGroups();
    ColourLevels();
}

void TProfileEditPanel::ShowNameReadOnly(bool readOnly)
{
    ui_->NameEdit->setReadOnly(readOnly);
    QPalette palette = ui_->NameEdit->palette();
    palette.setColor(QPalette::Base, readOnly ? palette.color(QPalette::Button) : QColor(Qt::white));
    ui_->NameEdit->setPalette(palette);
}

void TProfileEditPanel::ColourLevels()
{
    for (int n = 1; n <= VolumeLevels; ++n)
        PaintLevel(volumePanels_[n - 1], n <= ui_->VolumeBar->value() ? VolumeOn : VolumeOff);
    // Panel 1 is "Off" and keeps its colour.
    for (int n = 2; n <= KeypadLevels; ++n)
        PaintLevel(keypadPanels_[n - 1], n <= ui_->KeypadBar->value() ? KeypadOn : KeypadOff);
}

void TProfileEditPanel::TakeName()
{
    if (!profile_ || ui_->NameEdit->isReadOnly())
        return;
    const QString name = ui_->NameEdit->text().trimmed();
    if (name.isEmpty()) {
        RestoreName();
        return;
    }
    profile_->SetName(name);
    ui_->NameEdit->setText(name);
    ui_->TitleNameLabel->setText(name);
    Edited();
}

void TProfileEditPanel::TakeTypedName()
{
    if (ui_->NameEdit->isModified())
        TakeName();
}

void TProfileEditPanel::RestoreName()
{
    ui_->NameEdit->setText(profile_ ? profile_->ShownName() : QString());
}

bool TProfileEditPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui_->NameEdit && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        RestoreName();
        return true;
    }
    // Its own context menu or another window taking the focus is no leaving:
    // the user comes back to the text being typed.
    if (watched == ui_->NameEdit && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            TakeTypedName();
    }
    return QWidget::eventFilter(watched, event);
}

void TProfileEditPanel::Edited()
{
    Q_EMIT ProfileEdited();
}
