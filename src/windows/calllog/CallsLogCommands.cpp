// The call-log window's commands: the filters and their dialogs, reading,
// deleting, calling, adding a number to the phonebook, and the grid's keys.

#include "windows/calllog/CallsLogUnit.h"

#include "contacts/ContactsService.h"
#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookEntry.h"
#include "link/core/TraceLog.h"
#include "link/media/Bitmap.h"
#include "link/media/BitmapImage.h"
#include "link/phone/Phone.h"
#include "link/phone/PhoneSystemView.h"
#include "platform/Exception.h"
#include "services/log/LogPhoneService.h"
#include "shell/Main.h"
#include "shell/MainIntf.h"
#include "shell/SharedDialogs.h"
#include "shell/ShellHost.h"
#include "shell/ShortMessageEditor.h"
#include "windows/calllog/CallsLogAddContact.h"
#include "windows/calllog/CallsLogDelete.h"
#include "windows/calllog/CallsLogFilterForm.h"
#include "windows/calllog/CallsLogFilterForm2.h"
#include "windows/calllog/CallsLogGrid.h"
#include "windows/messages/SelectContactUnit.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QToolBar>

// ---- filters ----

void TCallsLogForm::SetFilterBy(quint8 filterBy)
{
    Settings.Filter.FilterBy = filterBy;
    RefillList();
    UpdateActions();
}

void TCallsLogForm::SetFilterDirection(quint8 direction)
{
    // Stored before SetFilterBy, which refills the list at once; the other way round the list
    // would be filled by the previous direction.
    Settings.Filter.Direction = direction;
    SetFilterBy(cfDirection);
}

void TCallsLogForm::SetFilterKind(quint8 kind)
{
    Settings.Filter.Kind = kind;
    SetFilterBy(cfKind);
}

void TCallsLogForm::ExecuteNumbersFilter()
{
    // Collects each number once, in the log's order. Without a log the dialog still opens, with
    // nothing to offer but the numbers chosen earlier.
    QStringList all;
    if (const T7650Log *log = PhoneLogOf()) {
        for (int i = 0; i < log->GetCount(); ++i)
            if (!all.contains(log->GetEvent(i)->Number))
                all << log->GetEvent(i)->Number;
    }
    QStringList chosen = Settings.Filter.Numbers;
    if (!ExecuteNumbersFilterDialog(this, all, chosen))
        return;
    Settings.Filter.Numbers = chosen;
    Rows->SortColumn = lcNumber;
    SetFilterBy(cfNumbers);
}

void TCallsLogForm::ExecuteDateFilter()
{
    if (ExecuteDateFilterDialog(this, Settings.Filter))
        Settings.Filter.FilterBy = cfDateRange;
    // Either way the list comes back in date order.
    Rows->SortColumn = lcDateTime;
    // After a cancelled dialog this passes the mode already in force, so cfKind stays cfKind, yet
    // the list is still refilled.
    SetFilterBy(Settings.Filter.FilterBy);
}

// ---- commands ----

void TCallsLogForm::ReadFromPhone(bool fullReload)
{
    T7650Log *log = PhoneLogOf();
    if (!log || !IsPhoneConnected())
        return;
    if (Reading) {
        host_.ShowMessageBox(QMessageBox::Information, tr("Already reading"), QMessageBox::Ok);
        return;
    }
    // Raised before the read, so a second call that arrives during it stops at the check above.
    SetReading(true);
    // The window reports only its own reads: a log outlives the window, and
    // another phone's read must not call a window that is gone.
    log->OnProgress = [this](int total, int current, bool counted, int kind, bool &cancel) {
        LogProgress(total, current, counted, kind, cancel);
    };
    try {
        // A full reload replaces the cached events only once the read has
        // reached its end, so a broken read keeps the history.
        log->ReadFromPhone(fullReload);
    } catch (...) {
        // The exception ends here in the trace log, so the steps below run after a broken read
        // too: the callback, which holds this window's pointer, is cleared and the reading state
        // ends.
        CallLogger.Log(QStringLiteral("CallsLogForm.Read - ") + Zandrel::CurrentExceptionMessage());
    }
    log->OnProgress = nullptr;
    PhoneDataChanged();
    SetReading(false);
}

void TCallsLogForm::DeleteSelected(bool alsoLocal)
{
    // Without a phone only events already gone from it can go (Shift+Delete).
    if (!alsoLocal && !IsPhoneConnected())
        return;
    // DeleteEvents walks this list from its end, so the rows have to be in ascending order: with
    // 2, 5 and 7, removing row 7 first leaves 2 and 5 where they were.
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty())
        return;
    const int answer = host_.ShowMessageBox(QMessageBox::Warning, tr("Warning"), tr("Delete selected event(s)?"),
                                            QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    SetReading(true);
    TCallsLogDelete deletes(*this);
    const int handled = deletes.DeleteEvents(alsoLocal, rows);
    SetReading(false);
    UpdateActions();
    LogRecordsList->setFocus();
    // If 10 rows were chosen and the link went at the third, handled is 3 and the report counts 7
    // of 10 as not deleted. An empty report shows no box.
    if (const QString report = CallsLogDeleteReport(deletes, handled, int(rows.size())); !report.isEmpty())
        host_.ShowMessageBox(QMessageBox::Warning, report, QMessageBox::Ok);
}

// LogProgress sets cancel through its reference. A true result makes DeleteEvents stop after the
// row it has just handled; rows already deleted are not restored.
bool TCallsLogForm::DeleteProgress(int total, int done)
{
    bool cancel = false;
    LogProgress(total, done, true, 2, cancel);
    return cancel;
}

void TCallsLogForm::MakeCall()
{
    // With no current row Qt gives row -1, so this relies on EventAt returning null for it. The
    // checks repeat the command's enabled rule, as the state may have changed since the rule was
    // last applied.
    const TLogEventRecord *event = Rows->EventAt(LogRecordsList->currentIndex().row());
    if (!event || !IsPhoneConnected() || !IsDialableEvent(*event))
        return;
    if (PromptBillableEvents) {
        const TModalResult answer = MessageDlgWithCheckBox(
            tr("Warning"),
            tr("Zandrel will now dial a phone number. This may result in a charge to your phone bill. Do you wish to "
               "continue?"),
            tr("Prompt for billable events in future"), PromptBillableEvents, TMsgDlgBtn::Yes | TMsgDlgBtn::No);
        if (answer != TModalResult::Yes)
            return;
    }
    // A missing system view and a failed dial end alike: a line in the trace log and no message.
    IPhoneSystemView *system = Phone()->SystemView();
    if (!system || !system->DialNumber(event->Number))
        CallLogger.Log(QStringLiteral("CallsLogForm.MakeCall - not dialled"));
}

void TCallsLogForm::SendSms()
{
    const TLogEventRecord *event = Rows->EventAt(LogRecordsList->currentIndex().row());
    const auto &newEditor = host_.Services().NewShortMessageEditor;
    if (!event || !newEditor || !IsPhoneConnected() || !Phone()->HasService(TPhoneServiceRole::Messages))
        return;
    // Freed when the run ends, however it ends.
    const std::unique_ptr<IShortMessageEditor> editor = newEditor(host_, this);
    if (!editor)
        return;
    editor->UpdateButtons();
    editor->SetEditMode(1);
    editor->SetTo(event->Number);
    editor->SetPhone(Phone());
    editor->Exec();
}

void TCallsLogForm::AddToExistingContact()
{
    IContactsService *contacts = Phone() ? Phone()->Service<IContactsService>() : nullptr;
    if (!contacts)
        return;
    const TSymbianPhonebook &book = contacts->Contacts();
    QList<const TSymbianPhonebookEntry *> listed;
    for (int i = 0; i < book.Count(); ++i)
        listed.append(book.GetEntry(i));
    // The picked index counts in listed, which has the phonebook's own order. PickContact, when
    // set, stands in for the dialog; a negative or too large index changes nothing.
    const int picked = PickContact ? PickContact(listed) : SelectContact(listed, this, MainFont());
    if (picked < 0 || picked >= listed.size())
        return;
    // The picker needs only const entries but the editor changes its contact, so const is dropped
    // here. The entry is not this method's to free.
    AddNumberToContact(const_cast<TSymbianPhonebookEntry *>(listed.at(picked)));
}

void TCallsLogForm::AddToPhonebook()
{
    AddNumberToContact(nullptr);
}

// Runs the editor for the focused event, then brings the name cache and the rows on screen up to
// date without reading the log again. A null contact asks for a new one.
void TCallsLogForm::AddNumberToContact(TSymbianPhonebookEntry *existing)
{
    const TLogEventRecord *event = Rows->EventAt(LogRecordsList->currentIndex().row());
    IContactsService *contacts = Phone() ? Phone()->Service<IContactsService>() : nullptr;
    if (!event || !contacts || !IsDialableEvent(*event))
        return;
    // Copied before the modal editor runs: nothing after Run reads event again, so a log that
    // changes meanwhile leaves no stale pointer in use.
    const QString number = event->Number;
    const TAddedContact added = TCallsLogAddContact(host_, *Phone(), *contacts).Run(*event, existing);
    if (!added.Contact)
        return;
    // The number's key now belongs to the contact, whatever the index said.
    const QString key = NumberKey(number);
    TNameCacheEntry cached{added.Contact->ID(), added.Name, QImage()};
    if (const TBitmap *picture = added.Contact->GetPicture())
        cached.Photo = MakeContactThumbnail(BitmapToImage(*picture));
    ContactsChanged();
    // Inserted after ContactsChanged, so that this entry stands whatever that call does to the
    // cache. A number without a key is not cached.
    if (!key.isEmpty())
        nameCache_.insert(key, cached);
    // Goes through all rows, not just the focused one, since several events can share the number.
    // RowData is written directly, so RowsChanged has to follow.
    for (int row = 0; row < Rows->rowCount(); ++row) {
        const TLogEventRecord *shown = Rows->EventAt(row);
        if (!shown || !NumbersMatch(key, shown->Number))
            continue;
        TLogRecordData &data = Rows->RowData(row);
        data.HasContact = true;
        data.ContactId = cached.ContactId;
        data.Name = cached.Name;
        data.Photo = cached.Photo;
    }
    Rows->RowsChanged();
    // A new name can move rows only when the list is sorted by number with names shown; the
    // focused row may then have left the view.
    if (Rows->SortColumn == lcNumber && Settings.ShowNames) {
        Rows->SortRows();
        ScrollToFocused();
    }
}

// ---- keys ----

bool TCallsLogForm::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true keeps the key from the grid. On an empty list Home and End fall through to
    // the base class; with 5 rows End goes to row 4.
    if (watched == LogRecordsList && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const int rows = Rows->rowCount();
        if (key->key() == Qt::Key_Home && rows > 0) {
            LogRecordsList->setCurrentIndex(Rows->index(0, 0));
            return true;
        }
        if (key->key() == Qt::Key_End && rows > 0) {
            LogRecordsList->setCurrentIndex(Rows->index(rows - 1, 0));
            return true;
        }
        if (key->matches(QKeySequence::SelectAll)) {
            LogRecordsList->selectAll();
            UpdateActions();
            return true;
        }
        if (key->key() == Qt::Key_F5) {
            // Going through the action means a disabled read ignores F5, and its handler looks at
            // Shift, so Shift+F5 asks for a full reload.
            aReadReport->trigger();
            return true;
        }
        if (key->key() == Qt::Key_Delete) {
            // Delete bypasses the action and its enabled rule, so DeleteSelected's own checks are
            // what guard it.
            DeleteSelected(key->modifiers() & Qt::ShiftModifier);
            return true;
        }
    }
    // Waits for the release because the grid moves its current row on the press, after this filter
    // has run.
    if (watched == LogRecordsList && event->type() == QEvent::KeyRelease)
        UpdateStatusText();
    return TSectionParentForm::eventFilter(watched, event);
}
