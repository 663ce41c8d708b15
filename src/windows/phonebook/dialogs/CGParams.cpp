// The caller group's name and ringing tone.

#include "windows/phonebook/dialogs/CGParams.h"

#include "contacts/model/CallerGroups.h"
#include "contacts/ContactsService.h"
#include "link/core/StrF.h"
#include "link/phone/FileManager.h"
#include "link/phone/Phone.h"
#include "shell/DesktopHandoff.h"
#include "shell/ShellHost.h"

#include "ui_CGParams.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

namespace {

// The leading space belongs to the mark, so UpdateState can add it and chop it off as one piece of
// four characters.
const QString ModifiedMark = QStringLiteral(" (*)");

// A null phone gives null as well, so callers test the result alone; FormShow relies on this
// before it dereferences Phone.
IContactsService *ContactsOf(const IPhone *phone)
{
    return phone ? phone->Service<IContactsService>() : nullptr;
}

// The sound files on the memory card as the phone's file service lists
// them, by their phone paths; none while the phone has no file service.
QList<TFileTreeItem *> CardSoundFiles(const IPhone &phone)
{
    // A missing service and one of another type both end as null here. A CardVolumeId of 0 counts
    // as no card, and the list then stays empty.
    auto *files = dynamic_cast<TAbstractFileManager *>(phone.Service(TPhoneServiceRole::Files));
    if (!files || !files->Root() || files->CardVolumeId == 0)
        return {};
    QList<TFileTreeItem *> sounds;
    for (TFileTreeItem *node : files->CollectFilesOfKind(files->Root(), pmkSounds, files->CardVolumeId)) {
        // The collected nodes are tested once more by their own path, so a node without a path, or
        // with one outside the card, is not offered.
        const QString path = node->GetPath();
        if (!path.isEmpty() && files->IsOnMemoryCard(path))
            sounds << node;
    }
    return sounds;
}

} // namespace

TCGParamsForm::TCGParamsForm(IShellHost &shell, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      shell_(shell), ui_(std::make_unique<Ui::TCGParamsForm>())
{
    ui_->setupUi(this);
    // The group name is contact data and is shown in the contacts' font.
    QFont font = ui_->CGNameEdit->font();
    // Just the family is taken over; size and style stay as the form set them, and the ringing
    // tone list gets the same font.
    font.setFamily(shell_.MainFont().family());
    ui_->CGNameEdit->setFont(font);
    ui_->RingtoneCombo->setFont(font);
    connect(ui_->CGNameEdit, &QLineEdit::textChanged, this, &TCGParamsForm::UpdateState);
    connect(ui_->RingtoneCombo, &QComboBox::currentIndexChanged, this, &TCGParamsForm::UpdateState);
    connect(ui_->PlayMelodyButton, &QToolButton::clicked, this, &TCGParamsForm::PlayMelodyButtonClick);
    connect(ui_->ApplyButton, &QPushButton::clicked, this, &TCGParamsForm::ApplyButtonClick);
    connect(ui_->CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here because the header only declares Ui::TCGParamsForm, and unique_ptr needs the
// complete type to delete it.
TCGParamsForm::~TCGParamsForm() = default;

// To be called before the dialog is shown: FormShow ends in UpdateState, which reads the combo's
// enabled state to decide on the melody button.
void TCGParamsForm::Prepare(const TCallerGroupQuestion &question)
{
    if (question.NewGroup)
        ui_->RingtoneCombo->setEnabled(false);
    if (question.RingtoneFocused)
        ui_->RingtoneCombo->setFocus();
    else
        ui_->CGNameEdit->setFocus();
}

TCallerGroupAnswer TCGParamsForm::Answer(const TCallerGroupQuestion &question) const
{
    TCallerGroupAnswer answer;
    answer.Name = ui_->CGNameEdit->text();
    // Index 0 is the "do not change" entry and -1 means no entry at all, so a tone is reported
    // from index 1 on. The entry's text is the sound's phone path, which makes it usable as the
    // answer.
    if (!question.NewGroup && ui_->RingtoneCombo->currentIndex() > 0)
        answer.Ringtone = ui_->RingtoneCombo->currentText();
    return answer;
}

void TCGParamsForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The modal loop has not started yet: ending the dialog here would leave
    // it waiting forever, so the end is queued behind the show.
    if (!FormShow())
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

bool TCGParamsForm::FormShow()
{
    if (!ContactsOf(Phone))
        return false;
    // The list is filled before index 0 is chosen, and UpdateState comes last so that caption and
    // buttons are worked out from the final name and tone.
    FillRingtoneCombo();
    ui_->CGNameEdit->setText(GroupName);
    ui_->RingtoneCombo->setCurrentIndex(0);
    UpdateState();
    return true;
}

void TCGParamsForm::FillRingtoneCombo()
{
    // Clearing and refilling changes the current index; without the blocker UpdateState would run
    // on a half-filled list and on the name edit's old text.
    const QSignalBlocker blocker(ui_->RingtoneCombo);
    ui_->RingtoneCombo->clear();
    ui_->RingtoneCombo->addItem(tr("<Do not change personal ringing tones>"));
    QList<TFileTreeItem *> sounds = CardSoundFiles(*Phone);
    // The comparison ignores case, and the stable sort leaves paths that differ only in case in
    // the order the file service gave them.
    std::stable_sort(sounds.begin(), sounds.end(), [](const TFileTreeItem *a, const TFileTreeItem *b) {
        return QString::compare(a->GetPath(), b->GetPath(), Qt::CaseInsensitive) < 0;
    });
    // The node's address travels as an integer in the item's data, for SelectedLocalFile to turn
    // back into a pointer. The first entry carries no data.
    for (TFileTreeItem *node : sounds)
        ui_->RingtoneCombo->addItem(node->GetPath(), QVariant::fromValue(quintptr(node)));
}

bool TCGParamsForm::Modified() const
{
    // The typed name is trimmed but GroupName is compared as it was given, so control characters
    // that trimming removes do not count as a change.
    return ui_->RingtoneCombo->currentIndex() > 0 || TrimControlsW(ui_->CGNameEdit->text()) != GroupName;
}

void TCGParamsForm::UpdateState()
{
    const bool modified = Modified();
    // The caption itself remembers whether the mark is set: "Group" becomes "Group (*)" once,
    // further edits leave it alone, and undoing the change chops it back to "Group".
    QString caption = windowTitle();
    if (modified && !caption.endsWith(ModifiedMark))
        setWindowTitle(caption + ModifiedMark);
    else if (!modified && caption.endsWith(ModifiedMark))
        setWindowTitle(caption.chopped(ModifiedMark.size()));
    // Clearing the name of an existing group is a change, yet Apply stays disabled because an
    // empty name cannot be applied.
    ui_->ApplyButton->setEnabled(modified && !TrimControlsW(ui_->CGNameEdit->text()).isEmpty());
    ui_->PlayMelodyButton->setEnabled(ui_->RingtoneCombo->isEnabled() && !SelectedLocalFile().isEmpty());
}

QString TCGParamsForm::SelectedLocalFile() const
{
    // The "do not change" entry has no data, so the value reads as 0 and the pointer as null.
    const auto *node = reinterpret_cast<const TFileTreeItem *>(ui_->RingtoneCombo->currentData().value<quintptr>());
    if (!node || !node->Entry() || node->Entry()->LocalPath.isEmpty())
        return {};
    const QString local = node->Entry()->LocalPath;
    // The recorded copy may have been removed from the disk since, so its existence is checked at
    // each call.
    return QFileInfo::exists(local) ? local : QString();
}

void TCGParamsForm::PlayMelodyButtonClick()
{
    const QString local = SelectedLocalFile();
    if (!local.isEmpty())
        OpenURL(local);
}

void TCGParamsForm::ApplyButtonClick()
{
    if (!Modified()) {
        reject();
        return;
    }
    const QString name = TrimControlsW(ui_->CGNameEdit->text());
    // The trimmed name is put back into the edit, which is where Answer reads it from after OK.
    ui_->CGNameEdit->setText(name);
    if (name.isEmpty()) {
        ui_->CGNameEdit->setFocus();
        return;
    }
    const IContactsService *contacts = ContactsOf(Phone);
    // An unchanged name is left out of the test, since it would find the group being edited and
    // report it as taken.
    if (name != GroupName && contacts && contacts->CallerGroupList().IndexOfName(name) >= 0) {
        shell_.ShowMessageBox(
            QMessageBox::Critical,
            tr("Caller group \"%1\" already exists. Please consider the different caller group name.").arg(name),
            QMessageBox::Ok);
        return;
    }
    const bool toneChosen = ui_->RingtoneCombo->currentIndex() > 0;
    QString question;
    // An empty GroupName means a new group. Changing just "Work" to "Office" asks the rename
    // question; choosing a tone for an existing group, with or without a new name, asks the
    // general one with the note on its contacts. Answering No leaves the dialog open with the
    // edits in place.
    if (GroupName.isEmpty()) {
        question = tr("Create \"%1\" caller group?").arg(name);
    } else if (!toneChosen && name != GroupName) {
        question = tr("Rename \"%1\" caller group to \"%2\"?").arg(GroupName, name);
    } else {
        question = tr("Please review the changes and press Yes to set new caller group parameters.");
        if (toneChosen)
            question += QLatin1Char('\n')
                        + tr("Note that setting new ringing tone to caller group means setting this ringing "
                             "tone to all contacts of this caller group.");
    }
    if (shell_.ShowMessageBox(QMessageBox::Question, question, QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes)
        accept();
}

std::optional<TCallerGroupAnswer> AskCallerGroupParams(IShellHost &shell, QWidget *parent, IPhone *phone,
                                                       const TCallerGroupQuestion &question)
{
    // Becomes null when the parent is destroyed during the modal loop or the event run below.
    // Testing parent as well keeps a call made without a parent from looking like a lost window.
    const QPointer<QWidget> window(parent);
    TCallerGroupAnswer answer;
    {
        // On the heap: should the window go while the dialog is up, the
        // dialog goes with it as its child and must not be freed twice.
        const QPointer<TCGParamsForm> dialog(new TCGParamsForm(shell, parent));
        dialog->Phone = phone;
        dialog->GroupName = question.GroupName;
        dialog->Prepare(question);
        const bool ok = dialog->exec() == QDialog::Accepted;
        if (!dialog || (parent && !window))
            return std::nullopt;
        // After Cancel the answer stays as constructed, so the caller gets a value with both texts
        // empty, which differs from the nullopt of a lost window.
        if (ok)
            answer = dialog->Answer(question);
        delete dialog.data();
    }
    // Runs after the dialog is deleted. The events served here can close the parent too, hence the
    // second test.
    QCoreApplication::processEvents();
    if (parent && !window)
        return std::nullopt;
    return answer;
}
