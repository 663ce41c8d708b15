/*
 * Carries out the commands that move to-dos between the window's list and the phone, the
 * clipboard, ".tdl" files and other phones. Each command takes the shown list from IToDoContext,
 * works inside a busy phase where it may take long, and then has the context refresh grid, status,
 * command states and tree node. Exceptions from the list, the clipboard and the dialogs are caught
 * here and turned into a message. Read and Write also gather the shell's last operation error, so
 * it is cleared before each of them starts.
 */
#include "windows/todo/ToDoTransfer.h"

#include "link/core/TraceLog.h"
#include "link/phone/EntryTexts.h"
#include "link/phone/Phone.h"
#include "platform/Exception.h"
#include "services/calendar/model/CalendarEntryKinds.h"
#include "services/calendar/CalendarPhoneService.h"
#include "services/calendar/CalendarProgressTexts.h"
#include "services/calendar/files/ToDoText.h"
#include "shell/MainIntf.h"
#include "shell/ShellHost.h"
#include "windows/todo/ToDoContext.h"
#include "windows/todo/ToDoListCommands.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>

namespace {

// The context of this file's texts in the language files.
struct ToDoTransferTexts
{
    Q_DECLARE_TR_FUNCTIONS(TToDoListForm)
};

// The shell's busy phase and the hourglass for one command, whatever way
// it ends.
class TToDoBusyPhase
{
public:
    // The cursor is set only on request: Read and Write ask for the hourglass, while Paste, Load
    // and Save take the busy phase alone.
    TToDoBusyPhase(IShellHost &host, bool cursor) : host_(host), cursor_(cursor)
    {
        host_.BeginBusy(true);
        if (cursor_)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~TToDoBusyPhase()
    {
        // Qt keeps override cursors on a stack, so the restore must match the one set in the
        // constructor; without the test it would take away somebody else's cursor.
        if (cursor_)
            QGuiApplication::restoreOverrideCursor();
        host_.EndBusy();
    }
    // A copy would end the busy phase and restore the cursor a second time.
    TToDoBusyPhase(const TToDoBusyPhase &) = delete;
    TToDoBusyPhase &operator=(const TToDoBusyPhase &) = delete;

private:
    IShellHost &host_;
    bool cursor_;
};

// Why a read or write failed: the progress window's text, else the
// result's own message, else its number.
QString FailureText(const QString &callbackText, int operation, qint32 result, IPhone *phone)
{
    if (!callbackText.isEmpty())
        return callbackText;
    // The operation is 0 for a read and 1 for a write, as the callers pass it.
    const QString text = ToDoEntryTexts().ResultText(operation, result, phone);
    return text.isEmpty() ? QString::number(result) : text;
}

// A write that failed midway: why, and what it did and did not get to the
// phone, so that the user knows what the next write still sends.
QString WriteFailureText(const QString &callbackText, qint32 result, IPhone *phone, const T7650Calendar &list)
{
    // The callback's text wins. A bare communication error is then told apart by whether the phone
    // is still connected, a null phone counting as disconnected, and anything else falls to
    // FailureText.
    QString text = callbackText;
    if (text.isEmpty() && result == clCommunicationError)
        text = phone && phone->IsConnected() ? ToDoTransferTexts::tr("Communication with the phone failed.")
                                             : ToDoTransferTexts::tr("The phone was disconnected.");
    if (text.isEmpty())
        text = FailureText(callbackText, 1, result, phone);
    // Each list adds a line only when it holds something. With one name in Deleted, none in
    // Written and two in Left, the text gets the "Deleted" line and the "Not written yet" line,
    // but not "Nothing was written".
    const T7650Calendar::TWriteReport &report = list.LastWrite;
    const QString separator = QStringLiteral(", ");
    if (!report.Deleted.isEmpty())
        text += QLatin1Char('\n') + ToDoTransferTexts::tr("Deleted on the phone: ") + report.Deleted.join(separator);
    if (!report.Written.isEmpty())
        text += QLatin1Char('\n') + ToDoTransferTexts::tr("Written to the phone: ") + report.Written.join(separator);
    if (report.Deleted.isEmpty() && report.Written.isEmpty())
        text += QLatin1Char('\n') + ToDoTransferTexts::tr("Nothing was written to the phone.");
    if (!report.Left.isEmpty())
        text += QLatin1Char('\n') + ToDoTransferTexts::tr("Not written yet (kept for the next write): ")
                + report.Left.join(separator);
    return text;
}

void TraceTransfer(const char *step, const QString &what)
{
    CallLogger.Log(QStringLiteral("ToDoListForm.%1 - %2").arg(QLatin1String(step), what));
}

} // namespace

TToDoTransferCommands::TToDoTransferCommands(IToDoContext &context, TToDoListCommands &list)
    : context_(context), list_(list)
{
    // Both dialogs share the filter. They differ in their checks: opening demands an existing
    // file, saving asks before it overwrites one.
    const QString filter = ToDoTransferTexts::tr("To-do list files (*.tdl)|*.tdl|All files (*.*)|*.*");
    OpenDialog.Kind = TFileDialogSetup::Open;
    OpenDialog.DefaultExt = QStringLiteral("tdl");
    OpenDialog.Filter = filter;
    OpenDialog.MustExist = true;
    SaveDialog.Kind = TFileDialogSetup::Save;
    SaveDialog.DefaultExt = QStringLiteral("tdl");
    SaveDialog.Filter = filter;
    SaveDialog.OverwritePrompt = true;
}

void TToDoTransferCommands::ShowError(const QString &text)
{
    context_.Shell().ShowMessageBox(QMessageBox::Critical, text, QMessageBox::Ok);
}

void TToDoTransferCommands::ShowInformation(const QString &text)
{
    context_.Shell().ShowMessageBox(QMessageBox::Information, text, QMessageBox::Ok);
}

bool TToDoTransferCommands::CheckConnected()
{
    // No phone at all is told to the user in the same way as one that is disconnected.
    IPhone *phone = context_.ShownPhone();
    if (phone && phone->IsConnected())
        return true;
    ShowError(ToDoTransferTexts::tr("Phone is not connected"));
    return false;
}

// ---- the phone ----

void TToDoTransferCommands::Read()
{
    IPhone *phone = context_.ShownPhone();
    T7650Calendar *list = context_.ShownToDos();
    // The connection is tested last, so its message appears only when there is a phone and a list
    // to read into.
    if (!phone || !list || !CheckConnected())
        return;
    IShellHost &host = context_.Shell();
    // A read may end before its finish callback sets the text: an old
    // text must not be taken for this read's.
    host.ClearLastOperationError();
    qint32 result = 0;
    QString error;
    {
        // The block ends the busy phase before the outcome boxes below are shown, so they do not
        // wait under the hourglass.
        TToDoBusyPhase busy(host, true);
        try {
            result = list->ReadAll(0, clToDoTypes, true, host.EntryCallbacks(ToDoEntryTexts()));
        } catch (...) {
            // After an exception the result is still 0, so the failure shown here is not told
            // again below unless the shell has recorded a text of its own.
            TraceTransfer("ReadButtonClick", Zandrel::CurrentExceptionMessage());
            ShowError(ToDoTransferTexts::tr("ReadCalendar: Error."));
        }
        // The grid is refilled after a failure too, as the read may have changed the list before
        // it stopped.
        error = host.LastOperationError();
        context_.RefreshGrid();
        context_.UpdateStatus(true);
    }
    context_.UpdateCommands();
    context_.RepaintToDoNode(phone);
    if (result != 0 || !error.isEmpty())
        ShowError(ToDoTransferTexts::tr("Error reading to-do list: ") + FailureText(error, 0, result, phone));
    // The to-dos whose two copies the read kept apart, after the outcome.
    const QString told = CopiesReportText(list->CopiesReport, true);
    if (!told.isEmpty())
        ShowInformation(told);
}

void TToDoTransferCommands::Write()
{
    IPhone *phone = context_.ShownPhone();
    T7650Calendar *list = context_.ShownToDos();
    // An unchanged list ends the command silently and before the connection test, so a
    // disconnected phone is no error when there is nothing to send.
    if (!phone || !list || !list->GetModified())
        return;
    if (!CheckConnected())
        return;
    IShellHost &host = context_.Shell();
    host.ClearLastOperationError();
    qint32 result = 0;
    QString error;
    QString saveError;
    {
        TToDoBusyPhase busy(host, true);
        try {
            result = list->WriteChanges(true, 0, true, clToDoTypes, host.EntryCallbacks(ToDoEntryTexts()));
        } catch (...) {
            // The exception becomes a text and a result other than 0, so the failure branch below
            // handles it like any failed write.
            error = Zandrel::CurrentExceptionMessage();
            result = -1;
        }
        if (error.isEmpty())
            error = host.LastOperationError();
        // The ids the phone gave and the cleared marks are kept at once; the
        // list writes its own cache files, never the calendar's.
        if (auto *service = dynamic_cast<TPhoneService *>(list)) {
            // The cache is saved after a failed write as well, since some to-dos may have reached
            // the phone by then. A failure to save does not change the write's outcome; it is kept
            // in saveError and shown after it.
            if (!phone->SaveServiceCache(*service, &saveError))
                TraceTransfer("WriteButtonClick", saveError);
        }
        context_.RefreshGrid();
        context_.RepaintToDoNode(phone);
        context_.UpdateStatus(true);
    }
    context_.UpdateCommands();
    // Both must hold: a result of 0 with an error text from the shell still counts as a failure.
    const bool done = result == 0 && error.isEmpty();
    if (done) {
        // Success only when every to-do went; else how many did, which
        // not and why, and what the user can do.
        const QString outcome = ToDoWriteOutcomeText(list->LastWrite, list->CopiesReport);
        if (outcome.isEmpty())
            ShowInformation(ToDoTransferTexts::tr("Tasks are written successfully"));
        else
            context_.Shell().ShowMessageBox(QMessageBox::Warning, outcome, QMessageBox::Ok);
    } else {
        ShowError(ToDoTransferTexts::tr("Error writing to-do list: ") + WriteFailureText(error, result, phone, *list));
    }
    if (!saveError.isEmpty())
        ShowError(ToDoTransferTexts::tr("Tasks could not be saved to the phone's folder: %1").arg(saveError));
    const QString told = done ? QString() : CopiesReportText(list->CopiesReport, true);
    if (!told.isEmpty())
        ShowInformation(told);
    context_.FocusGrid();
}

// ---- the clipboard ----

void TToDoTransferCommands::Copy()
{
    const QList<int> rows = context_.SelectedRowIndexes();
    QList<T7650CalendarToDo *> entries;
    for (int row : rows)
        if (T7650CalendarToDo *entry = context_.GridRows().EntryAt(row))
            entries.append(entry);
    // With nothing to copy the clipboard keeps what it has.
    if (entries.isEmpty())
        return;
    try {
        QApplication::clipboard()->setText(ToDoClipboardText(entries));
    } catch (...) {
        ShowError(Zandrel::CurrentExceptionMessage());
    }
}

void TToDoTransferCommands::Paste()
{
    T7650Calendar *list = context_.ShownToDos();
    if (!list)
        return;
    QString text;
    try {
        text = QApplication::clipboard()->text();
    } catch (...) {
        ShowError(Zandrel::CurrentExceptionMessage());
        return;
    }
    // The text is tested before the busy phase begins and before the list is touched, so foreign
    // text changes nothing.
    if (!IsToDoClipboardText(text)) {
        ShowError(ToDoTransferTexts::tr("Invalid clipboard format"));
        return;
    }
    {
        TToDoBusyPhase busy(context_.Shell(), false);
        // Repainting is off until EndRowChanges, so many pasted to-dos are drawn once.
        context_.BeginRowChanges();
        // Each parsed to-do is moved into the list, which owns it from then on. The grid gets the
        // pointer AddEntry returns, not the one that was moved away.
        for (std::unique_ptr<T7650CalendarToDo> &made : ToDosFromClipboardText(*list, text)) {
            // A to-do the list already holds adds no row.
            if (auto *entry = static_cast<T7650CalendarToDo *>(list->AddEntry(std::move(made))))
                context_.GridRows().AppendEntry(entry);
        }
        context_.EndRowChanges();
    }
    // New rows were appended at the end; sorting puts them where the header's order wants them.
    context_.SortRows();
    context_.UpdateCommands();
    context_.UpdateStatus(true);
    context_.RepaintToDoNode(context_.ShownPhone());
}

// ---- files ----

QString TToDoTransferCommands::AskFileName(bool save)
{
    TFileDialogSetup &setup = save ? SaveDialog : OpenDialog;
    try {
        const auto &chooser = context_.Shell().Services().FileDialog;
        const QStringList names = save ? ExecSaveDialog(context_.DialogParent(), setup, chooser)
                                       : ExecOpenDialog(context_.DialogParent(), setup, chooser);
        // An empty list of names stands for Cancel; of several names only the first is used.
        return names.isEmpty() ? QString() : names.first();
    } catch (...) {
        const QString failed =
            save ? ToDoTransferTexts::tr("Error saving %1 :") : ToDoTransferTexts::tr("Error loading %1 :");
        ShowError(failed.arg(setup.FileName) + Zandrel::CurrentExceptionMessage());
        // To the caller this looks like Cancel, so it stops without a second message.
        return QString();
    }
}

void TToDoTransferCommands::Load()
{
    T7650Calendar *list = context_.ShownToDos();
    if (!list)
        return;
    const QString name = AskFileName(false);
    if (name.isEmpty())
        return;
    {
        TToDoBusyPhase busy(context_.Shell(), false);
        QString error;
        bool merged = false;
        try {
            merged = list->MergeFromFile(name, TCalendarSet{2}, &error);
        } catch (...) {
            // An exception leaves the flag false, so it ends in the same message as a merge that
            // reports failure.
            error = Zandrel::CurrentExceptionMessage();
        }
        if (!merged)
            ShowError(ToDoTransferTexts::tr("Error loading %1 :").arg(name) + error);
        // Refilled in either case, because a failed merge may have added some to-dos first.
        context_.RefreshGrid();
    }
    context_.UpdateCommands();
    context_.RepaintToDoNode(context_.ShownPhone());
}

void TToDoTransferCommands::Save()
{
    T7650Calendar *list = context_.ShownToDos();
    if (!list)
        return;
    const QString name = AskFileName(true);
    if (name.isEmpty())
        return;
    {
        TToDoBusyPhase busy(context_.Shell(), false);
        QString error;
        bool saved = false;
        try {
            saved = list->SaveToFile(name, TCalendarSet{2}, &error);
        } catch (...) {
            error = Zandrel::CurrentExceptionMessage();
        }
        // The count uses the same set as SaveToFile above, so the number shown belongs to the
        // kinds that were saved.
        if (saved)
            ShowInformation(ToDoTransferTexts::tr("%1 tasks were saved").arg(list->CountByTypes(TCalendarSet{2})));
        else
            ShowError(ToDoTransferTexts::tr("Error saving %1 :").arg(name) + error);
    }
    context_.UpdateCommands();
}

// ---- other phones ----

int TToDoTransferCommands::CopyEntriesToPhone(IPhone *target)
{
    // A null target, or a phone without a to-do list, gives 0 and copies nothing.
    TCalendarPhoneService *targetList = target ? PhoneToDo(*target) : nullptr;
    if (!targetList)
        return 0;
    int count = 0;
    for (int row : context_.SelectedRowIndexes()) {
        T7650CalendarToDo *entry = context_.GridRows().EntryAt(row);
        // A to-do marked as deleted is left out, so the count can be lower than the number of
        // selected rows.
        if (!entry || entry->Deleted)
            continue;
        // The copy is made for the other phone's list and filled from the entry's text form; the
        // entry in this list is not touched or shared.
        auto copy = std::make_unique<T7650CalendarToDo>(targetList);
        copy->LoadFromString(entry->SaveToString());
        // This phone's identity names nothing, or another entry, there.
        copy->SetID(0);
        copy->SetStrUid(QByteArray());
        targetList->AddEntry(std::move(copy));
        ++count;
    }
    context_.UpdateCommands();
    // The target's tree node is repainted, not the shown phone's, because the target's list is the
    // one that changed.
    context_.RepaintToDoNode(target);
    return count;
}

void TToDoTransferCommands::CopyTo(IPhone *target)
{
    const int count = CopyEntriesToPhone(target);
    // Only exactly 1 takes the singular, so 0 reads "0 entries were copied".
    ShowInformation(count == 1 ? ToDoTransferTexts::tr("One entry was copied")
                               : ToDoTransferTexts::tr("%1 entries were copied").arg(count));
}

void TToDoTransferCommands::MoveTo(IPhone *target)
{
    // Copying must come first: both steps work on the same selection, and deleting may change it
    // and the entries.
    const int count = CopyEntriesToPhone(target);
    list_.DeleteSelected(false);
    ShowInformation(count == 1 ? ToDoTransferTexts::tr("One entry was moved")
                               : ToDoTransferTexts::tr("%1 entries were moved").arg(count));
}
