// The exports of the desktop calendar exchange: entries (and to-dos) go out
// into the items of the calendar and task folders that are theirs, found by
// identity (DesktopCalendarMerge.h) and written only where the rule lets them
// (DesktopCalendarCopies.h), and the entries left become new items. The
// calendar's export and the to-do list's run the same two passes.
//
// Failures: no store or no folder ends the export before it starts (a
// result below 0), as does a cancel while items are matched; a cancel while
// new items are made keeps those made. An item left as it is, a twin, a
// failed save and files that could not reach the disk are told through
// `errorText`; a new item that could not be written is not counted.

#include "services/calendar/exchange/DesktopCalendarExchange.h"

#include "link/core/Guarded.h"
#include "link/core/TraceLog.h"
#include "platform/DesktopCalendar.h"
#include "platform/FileBatch.h"
#include "services/calendar/exchange/DesktopCalendarCopies.h"
#include "services/calendar/exchange/DesktopCalendarFields.h"
#include "services/calendar/exchange/DesktopCalendarMerge.h"
#include "services/calendar/exchange/DesktopCalendarFolders.h"

#include <QCoreApplication>

#include <vector>

namespace {

// finish is called once however the export ends.
class TFinishOnExit
{
public:
    TFinishOnExit(TSymbianCalendar &calendar, const TDesktopCalendarEvent &finish)
        : Calendar(calendar), Finish(finish)
    {
    }
    ~TFinishOnExit()
    {
        if (Finish)
            Finish(&Calendar);
    }
    TFinishOnExit(const TFinishOnExit &) = delete;
    TFinishOnExit &operator=(const TFinishOnExit &) = delete;

private:
    TSymbianCalendar &Calendar;
    const TDesktopCalendarEvent &Finish;
};

// The files an export writes reach the disk together when it ends, on
// every way out; a failure then is told as a failed save is.
class TExportFiles
{
public:
    explicit TExportFiles(const TDesktopCalendarErrorText &errorText = {}) : errorText_(errorText) {}
    ~TExportFiles()
    {
        QString why;
        if (batch_.Commit(&why))
            return;
        const QString text
            = QCoreApplication::translate("TCalendarEvents", "The calendar files could not be written: %1").arg(why);
        CallLogger.Log(text);
        Guarded("CalendarOutlook.Report", [&] { ReportLine(errorText_, text); });
    }
    TExportFiles(const TExportFiles &) = delete;
    TExportFiles &operator=(const TExportFiles &) = delete;

private:
    const TDesktopCalendarErrorText errorText_;
    Zandrel::TFileBatch batch_;
};

// The user hears of an entry an export left alone for its twins.
void ReportTwin(T7650CalendarBasicEntry &entry, const TDesktopCalendarErrorText &errorText)
{
    const QString name = EntryName(entry);
    const QString line = QCoreApplication::translate("TCalendarEvents",
                                                     "%1 was not exported: more than one item or entry of that "
                                                     "subject and time could be its own, and none was chosen")
                             .arg(name);
    TellLine(QStringLiteral("Calendar export"), line, errorText);
}

// The user hears of a moved occurrence an export did not make again.
void ReportOrphan(T7650CalendarBasicEntry &entry, const TDesktopCalendarErrorText &errorText)
{
    const QString line
        = QCoreApplication::translate("TCalendarEvents",
                                      "\"%1\" (%2) was not exported: it is a moved occurrence of a repeating item "
                                      "that is no longer in the calendar folder")
              .arg(entry.GetText(), DecodeDateTime(ItemStartOf(entry)).toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    TellLine(QStringLiteral("Calendar export"), line, errorText);
}

// The user hears of an entry whose item is gone while another item may be
// it saved anew.
void ReportLookAlike(T7650CalendarBasicEntry &entry, const TDesktopCalendarErrorText &errorText)
{
    const QString line =
        QCoreApplication::translate("TCalendarEvents",
                                    "%1 was not exported: its item is no longer in the desktop calendar, and "
                                    "another item there starts when it does; that may be its item saved anew "
                                    "under another name. To keep one, delete the other and exchange again.")
            .arg(EntryName(entry));
    TellLine(QStringLiteral("Calendar export"), line, errorText);
}

// The folders an export writes into: appointments into the calendar one,
// to-dos into the task one (either may be missing), and whether they are
// the defaults (a new item in a picked one is moved there).
struct TExportFolders
{
    IDesktopCalendarFolder *Calendar = nullptr;
    IDesktopCalendarFolder *Tasks = nullptr;
    bool UseDefault = false;
};

// An entry meets the item it was paired with: the item is written where
// the rule lets the entry win, and the two then agree. True when written.
bool WriteIntoItsItem(TSymbianCalendar &calendar, T7650CalendarBasicEntry &entry, IDesktopCalendarItem &item,
                      IDesktopCalendarFolder *folder, bool task, bool useDefault,
                      const TDesktopCalendarErrorText &errorText)
{
    if (LeftAsItIs(item, errorText) || !EntryWins(calendar, entry, item, errorText))
        return false;
    const bool written = task ? FillOutlookTask(calendar, item, folder, false, useDefault, &entry)
                              : FillOutlookAppointment(calendar, item, folder, false, useDefault, &entry, errorText);
    if (written)
        RecordExchange(calendar, entry, item);
    return written;
}

// An entry no item took becomes a new item in the folder of its `kind`
// (none where that folder is missing, or the store makes no item); false
// only when the new item could not be written.
bool WriteNewItem(TSymbianCalendar &calendar, IDesktopCalendarStore &store, const TExportFolders &folders,
                  T7650CalendarBasicEntry &entry, int kind, const TDesktopCalendarErrorText &errorText)
{
    bool written = true;
    std::unique_ptr<IDesktopCalendarItem> item;
    if (kind < 6 && folders.Calendar) {
        if ((item = store.CreateItem(dtAppointmentItem)))
            written = FillOutlookAppointment(calendar, *item, folders.Calendar, true, folders.UseDefault, &entry,
                                             errorText);
    } else if (kind == 6 && folders.Tasks) {
        if ((item = store.CreateItem(dtTaskItem)))
            written = FillOutlookTask(calendar, *item, folders.Tasks, true, folders.UseDefault, &entry);
    }
    if (item && written) {
        BindToItem(calendar, entry, *item);
        RecordExchange(calendar, entry, *item);
    }
    return written;
}

// The two passes of an export over `list` (a slot set to null has left
// it): every item of the folders meets the entry paired with it, which
// leaves the list; then the entries left become new items, but for twins
// and moved occurrences whose series is gone, which are told.
// exNoCalendarFolder when cancelled while matching, else the number of
// items written (a cancel while creating keeps those made). `inStep` (when
// given) counts the entries whose items held them already, nobody having
// changed either since.
qint32 ExportList(TSymbianCalendar &calendar, IDesktopCalendarStore &store, const TExportFolders &folders,
                  std::vector<T7650CalendarBasicEntry *> &list, const TDesktopCalendarProgress &creating,
                  const TDesktopCalendarProgress &matching, const TDesktopCalendarErrorText &errorText,
                  int *inStep = nullptr)
{
    const TPairing appointments = PairItems(calendar, folders.Calendar, list, false);
    const TPairing tasks = PairItems(calendar, folders.Tasks, list, true);
    const auto takeOut = [&list](size_t at) {
        T7650CalendarBasicEntry *entry = list[at];
        list[at] = nullptr;
        return entry;
    };

    const int total = ItemCountOf(folders.Calendar) + ItemCountOf(folders.Tasks);
    int index = 1;
    int exported = 0;
    int handled = 0;
    bool cancel = false;
    const auto matchFolder = [&](IDesktopCalendarFolder *folder, const TPairing &pairing, bool task) {
        const int count = ItemCountOf(folder);
        for (int k = 1; k <= count && !cancel; ++k) {
            if (matching)
                matching(total, index, exported, cancel);
            if (cancel)
                break;
            IDesktopCalendarItem *item = folder->Item(k);
            const auto found = pairing.EntryOfItem.constFind(k);
            if (T7650CalendarBasicEntry *entry =
                    item && found != pairing.EntryOfItem.cend() ? takeOut(*found) : nullptr) {
                ++handled;
                BindToItem(calendar, *entry, *item);
                if (WriteIntoItsItem(calendar, *entry, *item, folder, task, folders.UseDefault, errorText))
                    ++exported;
                else if (inStep && InStepWithItem(calendar, *entry, *item))
                    ++*inStep;
            }
            // The occurrences the series' file moved go back into their own
            // lines of that file.
            const QList<TDesktopOccurrence> moved =
                item && !task ? item->ChangedOccurrences() : QList<TDesktopOccurrence>();
            for (const TDesktopOccurrence &occurrence : moved) {
                const auto at = pairing.EntryOfOccurrence.constFind(occurrence.Item);
                if (at == pairing.EntryOfOccurrence.cend() || !list[*at])
                    continue;
                T7650CalendarBasicEntry *entry = takeOut(*at);
                ++handled;
                if (WriteIntoItsItem(calendar, *entry, *occurrence.Item, folder, false, folders.UseDefault,
                                     errorText))
                    ++exported;
                else if (inStep && InStepWithItem(calendar, *entry, *occurrence.Item))
                    ++*inStep;
            }
            ++index;
        }
    };
    matchFolder(folders.Calendar, appointments, false);
    matchFolder(folders.Tasks, tasks, true);
    if (cancel)
        return exNoCalendarFolder;

    const qint32 length = qint32(list.size());
    for (size_t at = 0; at < list.size(); ++at) {
        T7650CalendarBasicEntry *entry = list[at];
        if (!entry)
            continue;
        ++handled;
        if (creating)
            creating(length, handled, exported, cancel);
        if (cancel)
            break;
        const int kind = entry->GetEntryKind();
        if ((kind < 6 ? appointments : tasks).Twins.contains(at)) {
            ReportTwin(*entry, errorText);
            continue;
        }
        if ((kind < 6 ? appointments : tasks).Orphans.contains(at)) {
            ReportOrphan(*entry, errorText);
            continue;
        }
        if ((kind < 6 ? appointments : tasks).LookAlikes.contains(at)) {
            ReportLookAlike(*entry, errorText);
            continue;
        }
        // A new item that could not be written is no exported item.
        if (WriteNewItem(calendar, store, folders, *entry, kind, errorText))
            ++exported;
    }
    return exported;
}

} // namespace

// ---- export of entries

qint32 ExportOutlookCalendar(TSymbianCalendar &calendar, IDesktopCalendarStore *store,
                             const QList<T7650CalendarBasicEntry *> &entries, quint8 mode,
                             const TDesktopCalendarEvent &start, const TDesktopCalendarProgress &creating,
                             const TDesktopCalendarProgress &matching, const TDesktopCalendarEvent &finish,
                             bool withTasks, const TDesktopCalendarErrorText &errorText)
{
    if (!store)
        return exNoCalendarStore;
    TExportFolders folders;
    folders.UseDefault = mode == exCalendarDefault;
    if (mode == exCalendarDefault) {
        OpenOutlookCalendarFolder(store, true, folders.Calendar);
        if (withTasks)
            OpenOutlookTaskFolder(store, true, folders.Tasks);
    } else if (mode == exCalendarPicked) {
        if (withTasks)
            PickOutlookCalendarOrTaskFolder(store, folders.Calendar, folders.Tasks);
        else
            OpenOutlookCalendarFolder(store, false, folders.Calendar);
    }
    if (!folders.Calendar && !folders.Tasks)
        return exNoCalendarFolder;

    // An entry whose item sits in a file passed over goes to a new file
    // beside it: the user hears of that file.
    ReportSkippedFiles(folders.Calendar, errorText, QStringLiteral("Calendar export"));
    if (folders.Tasks != folders.Calendar)
        ReportSkippedFiles(folders.Tasks, errorText, QStringLiteral("Calendar export"));
    if (start)
        start(&calendar);
    const TFinishOnExit finishOnExit(calendar, finish);
    const TExportFiles files(errorText);

    std::vector<T7650CalendarBasicEntry *> list;
    const auto take = [&list, withTasks](T7650CalendarBasicEntry *entry) {
        if (entry && (withTasks || entry->GetEntryKind() < 6))
            list.push_back(entry);
    };
    if (!entries.isEmpty()) {
        for (T7650CalendarBasicEntry *entry : entries)
            take(entry);
    } else {
        for (int i = 0; i < calendar.GetCount(); ++i)
            if (T7650CalendarBasicEntry *entry = calendar.GetEntry(i); entry && !entry->Deleted)
                take(entry);
    }
    if (list.empty())
        return exNoCalendarFolder;
    return ExportList(calendar, *store, folders, list, creating, matching, errorText);
}

qint32 ExportOutlookCalendar(TSymbianCalendar &calendar, const QList<T7650CalendarBasicEntry *> &entries, quint8 mode,
                             const TDesktopCalendarEvent &start, const TDesktopCalendarProgress &creating,
                             const TDesktopCalendarProgress &matching, const TDesktopCalendarEvent &finish,
                             bool withTasks, const TDesktopCalendarErrorText &errorText)
{
    const std::unique_ptr<IDesktopCalendarStore> store = OpenSafeCalendarStore();
    return ExportOutlookCalendar(calendar, store.get(), entries, mode, start, creating, matching, finish, withTasks,
                                 errorText);
}

qint32 ExportOutlookCalendarDefault(TSymbianCalendar &calendar, const QList<T7650CalendarBasicEntry *> &entries,
                                    bool withTasks, const TDesktopCalendarEvent &start,
                                    const TDesktopCalendarProgress &creating, const TDesktopCalendarProgress &matching,
                                    const TDesktopCalendarEvent &finish, const TDesktopCalendarErrorText &errorText)
{
    return ExportOutlookCalendar(calendar, entries, exCalendarDefault, start, creating, matching, finish, withTasks,
                                 errorText);
}

qint32 ExportOutlookCalendarToFolder(TSymbianCalendar &calendar, const QList<T7650CalendarBasicEntry *> &entries,
                                     bool withTasks, const TDesktopCalendarEvent &start,
                                     const TDesktopCalendarProgress &creating, const TDesktopCalendarProgress &matching,
                                     const TDesktopCalendarEvent &finish, const TDesktopCalendarErrorText &errorText)
{
    return ExportOutlookCalendar(calendar, entries, exCalendarPicked, start, creating, matching, finish, withTasks,
                                 errorText);
}

// ---- export of to-dos

qint32 ExportOutlookTasks(TSymbianCalendar &calendar, IDesktopCalendarStore *store,
                          QList<T7650CalendarBasicEntry *> &list, quint8 mode, const TDesktopCalendarProgress &creating,
                          const TDesktopCalendarProgress &matching, const TDesktopCalendarErrorText &errorText)
{
    if (!store)
        return exNoCalendarStore;
    TExportFolders folders;
    folders.UseDefault = mode == exCalendarDefault;
    if ((mode != exCalendarDefault && mode != exCalendarPicked)
        || !OpenOutlookTaskFolder(store, folders.UseDefault, folders.Tasks))
        return exNoCalendarFolder;
    ReportSkippedFiles(folders.Tasks, errorText, QStringLiteral("Task export"));
    const TExportFiles files(errorText);

    std::vector<T7650CalendarBasicEntry *> slots(list.begin(), list.end());
    // The to-do list's count is of the tasks the folder holds as the list
    // does once the export is done: those written and those already there
    // as they are here, which an export that found nothing to write would
    // otherwise call none.
    int inStep = 0;
    qint32 exported = ExportList(calendar, *store, folders, slots, creating, matching, errorText, &inStep);
    if (exported >= 0)
        exported += inStep;
    // The list keeps what no item of the folder took: the new tasks and the
    // twins left unwritten.
    list.clear();
    for (T7650CalendarBasicEntry *entry : slots)
        if (entry)
            list.append(entry);
    return exported;
}

qint32 ExportOutlookTasks(TSymbianCalendar &calendar, QList<T7650CalendarBasicEntry *> &list, quint8 mode,
                          const TDesktopCalendarProgress &creating, const TDesktopCalendarProgress &matching,
                          const TDesktopCalendarErrorText &errorText)
{
    const std::unique_ptr<IDesktopCalendarStore> store = OpenSafeCalendarStore();
    return ExportOutlookTasks(calendar, store.get(), list, mode, creating, matching, errorText);
}

qint32 ExportOutlookTasksDefault(TSymbianCalendar &calendar, QList<T7650CalendarBasicEntry *> &list,
                                 const TDesktopCalendarProgress &creating, const TDesktopCalendarProgress &matching)
{
    return ExportOutlookTasks(calendar, list, exCalendarDefault, creating, matching);
}

qint32 ExportOutlookTasksToFolder(TSymbianCalendar &calendar, QList<T7650CalendarBasicEntry *> &list,
                                  const TDesktopCalendarProgress &creating, const TDesktopCalendarProgress &matching)
{
    return ExportOutlookTasks(calendar, list, exCalendarPicked, creating, matching);
}
