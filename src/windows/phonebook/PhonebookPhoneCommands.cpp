// The contacts window's exchange with the phone. The window holds no phone
// logic: each command checks the phone and the local contacts, locks the
// main window, calls the contacts service (or the file service) and then
// refreshes the window, the phone tree and the menus. The service's own
// failures reach the user through the main window's progress callbacks.
//
// A service call waits with the event queue running, so the window, its
// phone and the main window may all go away inside it: whatever the clean-up
// touches is held by QPointer. An exception is caught at the command once
// the clean-up has run and shown in a box: it must not cross the Qt event
// handler that started the command.

#include "windows/phonebook/PhonebookPhoneCommands.h"

#include "link/core/Guarded.h"
#include "windows/phonebook/Phonebook.h"
#include "ui_Phonebook.h"

#include "contacts/ContactsProgressTexts.h"
#include "contacts/ContactsService.h"
#include "contacts/model/Phonebook.h"
#include "link/core/TraceLog.h"
#include "link/phone/MediaLists.h"
#include "link/phone/Phone.h"
#include "options/OptionsModel.h"
#include "platform/Exception.h"
#include "shell/controls/Wait2.h"
#include "shell/controls/WaitAnim.h"
#include "shell/ShellHost.h"
#include "shell/PhoneTree.h"
#include "windows/phonebook/grid/PhonebookGrid.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"
#include "windows/phonebook/PhonebookTr.h"
#include "windows/phonebook/PhonebookFailures.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScopeGuard>
#include <QTreeWidget>

#include <memory>

namespace {

int ShowBox(IShellHost &host, QMessageBox::Icon icon, const QString &text,
            QMessageBox::StandardButtons buttons = QMessageBox::Ok)
{
    return host.ShowMessageBox(icon, text, int(buttons));
}

void ShowError(IShellHost &host, const QString &text)
{
    ShowBox(host, QMessageBox::Critical, text);
}

void ShowInformation(IShellHost &host, const QString &text)
{
    ShowBox(host, QMessageBox::Information, text);
}

// A question before a write that may lose data: No is its default, and the
// answer is the button chosen (Cancel, or none for a box closed without
// one, stops the write).
int AskBeforeWriting(IShellHost &host, const QString &text)
{
    return host.ShowMessageBox(QMessageBox::Warning, text,
                               int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) | SafeDefaultButton);
}

bool StopsTheWrite(int answer)
{
    return answer != QMessageBox::Yes && answer != QMessageBox::No;
}

// The common checks of the commands that talk to the phone; each failure
// has told the user already.
bool PhoneReady(IShellHost &host, IPhone *phone)
{
    if (!phone->IsConnected()) {
        ShowError(host, PhonebookTexts::tr("Phone is not connected"));
        return false;
    }
    if (phone->IsBusy()) {
        ShowError(host,
                  PhonebookTexts::tr("The program is checking connection. Please repeat later."));
        return false;
    }
    return true;
}

// The message of the exception being handled, or `fallback` when it has
// none (inside a catch block).
QString FailureText(const QString &fallback)
{
    const QString message = Zandrel::CurrentExceptionMessage();
    return message.isEmpty() ? fallback : message;
}

// The main window's lock and the hourglass for the run of one command. The
// lock also keeps the phone tree's focus where it is, so the section and its
// phone stay while the service waits.
class TPhoneCommandLock
{
public:
    explicit TPhoneCommandLock(IShellHost &host) : shell_(host)
    {
        shell_->BeginBusy(true);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~TPhoneCommandLock()
    {
        QApplication::restoreOverrideCursor();
        if (shell_)
            shell_->EndBusy();
    }
    TPhoneCommandLock(const TPhoneCommandLock &) = delete;
    TPhoneCommandLock &operator=(const TPhoneCommandLock &) = delete;

private:
    // The window the command ran in may be gone by the end; the shell
    // may not.
    const TShellRef shell_;
};

// A widget's "update mode" for the length of a scope.
class TUpdatesOff
{
public:
    explicit TUpdatesOff(QWidget *widget) : widget_(widget)
    {
        if (widget_)
            widget_->setUpdatesEnabled(false);
    }
    ~TUpdatesOff()
    {
        if (widget_)
            widget_->setUpdatesEnabled(true);
    }
    TUpdatesOff(const TUpdatesOff &) = delete;
    TUpdatesOff &operator=(const TUpdatesOff &) = delete;

private:
    QPointer<QWidget> widget_;
};

// The phone's media lists and the service that keeps them; none while the
// phone's file service has no lists.
struct TPhoneMedia
{
    TPhoneService *Service = nullptr;
    IMediaLists *Lists = nullptr;
};

TPhoneMedia MediaOf(IPhone *phone)
{
    TPhoneMedia media;
    media.Service = phone ? phone->Service(TPhoneServiceRole::Files) : nullptr;
    media.Lists = dynamic_cast<IMediaLists *>(media.Service);
    return media;
}

void FocusGrid(QWidget *grid)
{
    // The grid may be hidden or disabled; the focus then stays where it is.
    if (grid->isVisible() && grid->isEnabled())
        grid->setFocus();
}

} // namespace

// ---- pure decisions -----------------------------------------------------------------

QString PackResultText(int result)
{
    switch (result) {
    case -255:
        return PhonebookTexts::tr("Internal error") + QStringLiteral(" (-255)");
    case pbOpenDatabaseError:
        return PhonebookTexts::tr("Error opening phonebook");
    case -2:
        return PhonebookTexts::tr("Internal error") + QStringLiteral(" (-2)");
    case -1:
        return PhonebookTexts::tr("Pack is not required for this phonebook");
    default:
        return PhonebookTexts::tr("Phonebook packed successfully");
    }
}

bool IsPackFailure(int result)
{
    return result < -1;
}

std::optional<TMediaListsRead> MediaListsReadAfterContacts(bool imagesEmpty, bool soundsEmpty)
{
    if (imagesEmpty && soundsEmpty)
        return TMediaListsRead{MediaKindBit(pmkImages) | MediaKindBit(pmkSounds),
                               PhonebookTexts::tr("Reading images and ringtones list...")};
    if (imagesEmpty)
        return TMediaListsRead{MediaKindBit(pmkImages),
                               PhonebookTexts::tr("Reading images list...")};
    if (soundsEmpty)
        return TMediaListsRead{MediaKindBit(pmkSounds),
                               PhonebookTexts::tr("Reading melodies list...")};
    return std::nullopt;
}

// ---- the media lists ----------------------------------------------------------------

namespace {

// The lists of pictures and sounds that the contact editor offers, read
// once after the contacts while the phone's lists are still empty.
void ReadMediaListsAfterContacts(TPhonebookForm &form)
{
    const TPhoneMedia media = MediaOf(form.Phone);
    if (!media.Lists)
        return;
    const qsizetype images = media.Lists->MediaFileCount(pmkImages);
    const qsizetype sounds = media.Lists->MediaFileCount(pmkSounds);
    if (images < 0 || sounds < 0)
        return;
    const std::optional<TMediaListsRead> read = MediaListsReadAfterContacts(images == 0, sounds == 0);
    if (!read)
        return;

    TWaitAnimForm::ShowForm();
    const QPointer<TWaitAnimForm> window = WaitAnimForm;
    if (window) {
        // The contacts are in; stopping the list read loses nothing, yet it
        // is no step the user asked for.
        window->ShowStopHint(false);
        window->SetWaitText(read->Text);
    }
    form.Progress.AnimOperationText = read->Text;
    const auto restore = qScopeGuard([window] {
        if (window) {
            window->HideForm();
            window->ShowStopHint(true);
        }
    });
    const QPointer<TPhonebookForm> self(&form);
    try {
        media.Lists->ReadMediaTree(read->KindMask, false, false,
                                   [self](const QString &folder, int, bool &cancel, int, int) {
                                       if (self)
                                           self->Progress.AnimProgress(folder, cancel);
                                   });
    } catch (...) {
        // The lists are a convenience of the contact editor: the contacts
        // read stands without them.
        LogFailure("ReadMediaListsAfterContacts", Zandrel::CurrentExceptionMessage());
    }
}

// Reads the phone's list of one media kind anew and says how it went.
void ReadMediaList(TPhonebookForm &form, int kind)
{
    const TPhoneMedia media = MediaOf(form.Phone);
    if (!media.Lists || !form.Phone->IsConnected())
        return;
    IShellHost &host = form.Host();
    if (!PhoneReady(host, form.Phone))
        return;
    const bool images = kind == pmkImages;
    const QString failed = images ? PhonebookTexts::tr("Error reading images")
                                  : PhonebookTexts::tr("Error reading ringtones");
    const QPointer<TPhonebookForm> self(&form);
    bool read = false;
    QString failure;
    {
        const TPhoneCommandLock lock(host);
        try {
            read = media.Lists->ReadMediaTree(MediaKindBit(kind), false, true, {});
            if (read && self && form.Phone)
                form.Phone->UpdatePhoneTree(TTreeChange::Of(media.Service));
        } catch (...) {
            const QString message = Zandrel::CurrentExceptionMessage();
            failure = message.isEmpty() ? failed : failed + QStringLiteral(": ") + message;
            LogFailure("ReadMediaList", failure);
        }
    }
    if (!self)
        return;
    if (!failure.isEmpty())
        ShowError(host, failure);
    else if (read)
        ShowInformation(host, images ? PhonebookTexts::tr("Images list read successfully")
                                     : PhonebookTexts::tr("Ringtones list read successfully"));
    else
        ShowError(host, failed);
}

} // namespace

// ---- reading contacts ----------------------------------------------------------------

void TPhonebookForm::ReadAllContactsItemClick()
{
    ReadContactsFromPhone();
}

void TPhonebookForm::ReadContactsFromPhone()
{
    // No question first: the read keeps every unwritten change, and a
    // contact changed on the phone as well stays beside the phone's copy
    // and is named when the read ends.
    if (!Phone || !Phonebook || !PhoneReady(host_, Phone))
        return;

    const QPointer<TPhonebookForm> self(this);
    QString failure;
    QCoreApplication::processEvents();
    if (!self || !Phone || !Phonebook)
        return;
    {
        const TPhoneCommandLock lock(host_);
        const TUpdatesOff gridUpdates(ui_->PBGrid);
        const TUpdatesOff birthdayUpdates(ui_->BirthdayPanel->List());
        const auto hideWaitWindows = qScopeGuard([] {
            if (WaitAnimForm)
                WaitAnimForm->HideForm();
            HideWaitForm();
        });
        bool refilled = false;
        try {
            // The rows point into the contacts the read replaces.
            ui_->PBGrid->CancelEdit();
            ui_->PBGrid->SetFocusedField(nullptr);
            GridModel()->SetPhonebook(nullptr);
            GridModel()->FillGrid();
            ui_->BirthdayPanel->Clear();
            ui_->PBGrid->setCurrentIndex(QModelIndex());

            IContactsService *book = Phonebook;
            IPhone *phone = Phone;
            book->ReadFromPhone(pbPhoneMemory, OptionsModel().Phonebook.SmartReading, host_.EntryCallbacks(PhonebookEntryTexts()));
            if (!self)
                return;
            if (Phone == phone && Phonebook == book)
                ReadMediaListsAfterContacts(*this);
            if (!self)
                return;
            // The rows come a slice per pass from here on: a big book's
            // rows all at once would hold the window at the read's end.
            StartGridRebuild();
            refilled = true;
            if (Phone)
                Phone->UpdatePhoneTree();
            StatusPane().Refresh(true);
        } catch (...) {
            failure = FailureText(tr("The contacts could not be read from the phone."));
            LogFailure("ReadContactsFromPhone", failure);
            // Whatever the service holds now is what the grid shows.
            if (self && !refilled) {
                try {
                    RebuildGrid();
                } catch (...) {
                    TraceCaughtException("PhonebookForm.ReadContactsFromPhone - RebuildGrid");
                }
            }
        }
    }
    if (!self)
        return;
    // Rows that come a slice a pass bring their own update of the commands
    // (with the focus on the first row, and at the fill's end).
    if (!GridFilling())
        UpdateActions();
    RebuildCallerGroupMenu();
    FocusGrid(ui_->PBGrid);
    if (!failure.isEmpty())
        ShowError(failure);
}

// ---- writing contacts ----------------------------------------------------------------

void TPhonebookForm::WriteChangedItemClick()
{
    WriteContactsToPhone(true);
}

void TPhonebookForm::WriteAllItemClick()
{
    WriteContactsToPhone(false);
}

void TPhonebookForm::WriteContactsToPhone(bool changedOnly)
{
    if (!Phone || !Phonebook || (changedOnly && !Phonebook->IsModified()))
        return;
    if (!PhoneReady(host_, Phone))
        return;
    if (!Phonebook->WasReadFromPhone()
        && AskBeforeWriting(host_, tr("You haven't read phonebook from phone yet. Rewriting phonebook now may result "
                                      "in a some contacts loss. Do you want to rewrite the phonebook?"))
               != QMessageBox::Yes)
        return;

    const QPointer<TPhonebookForm> self(this);
    qint32 result = -1;
    QString saveError;
    bool saveFailed = false;
    QString failure;
    QCoreApplication::processEvents();
    if (!self || !Phone || !Phonebook)
        return;
    {
        const TPhoneCommandLock lock(host_);
        const TUpdatesOff gridUpdates(ui_->PBGrid);
        const TUpdatesOff treeUpdates(&host_.Tree());
        const auto hideWaitWindow = qScopeGuard([] { HideWaitForm(); });
        try {
            QCoreApplication::processEvents();
            if (!self || !Phone || !Phonebook)
                return;
            IContactsService *book = Phonebook;
            IPhone *phone = Phone;
            // The write may take in the phone's copy of a contact kept
            // beside the user's, and let go of one the phone deleted: the
            // rows, which point into the contacts, are made anew from the
            // book once it is done, as after a read.
            ui_->PBGrid->CancelEdit();
            ui_->PBGrid->SetFocusedField(nullptr);
            GridModel()->SetPhonebook(nullptr);
            GridModel()->FillGrid();
            const auto rebuild = qScopeGuard([this, self] {
                if (self)
                    StartGridRebuild();
            });
            // Contacts the user changed that the phone lost since they were
            // read are made again only when the user says so: the phone may
            // have them still under new ids. Cancel stops the write: the
            // service hears it at the next contact, before that is sent.
            const auto stop = std::make_shared<bool>(false);
            book->SetMakeAgainQuestion([this, self, stop](const QStringList &names) {
                if (!self)
                    return false;
                // Indented, the names are the list a long box keeps under
                // its details, the question in view.
                QStringList lines;
                for (const QString &name : names)
                    lines.append(QStringLiteral("  ") + name);
                const int answer = AskBeforeWriting(
                    host_, tr("These contacts were changed here, but the phone no longer has them:\n%1\n"
                              "The phone may hold them under new numbers; reading the phone first "
                              "finds them. Write them to the phone as new contacts?")
                               .arg(lines.join(QLatin1Char('\n'))));
                *stop = StopsTheWrite(answer);
                return answer == QMessageBox::Yes;
            });
            TPhoneCallbacks callbacks = host_.EntryCallbacks(PhonebookEntryTexts());
            callbacks.OnProgress = [shown = callbacks.OnProgress, stop](IPhone *sender, int memory, int operation,
                                                                        qint32 total, qint32 index, qint32 done,
                                                                        bool &cancel) {
                if (shown)
                    shown(sender, memory, operation, total, index, done, cancel);
                cancel = cancel || *stop;
            };
            result = book->WriteToPhone(changedOnly, pbPhoneMemory, false, callbacks);
            book->SetMakeAgainQuestion({});
            if (!self || Phone != phone || Phonebook != book)
                return;
            // The change marks the write cleared and the ids the phone gave
            // live only in memory until the cache holds them too.
            if (!phone->SaveServiceCache(*book, &saveError)) {
                saveFailed = true;
                LogFailure("WriteContactsToPhone", saveError);
            }
            phone->UpdatePhoneTree(TTreeChange::Of(book));
            StatusPane().Refresh(true);
        } catch (...) {
            failure = FailureText(tr("The contacts could not be written to the phone."));
            LogFailure("WriteContactsToPhone", failure);
        }
    }
    if (!self)
        return;
    // Rows that come a slice a pass bring their own update of the commands.
    if (!GridFilling())
        UpdateActions();
    RebuildCallerGroupMenu();
    FocusGrid(ui_->PBGrid);
    if (!failure.isEmpty()) {
        ShowError(failure);
        return;
    }
    if (result >= 0)
        ShowInformation(host_, tr("%1 contact(s) updated successfully").arg(result));
    if (saveFailed)
        ShowError(tr("Contacts could not be saved to the phone's folder: %1").arg(saveError));
}

// ---- caller groups -------------------------------------------------------------------

void TPhonebookForm::ReadCallerGroupsItemClick()
{
    if (!Phone || !Phonebook || !PhoneReady(host_, Phone))
        return;
    const QPointer<TPhonebookForm> self(this);
    QString failure;
    {
        const TPhoneCommandLock lock(host_);
        try {
            // A failure leaves the groups as they were; the read says no more.
            Phonebook->ReadCallerGroups();
        } catch (...) {
            failure = FailureText(tr("The caller groups could not be read from the phone."));
            LogFailure("ReadCallerGroupsItemClick", failure);
        }
    }
    if (!self)
        return;
    if (Phone && Phonebook)
        Phone->UpdatePhoneTree(TTreeChange::Of(Phonebook));
    UpdateActions();
    RebuildCallerGroupMenu();
    FocusGrid(ui_->PBGrid);
    if (!failure.isEmpty())
        ShowError(failure);
}

void TPhonebookForm::WriteCallerGroupsItemClick()
{
    if (!Phone || !Phonebook || !PhoneReady(host_, Phone))
        return;
    const QPointer<TPhonebookForm> self(this);
    QString failure;
    {
        const TPhoneCommandLock lock(host_);
        try {
            Phonebook->WriteCallerGroups(true);
        } catch (...) {
            failure = FailureText(tr("The caller groups could not be written to the phone."));
            LogFailure("WriteCallerGroupsItemClick", failure);
        }
    }
    if (!self)
        return;
    if (Phone)
        host_.Tree().Nodes().InvalidateNode(Phone->Nodes().PhoneNode);
    UpdateActions();
    FocusGrid(ui_->PBGrid);
    if (!failure.isEmpty())
        ShowError(failure);
}

// ---- the database --------------------------------------------------------------------

void TPhonebookForm::PackContactsDatabaseItemClick()
{
    // A busy transport needs no test of its own: the service answers it as
    // a database it could not open.
    if (!Phone || !Phonebook || Phonebook->LastDatabaseSize() == -1 || !Phone->IsConnected() || PackRunning)
        return;
    const QPointer<TPhonebookForm> self(this);
    int result = 0;
    QString failure;
    {
        const TPhoneCommandLock lock(host_);
        QCoreApplication::processEvents();
        if (!self || !Phonebook)
            return;
        PackRunning = true;
        const auto packEnded = qScopeGuard([self] {
            if (self)
                self->PackRunning = false;
        });
        try {
            result = Phonebook->PackDatabase();
        } catch (...) {
            failure = FailureText(tr("The contacts database could not be packed."));
            LogFailure("PackContactsDatabaseItemClick", failure);
        }
    }
    if (!self)
        return;
    UpdateActions();
    if (!failure.isEmpty())
        ShowError(failure);
    else if (IsPackFailure(result))
        ShowError(PackResultText(result));
    else
        ShowInformation(host_, PackResultText(result));
    FocusGrid(ui_->PBGrid);
}

// ---- the media lists, by themselves -----------------------------------------------

void TPhonebookForm::ReadImagesListItemClick()
{
    ReadMediaList(*this, pmkImages);
}

void TPhonebookForm::ReadRingtonesListItemClick()
{
    ReadMediaList(*this, pmkSounds);
}
