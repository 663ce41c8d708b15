/*
 * Carries out one Outlook import or export as a single blocking command. Each command checks what
 * it needs, marks the shell busy, opens the wait window, calls the calendar service and tells the
 * outcome in one box. While the service works it calls back through lambdas, and these lead to
 * ShowStep, which draws the progress, lets waiting events run and turns a pressed stop into a
 * question. The wait window is the shared WaitForm2, hidden before an outcome box opens. Finish
 * comes last and undoes the busy state.
 */
#include "windows/todo/ToDoDesktopExchange.h"

#include "contacts/exchange/ImportOptions.h"
#include "platform/Exception.h"
#include "services/calendar/exchange/DesktopCalendarExchange.h"
#include "services/calendar/phone/n7650agn.h"
#include "shell/ShellHost.h"
#include "shell/controls/Wait2.h"
#include "windows/todo/ToDoContext.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QWidget>

#include <algorithm>

namespace {

// QT_TRANSLATE_NOOP only marks a text for the language files; the lookup happens here, at run
// time. The context must match the one in the markers, or the English text comes back
// untranslated.
QString ToDoExchangeTr(const char *text)
{
    return QCoreApplication::translate("TToDoListForm", text);
}

// Put into "Can't load %1" as an argument, so translators never see the product name.
QString ToDoOutlookName()
{
    return QStringLiteral("Microsoft Outlook");
}

} // namespace

// Both hooks start with the real functions and may be replaced before a command runs. An emptied
// hook is allowed: without OutlookVersion the version counts as 0 and the commands return at once,
// without ProcessMessages a step just skips the event run.
TToDoDesktopExchange::TToDoDesktopExchange(IToDoContext &context) : context_(context)
{
    OutlookVersion = [] { return GetOutlookVersion(); };
    ProcessMessages = [] { QCoreApplication::processEvents(); };
}

int TToDoDesktopExchange::Box(int icon, const QString &text) const
{
    return context_.Shell().ShowMessageBox(icon, text, int(QMessageBox::Ok));
}

// Keeps the text even when no window can be made, since ImportProgress and ExportProgress put it
// above their counter line.
void TToDoDesktopExchange::StartWait(const QString &text)
{
    waitText_ = text;
    if (!WaitForm2 && !CreateWaitForm())
        return;
    // A first guess at the range: the service's own total replaces it in ShowStep as soon as the
    // two differ.
    WaitForm2->SetFullRange(0, context_.GridRows().RowCount());
    WaitForm2->OperationText = text;
    WaitForm2->SetFullText(text);
    WaitForm2->SetFullPosition(0);
    ShowWaitFormEx(false, false);
}

// Counterpart of BeginBusy and of disabling the window. Both commands come here after their catch
// block too, so a failed exchange also gives the window back. The early returns lie before
// BeginBusy and need no Finish.
void TToDoDesktopExchange::Finish()
{
    HideWaitForm();
    if (QWidget *window = context_.DialogParent())
        window->setEnabled(true);
    context_.Shell().EndBusy();
    context_.UpdateCommands();
}

void TToDoDesktopExchange::ShowStep(const QString &text, int maximum, int position, bool &stop)
{
    // Written at every step, so the service never reads a leftover value when ShowStep returns
    // early.
    stop = false;
    if (WaitForm2) {
        WaitForm2->SetFullText(text);
        // The maximum goes first, so that the new position is measured against the current total.
        if (WaitForm2->GetFullMax() != maximum)
            WaitForm2->SetFullMax(maximum);
        WaitForm2->SetFullPosition(position);
    }
    // The exchange holds the thread, so a press of stop can only arrive while events run here.
    // Cancelled is therefore read after this call, not before it.
    if (ProcessMessages)
        ProcessMessages();
    if (!WaitForm2 || !WaitForm2->Cancelled)
        return;
    // Only Yes stops the exchange; any other result of the box counts as No.
    stop = context_.Shell().ShowMessageBox(
               QMessageBox::Question, ToDoExchangeTr(QT_TRANSLATE_NOOP("TToDoListForm", "Do you want to stop the operation?")),
               int(QMessageBox::Yes | QMessageBox::No))
           == QMessageBox::Yes;
    // Answered No: the exchange goes on until the next press of stop.
    if (!stop && WaitForm2)
        WaitForm2->Cancelled = false;
}

void TToDoDesktopExchange::ImportProgress(int maximum, int position, int added, bool &stop)
{
    // Clamped before the total is worked out from it. A total of -1 means unknown and becomes one
    // more than the position: position 4 shows "4 from 5", and -1 with -1 shows "0 from 1".
    position = std::max(position, 0);
    if (maximum == -1)
        maximum = position + 1;
    ShowStep(waitText_ + QLatin1Char('\n')
                 + ToDoExchangeTr(QT_TRANSLATE_NOOP("TToDoListForm", "Processing entry %1 from %2. Added: %3"))
                       .arg(position)
                       .arg(maximum)
                       .arg(added),
             maximum, position, stop);
}

// Serves the export's search for tasks to update. It brings its own first line instead of
// waitText_, and passes total and position on as they come.
void TToDoDesktopExchange::OutlookUpdateProgress(int maximum, int position, int updated, bool &stop)
{
    ShowStep(ToDoExchangeTr(QT_TRANSLATE_NOOP("TToDoListForm", "Searching Microsoft Outlook tasks to update...")) + QLatin1Char('\n')
                 + ToDoExchangeTr(QT_TRANSLATE_NOOP("TToDoListForm", "Inspecting task %1 of %2. Updated: %3"))
                       .arg(position)
                       .arg(maximum)
                       .arg(updated),
             maximum, position, stop);
}

void TToDoDesktopExchange::ExportProgress(int maximum, int position, bool &stop)
{
    // Here any negative total becomes 1, unlike the import, which derives it from the position. A
    // position of -1 with a total of -1 reads "0 of 1".
    if (maximum < 0)
        maximum = 1;
    position = std::max(position, 0);
    ShowStep(waitText_ + QLatin1Char('\n')
                 + ToDoExchangeTr(QT_TRANSLATE_NOOP("TToDoListForm", "Exporting entry %1 of %2")).arg(position).arg(maximum),
             maximum, position, stop);
}

void TToDoDesktopExchange::ImportOutlook(quint8 mode)
{
    const int version = OutlookVersion ? OutlookVersion() : 0;
    // The default folder can be imported with any positive version, the selection and the picked
    // folder only from 9 on. With version 8, exCalendarDefault goes on and exCalendarPicked
    // returns without a message.
    if (version <= 0 || (mode != exCalendarDefault && version <= 8))
        return;
    T7650Calendar *toDos = context_.ShownToDos();
    // A picked folder needs a shown phone besides the list; the other two modes need only the
    // list.
    if (!toDos || (mode == exCalendarPicked && !context_.ShownPhone()))
        return;
    const char *text = mode == exCalendarSelection
                           ? QT_TRANSLATE_NOOP("TToDoListForm", "Importing selected entries from Microsoft Outlook...")
                       : mode == exCalendarDefault
                           ? QT_TRANSLATE_NOOP("TToDoListForm", "Importing default tasks folder from Microsoft Outlook...")
                           : QT_TRANSLATE_NOOP("TToDoListForm", "Importing custom tasks folder from Microsoft Outlook...");
    context_.Shell().BeginBusy(true);
    // ShowStep runs waiting events in the middle of the exchange. Were the window enabled, the
    // user could start another command or edit the list while the service is filling it.
    if (QWidget *window = context_.DialogParent())
        window->setEnabled(false);
    StartWait(ToDoExchangeTr(text));
    try {
        QStringList passedOver;
        // The result is either one of the two exNo... codes or the number of entries imported, so
        // the codes must be tested before it is shown as a count. Lines about tasks that did not
        // come in gather in passedOver and turn the box into a warning.
        const qint32 result = ::ImportOutlookTasks(
            *toDos, mode,
            [this](qint32 total, qint32 index, qint32 done, bool &stop) { ImportProgress(total, index, done, stop); },
            [&passedOver](const QString &line) { passedOver << line; });
        if (result == exNoCalendarFolder) {
            HideWaitForm();
            Box(QMessageBox::Critical,
                ToDoExchangeTr(QT_TRANSLATE_NOOP("TToDoListForm", "Import error: Tasks folder has not been selected")));
        } else if (result == exNoCalendarStore) {
            HideWaitForm();
            Box(QMessageBox::Critical, ToDoExchangeTr(QT_TRANSLATE_NOOP("TToDoListForm", "Can't load %1")).arg(ToDoOutlookName()));
        } else {
            // The rows are read anew before the box opens, so the imported tasks are already
            // listed behind it.
            context_.RefreshGrid();
            HideWaitForm();
            const QString imported =
                ToDoExchangeTr(QT_TRANSLATE_NOOP("TToDoListForm", "%1 entries were imported successfully")).arg(result);
            if (passedOver.isEmpty())
                Box(QMessageBox::Information, imported);
            else
                Box(QMessageBox::Warning,
                    imported + QStringLiteral("\n\n")
                        + ToDoExchangeTr(QT_TRANSLATE_NOOP("TToDoListForm", "Not every task of the desktop came in:"))
                        + QStringLiteral("\n") + PassedOverFilesText(passedOver));
        }
    } catch (...) {
        // Nothing thrown by the service leaves this function, otherwise Finish would be skipped
        // and the window would stay disabled.
        HideWaitForm();
        Box(QMessageBox::Critical,
            ToDoExchangeTr(QT_TRANSLATE_NOOP("TToDoListForm", "Error importing entries: ")) + Zandrel::CurrentExceptionMessage());
    }
    Finish();
}

void TToDoDesktopExchange::ExportOutlook(int tag)
{
    const int version = OutlookVersion ? OutlookVersion() : 0;
    T7650Calendar *toDos = context_.ShownToDos();
    const TTasksGridModel &rows = context_.GridRows();
    // Any positive version will do for each export, in contrast to the import. An empty grid ends
    // the command before any window opens.
    if (version <= 0 || !toDos || rows.RowCount() == 0)
        return;
    QList<T7650CalendarBasicEntry *> list;
    if (tag == tdxSelectedRows) {
        // Sorted so that the tasks go out from top to bottom: rows 7, 2 and 5 are taken as 2, 5,
        // 7. A row without an entry is passed over, here and in the loop over all rows.
        QList<int> selected = context_.SelectedRowIndexes();
        std::sort(selected.begin(), selected.end());
        for (int row : selected)
            if (T7650CalendarToDo *entry = rows.EntryAt(row))
                list << entry;
    } else {
        for (int row = 0; row < rows.RowCount(); ++row)
            if (T7650CalendarToDo *entry = rows.EntryAt(row))
                list << entry;
    }
    // The tag decides two things: which rows go out, above, and which folder receives them, here.
    // Selected rows and tdxPickedFolder both end in exCalendarPicked.
    const quint8 mode = tag == tdxDefaultFolder ? exCalendarDefault : exCalendarPicked;
    context_.Shell().BeginBusy(true);
    // Only the default folder's export disables the window; Finish enables it in either case.
    if (tag == tdxDefaultFolder)
        if (QWidget *window = context_.DialogParent())
            window->setEnabled(false);
    StartWait(ToDoExchangeTr(mode == exCalendarDefault
                             ? QT_TRANSLATE_NOOP("TToDoListForm", "Exporting tasks to Microsoft Outlook (default folder)...")
                             : QT_TRANSLATE_NOOP("TToDoListForm", "Exporting tasks to Microsoft Outlook (custom folder)...")));
    try {
        QStringList told;
        // Two progress callbacks, one for writing entries and one for the search for existing
        // tasks. The first drops the service's third number, as its text has no place for it. The
        // result is read as in the import: a code or a count.
        const qint32 result = ::ExportOutlookTasks(
            *toDos, list, mode,
            [this](qint32 total, qint32 index, qint32, bool &stop) { ExportProgress(total, index, stop); },
            [this](qint32 total, qint32 index, qint32 done, bool &stop) {
                OutlookUpdateProgress(total, index, done, stop);
            },
            [&told](const QString &line) { told << line; });
        if (result == exNoCalendarFolder) {
            HideWaitForm();
            Box(QMessageBox::Critical,
                ToDoExchangeTr(QT_TRANSLATE_NOOP("TToDoListForm", "Export error: folder has not been selected")));
        } else if (result == exNoCalendarStore) {
            HideWaitForm();
            Box(QMessageBox::Critical, ToDoExchangeTr(QT_TRANSLATE_NOOP("TToDoListForm", "Can't load %1")).arg(ToDoOutlookName()));
        } else {
            HideWaitForm();
            const QString exported =
                ToDoExchangeTr(QT_TRANSLATE_NOOP("TToDoListForm", "%1 entries were exported successfully")).arg(result);
            // Items left as they were and files passed over are told with
            // the count, never behind it.
            if (told.isEmpty())
                Box(QMessageBox::Information, exported);
            else
                Box(QMessageBox::Warning, exported + QStringLiteral("\n\n")
                                              + ToDoExchangeTr(QT_TRANSLATE_NOOP("TToDoListForm", "Not written:"))
                                              + QStringLiteral("\n") + PassedOverFilesText(told));
        }
    } catch (...) {
        HideWaitForm();
        Box(QMessageBox::Critical,
            ToDoExchangeTr(QT_TRANSLATE_NOOP("TToDoListForm", "Error exporting entries: ")) + Zandrel::CurrentExceptionMessage());
    }
    Finish();
}

// Each command gets an object of its own that lives until the call returns, so hooks and waitText_
// start fresh every time.
void ToDoImportOutlook(IToDoContext &context, quint8 mode)
{
    TToDoDesktopExchange(context).ImportOutlook(mode);
}

void ToDoExportOutlook(IToDoContext &context, int tag)
{
    TToDoDesktopExchange(context).ExportOutlook(tag);
}
