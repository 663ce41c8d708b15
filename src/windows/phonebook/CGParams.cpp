// The caller group's name and ringing tone.

#include "windows/phonebook/CGParams.h"

#include "contacts/CallerGroups.h"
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

// Runs a modal dialog that collects and confirms a new name or ringing tone for a caller group,
// and changes no contact data itself. AskCallerGroupParams sets Phone and GroupName before exec,
// because showing the dialog runs FormShow, which fills the controls from them. Each edit then
// passes through UpdateState, which derives the caption mark and the button states from Modified.
// ApplyButtonClick validates, asks the user and accepts, after which AskCallerGroupParams reads
// the controls into its answer and destroys the dialog.
const QString ModifiedMark = QStringLiteral(" (*)");

IContactsService *ContactsOf(const IPhone *phone)
{
    return phone ? phone->Service<IContactsService>() : nullptr;
}

// The sound files on the memory card as the phone's file service lists
// them, by their phone paths; none while the phone has no file service.
QList<TFileTreeItem *> CardSoundFiles(const IPhone &phone)
{
    // A phone without the service yields null here, which the cast passes through. A CardVolumeId
    // of 0 counts as no card and gives an empty list.
    auto *files = dynamic_cast<TAbstractFileManager *>(phone.Service(TPhoneServiceRole::Files));
    if (!files || !files->Root() || files->CardVolumeId == 0)
        return {};
    QList<TFileTreeItem *> sounds;
    for (TFileTreeItem *node : files->CollectFilesOfKind(files->Root(), pmkSounds, files->CardVolumeId)) {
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
    // The form object only points to the widgets; as children of the dialog they are destroyed
    // with it.
    CGNameLabel = ui_->CGNameLabel;
    CGNameEdit = ui_->CGNameEdit;
    RingtoneLabel = ui_->RingtoneLabel;
    RingtoneCombo = ui_->RingtoneCombo;
    PlayMelodyButton = ui_->PlayMelodyButton;
    ApplyButton = ui_->ApplyButton;
    CancelButton = ui_->CancelButton;
    // The group name is contact data and is shown in the contacts' font.
    QFont font = CGNameEdit->font();
    font.setFamily(shell_.MainFont().family());
    CGNameEdit->setFont(font);
    RingtoneCombo->setFont(font);
    connect(CGNameEdit, &QLineEdit::textChanged, this, &TCGParamsForm::UpdateState);
    connect(RingtoneCombo, &QComboBox::currentIndexChanged, this, &TCGParamsForm::UpdateState);
    connect(PlayMelodyButton, &QToolButton::clicked, this, &TCGParamsForm::PlayMelodyButtonClick);
    connect(ApplyButton, &QPushButton::clicked, this, &TCGParamsForm::ApplyButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here because destroying ui_ needs the complete Ui type, which the header only
// forward-declares.
TCGParamsForm::~TCGParamsForm() = default;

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
    FillRingtoneCombo();
    CGNameEdit->setText(GroupName);
    RingtoneCombo->setCurrentIndex(0);
    UpdateState();
    return true;
}

void TCGParamsForm::FillRingtoneCombo()
{
    // Clearing and adding would fire currentIndexChanged and run UpdateState on a half-built list;
    // FormShow calls it once everything is filled.
    const QSignalBlocker blocker(RingtoneCombo);
    RingtoneCombo->clear();
    RingtoneCombo->addItem(tr("<Do not change personal ringing tones>"));
    // Phone can be dereferenced because FormShow returns earlier when it is null.
    QList<TFileTreeItem *> sounds = CardSoundFiles(*Phone);
    std::stable_sort(sounds.begin(), sounds.end(), [](const TFileTreeItem *a, const TFileTreeItem *b) {
        return QString::compare(a->GetPath(), b->GetPath(), Qt::CaseInsensitive) < 0;
    });
    // The visible text is the phone path handed back as the answer. The item data holds the node's
    // address as a number; the combo does not own the node, so it must outlive the list.
    for (TFileTreeItem *node : sounds)
        RingtoneCombo->addItem(node->GetPath(), QVariant::fromValue(quintptr(node)));
}

bool TCGParamsForm::Modified() const
{
    // Index 0 is the "do not change" item, so only a higher index is a choice. The name is
    // compared after trimming, so characters that trimming strips do not count as a change.
    return RingtoneCombo->currentIndex() > 0 || TrimControlsW(CGNameEdit->text()) != GroupName;
}

void TCGParamsForm::UpdateState()
{
    const bool modified = Modified();
    QString caption = windowTitle();
    // Testing for the mark first keeps repeated edits from stacking it: "Group" becomes "Group
    // (*)" once, and chopping its 4 characters restores "Group".
    if (modified && !caption.endsWith(ModifiedMark))
        setWindowTitle(caption + ModifiedMark);
    else if (!modified && caption.endsWith(ModifiedMark))
        setWindowTitle(caption.chopped(ModifiedMark.size()));
    // Erasing an existing group's name is a modification, yet must not be applied.
    ApplyButton->setEnabled(modified && !TrimControlsW(CGNameEdit->text()).isEmpty());
    PlayMelodyButton->setEnabled(RingtoneCombo->isEnabled() && !SelectedLocalFile().isEmpty());
}

QString TCGParamsForm::SelectedLocalFile() const
{
    // The first item carries no data, so its value reads as 0 and becomes a null node.
    const auto *node = reinterpret_cast<const TFileTreeItem *>(RingtoneCombo->currentData().value<quintptr>());
    if (!node || !node->Entry() || node->Entry()->LocalPath.isEmpty())
        return {};
    const QString local = node->Entry()->LocalPath;
    // The recorded path may name a file that has since gone from the disk; then there is nothing
    // to play.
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
    const QString name = TrimControlsW(CGNameEdit->text());
    // The trimmed name goes back into the edit because AskCallerGroupParams returns the edit's
    // text as it stands.
    CGNameEdit->setText(name);
    if (name.isEmpty()) {
        CGNameEdit->setFocus();
        return;
    }
    const IContactsService *contacts = ContactsOf(Phone);
    // An unchanged name is exempt, as the lookup would find the group itself and block a change of
    // tone alone.
    if (name != GroupName && contacts && contacts->CallerGroupList().IndexOfName(name) >= 0) {
        shell_.ShowMessageBox(
            QMessageBox::Critical,
            tr("Caller group \"%1\" already exists. Please consider the different caller group name.").arg(name),
            QMessageBox::Ok);
        return;
    }
    const bool toneChosen = RingtoneCombo->currentIndex() > 0;
    QString question;
    // An empty GroupName means a new group. Otherwise "Work" to "Office" without a tone asks the
    // rename question, while any chosen tone leads to the general one with its warning about all
    // members.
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
    // Answering No leaves the dialog open with the edits intact.
    if (shell_.ShowMessageBox(QMessageBox::Question, question, QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes)
        accept();
}

std::optional<TCallerGroupAnswer> AskCallerGroupParams(IShellHost &shell, QWidget *parent, IPhone *phone,
                                                       const TCallerGroupQuestion &question)
{
    // Events run during exec and processEvents can destroy the parent; this pointer then turns
    // null, while the raw one is only tested for having been given.
    const QPointer<QWidget> window(parent);
    TCallerGroupAnswer answer;
    {
        // On the heap: should the window go while the dialog is up, the
        // dialog goes with it as its child and must not be freed twice.
        const QPointer<TCGParamsForm> dialog(new TCGParamsForm(shell, parent));
        dialog->Phone = phone;
        dialog->GroupName = question.GroupName;
        if (question.NewGroup)
            dialog->RingtoneCombo->setEnabled(false);
        if (question.RingtoneFocused)
            dialog->RingtoneCombo->setFocus();
        else
            dialog->CGNameEdit->setFocus();
        const bool ok = dialog->exec() == QDialog::Accepted;
        // Nothing of the dialog may be read once it is gone. A call without a parent is valid,
        // hence the test of both pointers.
        if (!dialog || (parent && !window))
            return std::nullopt;
        if (ok) {
            answer.Name = dialog->CGNameEdit->text();
            if (!question.NewGroup && dialog->RingtoneCombo->currentIndex() > 0)
                answer.Ringtone = dialog->RingtoneCombo->currentText();
        }
        delete dialog.data();
    }
    QCoreApplication::processEvents();
    if (parent && !window)
        return std::nullopt;
    // A cancelled dialog also arrives here, with the answer's fields unset; nullopt is kept for a
    // window or dialog that was destroyed.
    return answer;
}
