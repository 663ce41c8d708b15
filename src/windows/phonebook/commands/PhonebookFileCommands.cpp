// The contacts window's file commands: the contacts (".pbc" with their
// caller groups, ".spb", the older ".pb2"), the caller groups (".scg") and
// vCards, loaded into and saved from the phone's local contacts without
// the phone. The formats are the contact model's; the window picks one by
// the file's extension, asks what the older files leave open (the names
// format, a locked file's password) and tells the outcome. Loaded contacts
// come from outside the phone: they merge by the model's adding rules and
// count as changes until the next write or save.

#include "windows/phonebook/commands/PhonebookFileCommands.h"

#include "contacts/model/CallerGroups.h"
#include "contacts/files/ContactFiles.h"
#include "contacts/ContactsService.h"
#include "contacts/files/ContactVCards.h"
#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookEntry.h"
#include "link/compress/compress.h"
#include "link/core/SafeFileName.h"
#include "link/core/TraceLog.h"
#include "link/phone/FileTree.h"
#include "link/phone/Phone.h"
#include "link/store/CacheFile.h"
#include "platform/AnsiCodec.h"
#include "platform/Exception.h"
#include "shell/FileDialogs.h"
#include "shell/MainIntf.h"
#include "shell/ShellHost.h"
#include "shell/PasswordDlg.h"
#include "shell/PhoneTree.h"
#include "windows/phonebook/dialogs/PBLoadFormat.h"
#include "windows/phonebook/PhonebookActions.h"
#include "windows/phonebook/grid/PhonebookGrid.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"
#include "windows/phonebook/grid/PhonebookRows.h"
#include "windows/phonebook/dialogs/PBLoadFormat.h"
#include "windows/phonebook/PhonebookContext.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"
#include "windows/phonebook/grid/PhonebookRows.h"
#include "windows/phonebook/PhonebookTr.h"
#include "windows/phonebook/PhonebookFailures.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>

namespace {

// ---- the window's file dialogs ----

enum TFileDialogId : int { OpenDialog, SaveDialog, OpenCGDialog, SaveCGDialog, OpenVCardDialog, ExportSaveDialog };

// One row of the table below. The texts are plain untranslated literals so that the table can be
// constexpr; TPhonebookFileDialogs turns them into the setups the shell's dialogs work with.
struct TFileDialogEntry
{
    TFileDialogSetup::TKind Kind;
    // The source text marked for translation, looked up only in Dialog(). Null means the command
    // itself sets it before the dialog opens.
    const char *Title;
    const char *DefaultExt;
    // Pairs of caption and patterns divided by '|', with several patterns of one pair joined by
    // ';'. A translation has to keep the bars and patterns as they are.
    const char *Filter;
    bool MustExist;
    bool OverwritePrompt;
    bool MultiSelect;
};

// The order must follow TFileDialogId, since the id is used as the index: OpenVCardDialog is 4 and
// takes the fifth entry, the one with MultiSelect. A new id needs its entry at the same place and
// a larger array size.
constexpr std::array<TFileDialogEntry, 6> FileDialogTable{{
    {TFileDialogSetup::Open, QT_TRANSLATE_NOOP("TPhonebookForm", "Load contacts from file"), "spb",
     QT_TRANSLATE_NOOP("TPhonebookForm",
                       "All Phonebook files (*.pbc, *.spb, *.pb2)|*.pbc;*.spb;*.pb2|Contacts and caller groups "
                       "(*.pbc)|*.pbc|Symbian Phonebook files (*.spb)|*.spb|Kestar Phonebook files "
                       "(*.pb2)|*.pb2|All files (*.*)|*.*"),
     true, false, false},
    {TFileDialogSetup::Save, QT_TRANSLATE_NOOP("TPhonebookForm", "Save phonebook"), "spb",
     QT_TRANSLATE_NOOP("TPhonebookForm",
                       "Contacts and caller groups (*.pbc)|*.pbc|Symbian Phonebook files (*.spb)|*.spb|Kestar "
                       "Phonebook files (*.pb2)|*.pb2|All files (*.*)|*.*"),
     false, true, false},
    {TFileDialogSetup::Open, QT_TRANSLATE_NOOP("TPhonebookForm", "Load Caller groups from file"), "scg",
     QT_TRANSLATE_NOOP("TPhonebookForm", "Symbian Caller group files (*.scg)|*.scg|All files (*.*)|*.*"), false,
     false, false},
    {TFileDialogSetup::Save, QT_TRANSLATE_NOOP("TPhonebookForm", "Save Caller groups"), "scg",
     QT_TRANSLATE_NOOP("TPhonebookForm", "Symbian Caller group files (*.scg)|*.scg|All files (*.*)|*.*"), false,
     true, false},
    {TFileDialogSetup::Open, QT_TRANSLATE_NOOP("TPhonebookForm", "Load contact(s) form vCard file(s)"), "vcf",
     QT_TRANSLATE_NOOP("TPhonebookForm", "vCard files (*.vcf)|*.vcf"), false, false, true},
    // Title, extension, filter and name are set for each export.
    {TFileDialogSetup::Save, nullptr, nullptr, nullptr, false, true, false},
}};

} // namespace

// Each dialog keeps its last name and folder while the window lives.
struct TPhonebookFileDialogs
{
    // The changeable side of the table, with the same indexes and, through size(), the same
    // length.
    std::array<TFileDialogSetup, FileDialogTable.size()> Dialogs;

    // Copies what does not depend on the language. The titles and filters wait for Dialog().
    TPhonebookFileDialogs()
    {
        for (size_t i = 0; i < FileDialogTable.size(); ++i) {
            const TFileDialogEntry &entry = FileDialogTable[i];
            TFileDialogSetup &dialog = Dialogs[i];
            dialog.Kind = entry.Kind;
            // The export entry has no extension here, so it starts empty until SaveVCardItemClick
            // sets "vcf".
            dialog.DefaultExt = entry.DefaultExt ? QString::fromLatin1(entry.DefaultExt) : QString();
            dialog.MustExist = entry.MustExist;
            dialog.OverwritePrompt = entry.OverwritePrompt;
            dialog.MultiSelect = entry.MultiSelect;
        }
    }

    // The dialog with its texts in the current language.
    TFileDialogSetup &Dialog(TFileDialogId id)
    {
        const TFileDialogEntry &entry = FileDialogTable[size_t(id)];
        TFileDialogSetup &dialog = Dialogs[size_t(id)];
        // Translated at each call, so a language switched between two openings shows at the next
        // one. A null text is skipped, which leaves the export dialog with the title and filter
        // its command gave it.
        if (entry.Title)
            dialog.Title = PhonebookTexts::tr(entry.Title);
        if (entry.Filter)
            dialog.Filter = PhonebookTexts::tr(entry.Filter);
        // A reference into Dialogs, not a copy: the name and folder put into it are found again at
        // the next opening.
        return dialog;
    }
};

namespace {

int ShowFileBox(IShellHost &host, QMessageBox::Icon icon, const QString &text)
{
    return host.ShowMessageBox(icon, text, int(QMessageBox::Ok));
}

// `what` is one of the marked texts below with %1 for the file. The message is appended after
// arg() has run, so a "%1" inside the message or a file name in it is not replaced. No space is
// added: "Error saving a.spb :" is followed directly by the message.
void ShowFailure(IShellHost &host, const char *what, const QString &fileName, const QString &message)
{
    ShowFileBox(host, QMessageBox::Critical, PhonebookTexts::tr(what).arg(fileName) + message);
}

// Kept untranslated, because ChooseFiles and ShowFailure take the source text and translate it
// only when a box is shown.
constexpr const char *ErrorLoading = QT_TRANSLATE_NOOP("TPhonebookForm", "Error loading %1 :");
constexpr const char *ErrorSaving = QT_TRANSLATE_NOOP("TPhonebookForm", "Error saving %1 :");

void RepaintPhoneNode(IShellHost &host, IPhone *phone)
{
    if (phone)
        host.Tree().Nodes().InvalidateNode(phone->Nodes().PhoneNode);
}

// The shell's lock (and the window's own, and the hourglass, where
// the command asks for them) for the run of one command; released on every
// way out.
class TFileCommandLock
{
public:
    // Bits to be joined with |. MainOnly is 0 and so adds nothing to the shell's lock, which is
    // taken whatever the options are.
    enum TOption { MainOnly = 0, DisableWindow = 1, Hourglass = 2 };
    // The hourglass comes first and pending events are handled so that it is painted before the
    // work blocks the thread. Those events run before the shell is busy and can change or close
    // the window, so a command asking for Hourglass must check its window again once the lock is
    // made.
    TFileCommandLock(IShellHost &host, QWidget *window, int options) : shell_(host), window_(window), options_(options)
    {
        if (options_ & Hourglass) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            QCoreApplication::processEvents();
        }
        shell_->BeginBusy(true);
        if (window_ && (options_ & DisableWindow))
            window_->setEnabled(false);
    }
    ~TFileCommandLock()
    {
        // The QPointer turns null when the window is destroyed during the command, so a closed
        // window is not touched here.
        if (window_ && (options_ & DisableWindow))
            window_->setEnabled(true);
        if (shell_)
            shell_->EndBusy();
        // Override cursors form a stack in Qt. This takes off exactly the one the constructor
        // pushed, hence the same test of options_.
        if (options_ & Hourglass)
            QApplication::restoreOverrideCursor();
    }
    // A copy would release everything twice: a second EndBusy and a second cursor taken off the
    // stack.
    TFileCommandLock(const TFileCommandLock &) = delete;
    TFileCommandLock &operator=(const TFileCommandLock &) = delete;

private:
    const TShellRef shell_;
    QPointer<QWidget> window_;
    int options_;
};

// The names chosen in the dialog, none for Cancel. A dialog that fails is
// reported with `failureText` and the command goes on with its last name.
QStringList ChooseFiles(IShellHost &host, QWidget *owner, TFileDialogSetup &dialog, const char *failureText)
{
    try {
        const TFileDialogHook &hook = host.Services().FileDialog;
        // Only Kind decides between the two dialogs. The open dialog can give several names where
        // MultiSelect is set; the other commands take the first.
        return dialog.Kind == TFileDialogSetup::Save ? ExecSaveDialog(owner, dialog, hook)
                                                    : ExecOpenDialog(owner, dialog, hook);
    } catch (...) {
        ShowFailure(host, failureText, dialog.FileName, Zandrel::CurrentExceptionMessage());
        // With no last name the empty list stops the command just as Cancel does. With one, the
        // caller goes on to load or save that very file.
        return dialog.FileName.isEmpty() ? QStringList() : QStringList{dialog.FileName};
    }
}

// The contact of the focused row; null without one.
const TSymbianPhonebookEntry *FocusedRowContact(const IPhonebookContext &context, const IPhonebookFileContext &files)
{
    // Three things can be absent: a current cell, a row at its index, and a contact in the row.
    // Each ends in null.
    const QModelIndex current = files.FocusedCell();
    const TPhonebookRow *row = current.isValid() ? context.GridRows().RowAt(current.row()) : nullptr;
    return row ? row->Entry : nullptr;
}

QString UpperExt(const QString &fileName)
{
    // Only the part after the last dot counts: "backup.old.pb2" gives "PB2", and a name without a
    // dot gives an empty text, which falls to the last branch of both loading and saving.
    return QFileInfo(fileName).suffix().toUpper();
}

QByteArray KeyBytes(const QString &keyText)
{
    // The phone's own password and one typed for a file both pass through here, so the same text
    // gives the same key bytes.
    return Zandrel::AnsiCodec::fromUnicode(keyText);
}

} // namespace

TPhonebookFileCommands::TPhonebookFileCommands(IPhonebookContext &context, IPhonebookFileContext &files)
    : context_(context), files_(files)
{
}

// Defined here because the header only declares TPhonebookFileDialogs, and the unique_ptr needs
// the full type to delete it.
TPhonebookFileCommands::~TPhonebookFileCommands() = default;

namespace {

TFileDialogSetup &FileDialog(std::unique_ptr<TPhonebookFileDialogs> &dialogs, TFileDialogId id)
{
    // Takes the owner's pointer by reference so that the first command to need a dialog creates
    // the whole set. Later calls find the same set with its remembered names.
    if (!dialogs)
        dialogs = std::make_unique<TPhonebookFileDialogs>();
    return dialogs->Dialog(id);
}

} // namespace

// ---- loading contacts ----------------------------------------------------------------

bool TPhonebookFileCommands::LoadsCallerGroups() const
{
    // The caller groups load into the phone's own phonebook only.
    IPhone *phone = context_.ShownPhone();
    // A phone being shown is not enough. The focused tree node must be its phonebook node itself,
    // so focus on another node of the same phone answers false.
    return phone && context_.Shell().Tree().FocusedNode() == phone->Nodes().PhonebookNode;
}

// Asks for a file, loads it with the window disabled, then brings the rows, commands, speed dials
// and the phone's node up to date. It does so after a failed load too, since LoadPhonebookFile
// reports its own errors and returns nothing.
void TPhonebookFileCommands::LoadButtonClick()
{
    if (!context_.ShownPhone() || !context_.ShownContacts())
        return;
    TFileDialogSetup &dialog = FileDialog(dialogs_, OpenDialog);
    const QStringList names = ChooseFiles(context_.Shell(), context_.DialogParent(), dialog, ErrorLoading);
    if (names.isEmpty())
        return;
    const QString fileName = names.constFirst();

    // Loading can open modal dialogs for the names format or the password, and the window may be
    // destroyed while one is up. Nothing of the window is used after that.
    const QPointer<QWidget> self(context_.DialogParent());
    {
        const TFileCommandLock lock(context_.Shell(), context_.DialogParent(), TFileCommandLock::DisableWindow);
        // The phone's own password is tried first, so a file locked with it opens without a
        // question.
        LoadPhonebookFile(fileName, context_.ShownPhone()->GetPassword());
        if (!self)
            return;
        // Done while the window is still disabled, so the user cannot act on rows made before the
        // load.
        files_.RebuildRows();
    }
    context_.UpdateCommands();
    files_.FocusGridWhereShown();
    context_.RepaintSpeedDials();
    RepaintPhoneNode(context_.Shell(), context_.ShownPhone());
}

// Runs once for each key tried. The format is chosen again from the extension each time, so a
// retry takes the same path as the first attempt, including the format question of a ".pb2" file.
void TPhonebookFileCommands::LoadPhonebookFile(const QString &fileName, const QString &keyText)
{
    if (!context_.ShownContacts())
        return;
    const QByteArray key = KeyBytes(keyText);
    bool locked = false;
    try {
        const QString ext = UpperExt(fileName);
        if (ext == QLatin1String("PB2")) {
            // The older files keep names whole and say nothing of where SIM
            // contacts go: the user tells both.
            TPBLoadFormatForm format(context_.DialogParent());
            format.SetFileName(fileName);
            // Cancel returns before anything is read, so the contacts stay as they were.
            if (format.exec() != QDialog::Accepted)
                return;
            // The position in the dialog's list is passed on as the storage value itself.
            // Reordering the choices there would change what a load does.
            const auto storage = quint8(format.StorageIndex());
            const int nameOrder = format.FormatIndex();
            // The extension covers two layouts. A false answer from the first reader hands the
            // same file to the tabbed one, which gets no key. An exception skips the second
            // attempt, so EInvalidKey leads to the password question.
            if (!LoadFromOldFile(context_.ShownContacts()->Contacts(), fileName, storage, key, nameOrder))
                LoadFromTabbedFile(context_.ShownContacts()->Contacts(), fileName, false, storage, nameOrder);
        } else if (ext == QLatin1String("PBC")) {
            // This reader gets the whole contacts service and not just its contacts, because the
            // file also fills the caller groups. The tree, commands and group menu are therefore
            // refreshed here and not left to the caller.
            LoadFromFileWithGroups(*context_.ShownContacts(), fileName, false, key);
            if (context_.ShownPhone())
                context_.ShownPhone()->UpdatePhoneTree(TTreeChange::Of(context_.ShownContacts()));
            context_.UpdateCommands();
            // The file brings its caller groups along.
            files_.RebuildGroupMenu();
        } else {
            // Every other extension lands here, not only ".spb": "contacts.txt" or a name without
            // an extension is read in this format too.
            context_.ShownContacts()->Contacts().LoadFromFile(fileName, false, key);
        }
    } catch (const EInvalidKey &) {
        // Only noted here. The question and the retry come after the handler has ended, so no
        // dialog and no nested load runs inside the catch.
        locked = true;
    } catch (...) {
        const QString message = Zandrel::CurrentExceptionMessage();
        LogFailure("LoadPhonebookFile", message);
        ShowFailure(context_.Shell(), ErrorLoading, fileName, message);
        return;
    }
    if (!locked)
        return;
    // A wrong password asks again; Cancel loads nothing and says nothing.
    QString fileKey;
    // An empty password ends the attempt like Cancel. Otherwise the function calls itself with the
    // new key: if the phone's password and a first typed one both fail and the second typed one
    // fits, the calls are three deep and only the last one loads.
    if (AskFileKey(fileName, fileKey, context_.DialogParent()) && !fileKey.isEmpty())
        LoadPhonebookFile(fileName, fileKey);
}

// ---- caller groups -------------------------------------------------------------------

void TPhonebookFileCommands::LoadCallerGroupsItemClick()
{
    if (!files_.IsCurrentPhonebookWindow() || !context_.ShownPhone() || !context_.ShownContacts())
        return;
    TFileDialogSetup &dialog = FileDialog(dialogs_, OpenCGDialog);
    const QStringList names = ChooseFiles(context_.Shell(), context_.DialogParent(), dialog, ErrorLoading);
    if (names.isEmpty())
        return;
    const QString fileName = names.constFirst();

    const QPointer<QWidget> self(context_.DialogParent());
    // Filled under the lock but shown after it, so the message box opens once the shell is free
    // again.
    QString failure;
    {
        const TFileCommandLock lock(context_.Shell(), context_.DialogParent(), TFileCommandLock::MainOnly);
        try {
            TSymbianCallerGroupList &groups = context_.ShownContacts()->CallerGroupList();
            QByteArrayList lines;
            // This open dialog does not insist on an existing file, so a mistyped name gets this
            // far. The exception is caught just below and becomes the text of the error box.
            if (!LoadStringListFromCacheFile(fileName, groups.KeyText(), &lines))
                throw Zandrel::Exception(PhonebookTexts::tr("The file does not exist."));
            // as_const keeps the loop from detaching, and so copying, the implicitly shared list.
            for (const QByteArray &line : std::as_const(lines)) {
                auto group = std::make_unique<TSymbianCallerGroup>();
                group->LoadFromString(line);
                // The list takes ownership, so `group` is null after this line.
                groups.AddGroup(std::move(group), false);
            }
        } catch (...) {
            failure = Zandrel::CurrentExceptionMessage();
            LogFailure("LoadCallerGroupsItemClick", failure);
        }
        // The rows and the tree follow only a load that went through to the last line, and only
        // while the window exists. Both are brought up to date before the shell's lock is
        // released.
        if (failure.isEmpty() && self) {
            files_.RebuildRows();
            if (context_.ShownPhone() && context_.ShownContacts())
                context_.ShownPhone()->UpdatePhoneTree(TTreeChange::Of(context_.ShownContacts()));
        }
    }
    if (!failure.isEmpty()) {
        ShowFailure(context_.Shell(), ErrorLoading, fileName, failure);
        return;
    }
    if (!self)
        return;
    context_.UpdateCommands();
    files_.RebuildGroupMenu();
    files_.FocusGridWhereShown();
    RepaintPhoneNode(context_.Shell(), context_.ShownPhone());
    ShowFileBox(context_.Shell(), QMessageBox::Information,
            PhonebookTexts::tr("Caller group(s) loaded successfully"));
}

void TPhonebookFileCommands::SaveCallerGroupsItemClick()
{
    if (!files_.IsCurrentPhonebookWindow() || !context_.ShownPhone() || !context_.ShownContacts())
        return;
    TFileDialogSetup &dialog = FileDialog(dialogs_, SaveCGDialog);
    const QStringList names = ChooseFiles(context_.Shell(), context_.DialogParent(), dialog, ErrorSaving);
    if (names.isEmpty())
        return;
    const QString fileName = names.constFirst();
    // Nothing is thrown for a failed write that the saver reports itself: the result tests false
    // and carries the reason in Error. The success box is reached only past that test.
    const TCallerGroupsSaveResult saved = context_.ShownContacts()->CallerGroupList().SaveToFile(fileName);
    if (!saved) {
        LogFailure("SaveCallerGroupsItemClick", saved.Error);
        ShowFailure(context_.Shell(), ErrorSaving, fileName, saved.Error);
        return;
    }
    ShowFileBox(context_.Shell(), QMessageBox::Information,
            PhonebookTexts::tr("Caller groups are saved to %1").arg(fileName));
}

// ---- saving contacts -----------------------------------------------------------------

void TPhonebookFileCommands::SaveButtonClick()
{
    if (!files_.IsCurrentPhonebookWindow() || !context_.ShownContacts())
        return;
    TFileDialogSetup &dialog = FileDialog(dialogs_, SaveDialog);
    const QStringList names = ChooseFiles(context_.Shell(), context_.DialogParent(), dialog, ErrorSaving);
    if (names.isEmpty())
        return;
    const QString fileName = names.constFirst();

    const QPointer<QWidget> self(context_.DialogParent());
    QString failure;
    {
        const TFileCommandLock lock(context_.Shell(), context_.DialogParent(), TFileCommandLock::DisableWindow | TFileCommandLock::Hourglass);
        // The hourglass option handles pending events inside the lock's constructor, so the window
        // or its contacts may be gone although both were there when the command began.
        if (!self || !context_.ShownContacts())
            return;
        // Starts false so that an exception counts as a file not written without any further step
        // in the handler.
        bool saved = false;
        try {
            const QString ext = UpperExt(fileName);
            // The same three-way choice as in LoadPhonebookFile, so a file is read back in the
            // format it was written in. "contacts.txt" goes through the last branch both times. A
            // new format has to be added in both places.
            if (ext == QLatin1String("PB2"))
                saved = SaveToOldFile(context_.ShownContacts()->Contacts(), fileName, &failure);
            else if (ext == QLatin1String("PBC"))
                saved = SaveToFileWithGroups(context_.ShownContacts()->Contacts(), fileName, &failure);
            else
                saved = context_.ShownContacts()->Contacts().SaveToFile(fileName, &failure);
        } catch (...) {
            failure = Zandrel::CurrentExceptionMessage();
        }
        // The savers answer false with the reason: a file not written is
        // never counted as saved.
        if (!saved && failure.isEmpty())
            failure = PhonebookTexts::tr("The file could not be written.");
        // A reason given alongside a success is dropped. From here on an empty `failure` means
        // exactly that the file was saved, and the code below tests nothing else.
        if (saved)
            failure.clear();
    }
    if (!failure.isEmpty()) {
        LogFailure("SaveButtonClick", failure);
        ShowFailure(context_.Shell(), ErrorSaving, fileName, failure);
        return;
    }
    if (!self || !context_.ShownContacts())
        return;
    // The savers are given all the contacts and not the selection, so both numbers are the same
    // count: 120 contacts read as "120 of 120".
    const int count = context_.ShownContacts()->Contacts().Count();
    ShowFileBox(context_.Shell(), QMessageBox::Information,
            PhonebookTexts::tr("%1 of %2 phonebook entries were saved").arg(count).arg(count));
    context_.UpdateCommands();
    files_.FocusGridWhereShown();
}

// ---- vCards --------------------------------------------------------------------------

void TPhonebookFileCommands::LoadVCardItemClick()
{
    if (!context_.ShownContacts())
        return;
    // Whether the edit is kept is the window's option; the editor's own
    // focus-out handling commits it.
    context_.CancelCellEdit();
    TFileDialogSetup &dialog = FileDialog(dialogs_, OpenVCardDialog);
    const QStringList names = ChooseFiles(context_.Shell(), context_.DialogParent(), dialog, ErrorLoading);
    if (names.isEmpty())
        return;
    // The new contacts join the caller group the window shows.
    const TSymbianCallerGroup *shownGroup = context_.ShownCallerGroup();
    // Taken once before the loop, so the contacts of every chosen file get the same group id, or 0
    // when the window shows no group.
    const int groupId = shownGroup ? shownGroup->ID() : 0;

    const QPointer<QWidget> self(context_.DialogParent());
    int imported = 0;
    QString failedFile;
    QString failure;
    QStringList withoutCards;
    // One result for every file, so each kind of what no contact holds is
    // told once.
    TVCardImportResult result;
    {
        const TFileCommandLock lock(context_.Shell(), context_.DialogParent(), TFileCommandLock::DisableWindow);
        for (const QString &name : names) {
            try {
                // The total before this file. If it is still the same afterwards, the file held no
                // card: 3 before and 3 after puts its name in withoutCards. The number of contacts
                // added would not tell this, since a merged card adds none.
                const int cards = result.Cards;
                imported += ImportVCardFile(name, context_.ShownContacts()->Contacts(), groupId, &result);
                if (result.Cards == cards)
                    withoutCards.append(QDir::toNativeSeparators(name));
            } catch (...) {
                failedFile = name;
                failure = Zandrel::CurrentExceptionMessage();
                LogFailure("LoadVCardItemClick", failure);
                // The first failure ends the run. With three files and a bad second one, the first
                // file's contacts stay, the third is not read, and the box names the second.
                break;
            }
            // Checked between files, because the next pass uses the window's contacts again. The
            // lock is released on this way out as well.
            if (!self || !context_.ShownContacts())
                return;
        }
        // Also done after a failure, since files read before it have already put contacts in the
        // list.
        files_.RebuildRows();
    }
    if (!self)
        return;
    context_.UpdateCommands();
    files_.FocusGridWhereShown();
    RepaintPhoneNode(context_.Shell(), context_.ShownPhone());
    if (!failedFile.isEmpty()) {
        // The error box takes the place of the summary, so neither a count nor a merge list is
        // shown for the files that did load.
        ShowFailure(context_.Shell(), ErrorLoading, failedFile, failure);
        return;
    }
    // A file that gave no card, a card merged into a contact of its name and
    // a value the phone cannot keep are no success to report silently: the
    // count is of the contacts added, and the merged ones are named.
    constexpr qsizetype shown = 10;
    const QStringList &merged = result.Merged;
    const QStringList &notKept = result.NotKept;
    QString text = PhonebookTexts::tr("%1 entries were imported successfully").arg(imported);
    if (!withoutCards.isEmpty())
        text += QLatin1Char('\n') + PhonebookTexts::tr("No vCard was found in %1").arg(withoutCards.join(QStringLiteral(", ")));
    if (!merged.isEmpty()) {
        text += QLatin1Char('\n')
                + PhonebookTexts::tr("%1 entries were merged into contacts of the same name:").arg(merged.size());
        for (const QString &line : merged.mid(0, shown))
            text += QLatin1Char('\n') + line;
        // With 13 merged contacts the box lists 10 and ends with "and 3 more". With exactly 10 the
        // line is left out.
        if (merged.size() > shown)
            text += QLatin1Char('\n') + PhonebookTexts::tr("and %1 more").arg(merged.size() - shown);
    }
    if (!notKept.isEmpty()) {
        text += QLatin1Char('\n')
                + PhonebookTexts::tr("%1 values could not be kept on this phone:").arg(notKept.size());
        for (const QString &line : notKept.mid(0, shown))
            text += QLatin1Char('\n') + line;
        if (notKept.size() > shown)
            text += QLatin1Char('\n') + PhonebookTexts::tr("and %1 more").arg(notKept.size() - shown);
    }
    // These lines come ready to show and, unlike the two lists above, are not cut at ten.
    for (const QString &line : result.LeftOut)
        text += QLatin1Char('\n') + line;
    // Merging alone does not make a warning: the merged cards did reach a contact. An empty file,
    // a value not kept or something left out does.
    const bool whole = withoutCards.isEmpty() && notKept.isEmpty() && result.LeftOut.isEmpty();
    ShowFileBox(context_.Shell(), whole ? QMessageBox::Information : QMessageBox::Warning, text);
}

void TPhonebookFileCommands::SaveVCardItemClick()
{
    // The number of selected rows picks the way: two or more go to a folder, while one or none
    // goes on with the focused row below.
    const QList<const TPhonebookRow *> rows = context_.GridRows().RowsAt(context_.SelectedRowIndexes());
    TFileDialogSetup &dialog = FileDialog(dialogs_, ExportSaveDialog);
    if (rows.size() > 1) {
        // The search starts in the folder of the last file named in a single export, or without
        // one in the last folder used.
        const QString start = dialog.FileName.isEmpty() ? dialog.InitialDir : QFileInfo(dialog.FileName).absolutePath();
        const QString folder =
            SelectDirectory(context_.DialogParent(), PhonebookTexts::tr("Select directory to save contacts"), start,
                            context_.Shell().Services().FileDialog);
        if (folder.isEmpty())
            return;
        // Remembered in the shared export setup, so a later single export proposes its file in
        // this folder.
        dialog.InitialDir = folder;
        int written = 0;
        int nameless = 0;
        int failed = 0;
        QString firstError;
        for (const TPhonebookRow *row : rows) {
            const TSymbianPhonebookEntry *entry = row->Entry;
            if (!entry)
                continue;
            // The name the grid shows, which is the company's for a contact
            // of a company alone.
            const QString name = ContactFileName(ShownName(*entry));
            if (name.isEmpty()) {
                ++nameless;
                continue;
            }
            // Two contacts of one name, or a file left from before, keep
            // their own files; the name is reduced to one safe component.
            const QString path =
                MakeUniqueFileName(QDir(folder).filePath(SafeFileName(name + QStringLiteral(".vcf"))));
            QString error;
            // Only the cards written count as saved.
            if (SaveEntryToVCardFile(*entry, path, &error)) {
                ++written;
            } else {
                LogFailure("SaveVCardItemClick", error);
                // Every failure is logged, but the box has room for one reason, so the first is
                // kept and the rest are only counted.
                if (failed == 0)
                    firstError = error;
                ++failed;
            }
        }
        QString text = PhonebookTexts::tr("%1 of %2 phonebook entries were saved")
                           .arg(written)
                           .arg(rows.size());
        // Each contact not saved is accounted for.
        if (nameless > 0)
            text += QLatin1Char('\n')
                    + PhonebookTexts::tr("%1 had neither a name nor a company to name a file by.")
                          .arg(nameless);
        if (failed > 0)
            text += QLatin1Char('\n')
                    + PhonebookTexts::tr("%1 could not be written: %2")
                          .arg(failed)
                          .arg(firstError);
        // Five selected contacts with one nameless and two failed give "2 of 5", a line for each
        // kind of loss, and the warning icon.
        ShowFileBox(context_.Shell(), written == rows.size() ? QMessageBox::Information : QMessageBox::Warning, text);
        return;
    }

    // The single export follows the focused cell and not the selection, so it works with no row
    // selected and does nothing without a focused contact.
    const TSymbianPhonebookEntry *entry = FocusedRowContact(context_, files_);
    if (!entry)
        return;
    QString caption = files_.CommandCaption("SaveVCardItem");
    if (caption.isEmpty())
        caption = QStringLiteral("vCard file(s)...");
    QString kind = caption;
    // The caption becomes the filter's label without its menu marks: "&vCard file(s)..." gives
    // "vCard file(s) (*.vcf)|*.vcf".
    kind.remove(QStringLiteral("...")).remove(QLatin1Char('&'));
    dialog.Title = PhonebookTexts::tr("Export to %1").arg(caption);
    dialog.DefaultExt = QStringLiteral("vcf");
    dialog.Filter = kind.trimmed() + QStringLiteral(" (*.vcf)|*.vcf");
    // A path character in the name would name another folder.
    const QString name = ContactFileName(ShownName(*entry));
    // The proposed name replaces the one left by the last export, while the folder is kept if one
    // is known.
    dialog.FileName = dialog.InitialDir.isEmpty() ? name : QDir(dialog.InitialDir).filePath(name);
    const QStringList names = ChooseFiles(context_.Shell(), context_.DialogParent(), dialog, ErrorSaving);
    if (names.isEmpty())
        return;
    QString error;
    // Nothing is said of a card written; one that is not is no success.
    if (!SaveEntryToVCardFile(*entry, names.constFirst(), &error)) {
        LogFailure("SaveVCardItemClick", error);
        ShowFailure(context_.Shell(), ErrorSaving, names.constFirst(), error);
    }
}
