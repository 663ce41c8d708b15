// The imports of the desktop calendar exchange: the appointments (and
// tasks) of a folder or selection come into the calendar container, and
// the tasks of the to-do list's import into its to-dos, one item after the
// other with progress; each item meets the entry bound to it by the rule
// (DesktopCalendarCopies.h).
//
// Failures: no store or no folder ends the import before it starts (a
// result below 0); an item that cannot be read is passed over (the to-do
// list's import ends there), one not taken over whole is told through
// `report`; a cancel ends the import after the item in hand.

#include "services/calendar/exchange/DesktopCalendarExchange.h"

#include "platform/DesktopCalendar.h"
#include "services/calendar/exchange/DesktopCalendarCopies.h"
#include "services/calendar/exchange/DesktopCalendarFields.h"
#include "services/calendar/exchange/DesktopCalendarMerge.h"
#include "services/calendar/model/CalendarKeyIndex.h"
#include "services/calendar/exchange/DesktopCalendarFolders.h"

#include <QCoreApplication>
#include <QSet>

namespace {

// The duplicate search indexed for one import, so that thousands of items
// stay linear; the change reports stay on, as the windows follow an import
// entry by entry.
class TIndexedImport
{
public:
    explicit TIndexedImport(TSymbianCalendar &calendar)
        : WasOn(calendar.ControlsEnabled()), Loader(calendar, calendar.MatchPhoneIds)
    {
        if (WasOn)
            calendar.EnableControls();
    }

private:
    const bool WasOn;
    TCalendarFileLoader Loader;
};

// The desktop folders an import opens read their files while its progress
// shows, and a cancel there ends the reading (a folder of thousands of files
// takes a while).
class TFolderReadProgress
{
public:
    TFolderReadProgress(IDesktopCalendarStore &store, const TDesktopCalendarProgress &progress) : Store(store)
    {
        if (progress)
            Store.SetReadProgress([&progress](int done, int total) {
                bool cancel = false;
                progress(total, done, 0, cancel);
                return !cancel;
            });
    }
    ~TFolderReadProgress() { Store.SetReadProgress({}); }
    TFolderReadProgress(const TFolderReadProgress &) = delete;
    TFolderReadProgress &operator=(const TFolderReadProgress &) = delete;

private:
    IDesktopCalendarStore &Store;
};

// The folders an import reads: the default ones, the one picked (by its
// kind, with tasks) or the selection (whose first item's kind decides,
// with tasks). False when there is none to read.
bool OpenImportSources(IDesktopCalendarStore *store, quint8 mode, bool withTasks,
                       IDesktopCalendarFolder *&calendarSource, IDesktopCalendarFolder *&taskSource)
{
    bool firstStep = false;
    bool taskStep = false;
    switch (mode) {
    case exCalendarDefault:
        firstStep = OpenOutlookCalendarFolder(store, true, calendarSource);
        if (withTasks)
            taskStep = OpenOutlookTaskFolder(store, true, taskSource);
        break;
    case exCalendarPicked:
        firstStep = withTasks ? PickOutlookCalendarOrTaskFolder(store, calendarSource, taskSource)
                              : OpenOutlookCalendarFolder(store, false, calendarSource);
        break;
    case exCalendarSelection: {
        IDesktopCalendarFolder *selection = nullptr;
        firstStep = GetOutlookExplorerSelection(store, selection);
        if (firstStep && !withTasks) {
            calendarSource = selection;
        } else if (firstStep && selection->Count() > 0) {
            // The first item's kind decides for the whole selection.
            const QString messageClass = selection->Item(1)->MessageClass();
            if (IsMessageClass(messageClass, "IPM.TASK"))
                taskSource = selection;
            else if (IsMessageClass(messageClass, "IPM.APPOINTMENT"))
                calendarSource = selection;
        }
        break;
    }
    default:
        return false;
    }
    return !withTasks ? firstStep : (firstStep || taskStep);
}

// The entries an import added anew, each with the item it came from.
struct TNewcomer
{
    T7650CalendarBasicEntry *Entry;
    IDesktopCalendarItem *Item;
};
using TNewcomers = std::vector<TNewcomer>;

// The item into its entry by the rule; an entry added anew joins
// `newcomers`.
T7650CalendarBasicEntry *TakeIn(TSymbianCalendar &calendar, std::unique_ptr<T7650CalendarBasicEntry> entry,
                                TEntriesByUid &byUid, IDesktopCalendarItem *item,
                                const TDesktopCalendarErrorText &report, TNewcomers &newcomers)
{
    const int before = calendar.GetCount();
    T7650CalendarBasicEntry *into = AddOrMerge(calendar, std::move(entry), byUid, item, report);
    if (into && calendar.GetCount() > before)
        newcomers.push_back({into, item});
    return into;
}

// The UIDs of the folder's items.
QSet<QString> UidsOf(IDesktopCalendarFolder &source)
{
    QSet<QString> held;
    for (int i = 1; i <= source.Count(); ++i)
        if (IDesktopCalendarItem *item = source.Item(i))
            held.insert(item->Uid());
    return held;
}

// After a whole read of the default folder of its kind: the items deleted
// here whose item the desktop deleted too are done with. (A picked folder
// holds only some of the user's items.)
void ForgetGoneTombstones(TSymbianCalendar &calendar, IDesktopCalendarFolder *source, bool tasks)
{
    if (!source || !source->Problems().isEmpty())
        return;
    const int before = calendar.DesktopTombstones.Count();
    calendar.DesktopTombstones.ForgetAllBut(UidsOf(*source), tasks);
    if (calendar.DesktopTombstones.Count() != before)
        calendar.SetLoadedFromDisk(false);
}

// An item that came in as a new entry while the item of another entry,
// which starts (or is due) when it does, is no longer in the folder: another
// program may have saved that item anew under a new UID and name. Nothing
// proves it, so both entries stay, and the user is told which one to delete
// if they are one. Only a folder read whole knows which items are gone.
void TellLookAlikes(TSymbianCalendar &calendar, IDesktopCalendarFolder *source, bool tasks, const TNewcomers &newcomers,
                    const TDesktopCalendarErrorText &report)
{
    if (!source || !source->Problems().isEmpty() || newcomers.empty())
        return;
    const QSet<QString> held = UidsOf(*source);
    QSet<const T7650CalendarBasicEntry *> added;
    for (const TNewcomer &newcomer : newcomers)
        added.insert(newcomer.Entry);
    QHash<QString, T7650CalendarBasicEntry *> gone;
    for (int i = 0; i < calendar.GetCount(); ++i) {
        T7650CalendarBasicEntry *entry = calendar.GetEntry(i);
        if (entry->Deleted || added.contains(entry) || (entry->GetEntryKind() == 6) != tasks
            || entry->DesktopUid.isEmpty() || IsOccurrenceUid(entry->DesktopUid) || held.contains(entry->DesktopUid))
            continue;
        if (const QString when = WhenKey(*entry, tasks); !when.isEmpty())
            gone.insert(when, entry);
    }
    for (const TNewcomer &newcomer : newcomers) {
        if ((newcomer.Entry->GetEntryKind() == 6) != tasks)
            continue;
        T7650CalendarBasicEntry *old = gone.value(WhenKey(*newcomer.Entry, tasks));
        if (!old)
            continue;
        const QString line =
            QCoreApplication::translate("TCalendarEvents",
                                        "%1 came in as a new entry beside %2, whose item is no longer in the "
                                        "desktop calendar. If it is that item saved anew under another name, "
                                        "delete %2 here.")
                .arg(ItemName(*newcomer.Item), EntryName(*old));
        TellLine(QStringLiteral("Calendar import"), line, report);
    }
}

// The folder's item `index` into its entry by the rule, with the
// occurrences its file moved; `added` counts it when it is taken in. An
// item not taken over whole is told; one that cannot be read is passed
// over and not counted.
void ImportItem(TSymbianCalendar &calendar, IDesktopCalendarFolder &source, int index, bool tasks, TEntriesByUid &byUid,
                int &added, const TDesktopCalendarErrorText &report, TNewcomers &newcomers)
{
    try {
        IDesktopCalendarItem *item = source.Item(index);
        if (!item)
            throw EItemUnreadable("The item cannot be read");
        std::unique_ptr<T7650CalendarBasicEntry> entry =
            tasks ? TaskEntry(calendar, *item) : AppointmentEntry(calendar, *item);
        if (entry) {
            entry->DesktopUid = item->Uid();
            TMovedOccurrences moved;
            if (!tasks && entry->GetRepeating())
                moved = MovedOccurrenceEntries(calendar, *item, report);
            if (T7650CalendarBasicEntry *into = TakeIn(calendar, std::move(entry), byUid, item, report, newcomers)) {
                ++added;
                RecordExchange(calendar, *into, *item);
            }
            // Counted with their item: the count is of the items
            // taken in.
            for (auto &[occurrence, occurrenceItem] : moved)
                if (T7650CalendarBasicEntry *into =
                        AddOrMerge(calendar, std::move(occurrence), byUid, occurrenceItem, report))
                    RecordExchange(calendar, *into, *occurrenceItem);
        }
    } catch (const EItemNotWhole &notWhole) {
        const QString line = QString::fromStdString(notWhole.what());
        TellLine(QStringLiteral("Calendar import"), line, report);
    } catch (const std::exception &) {
        // the item is passed over and not counted
    }
}

} // namespace

// ---- import of appointments and tasks

qint32 ImportOutlookCalendar(TSymbianCalendar &calendar, IDesktopCalendarStore *store, quint8 mode, bool withTasks,
                             const TDesktopCalendarEvent &start, const TDesktopCalendarProgress &progress,
                             const TDesktopCalendarEvent &finish, const TDesktopCalendarErrorText &report)
{
    if (!store)
        return exNoCalendarStore;
    // Whichever way the import is reached, an item equal to an entry of the
    // phone is that entry: the copy carries no phone identity.
    const TMatchPhoneIdsOff off(calendar);
    const TFolderReadProgress reading(*store, progress);
    IDesktopCalendarFolder *calendarSource = nullptr;
    IDesktopCalendarFolder *taskSource = nullptr;
    if (!OpenImportSources(store, mode, withTasks, calendarSource, taskSource))
        return exNoCalendarFolder;
    ReportSkippedFiles(calendarSource, report);
    if (taskSource != calendarSource)
        ReportSkippedFiles(taskSource, report);

    if (start)
        start(&calendar);
    const TIndexedImport indexed(calendar);
    TEntriesByUid byUid = EntriesByUid(calendar);
    const int count1 = ItemCountOf(calendarSource);
    const int count2 = ItemCountOf(taskSource);
    const int total = count1 + count2;
    int added = 0;
    bool cancel = false;
    // A selection is no folder: what it leaves out is not gone.
    const bool whole = mode != exCalendarSelection;
    const auto pass = [&](IDesktopCalendarFolder *source, int count, bool tasks) {
        TNewcomers newcomers;
        for (int i = 1; i <= count && !cancel; ++i) {
            if (progress)
                progress(total, added + 1, added, cancel);
            ImportItem(calendar, *source, i, tasks, byUid, added, report, newcomers);
        }
        if (whole && !cancel)
            TellLookAlikes(calendar, source, tasks, newcomers, report);
        if (mode == exCalendarDefault && !cancel)
            ForgetGoneTombstones(calendar, source, tasks);
    };
    pass(calendarSource, count1, false);
    if (!cancel)
        pass(taskSource, count2, true);
    if (finish)
        finish(&calendar);
    if (added > 0)
        calendar.SetLoadedFromDisk(false);
    return added;
}

qint32 ImportOutlookCalendar(TSymbianCalendar &calendar, quint8 mode, bool withTasks,
                             const TDesktopCalendarEvent &start, const TDesktopCalendarProgress &progress,
                             const TDesktopCalendarEvent &finish, const TDesktopCalendarErrorText &report)
{
    const std::unique_ptr<IDesktopCalendarStore> store = OpenSafeCalendarStore();
    return ImportOutlookCalendar(calendar, store.get(), mode, withTasks, start, progress, finish, report);
}

qint32 ImportOutlookCalendarDefault(TSymbianCalendar &calendar, bool withTasks, const TDesktopCalendarEvent &start,
                                    const TDesktopCalendarProgress &progress, const TDesktopCalendarEvent &finish,
                                    const TDesktopCalendarErrorText &report)
{
    return ImportOutlookCalendar(calendar, exCalendarDefault, withTasks, start, progress, finish, report);
}

qint32 ImportOutlookCalendarFromFolder(TSymbianCalendar &calendar, bool withTasks, const TDesktopCalendarEvent &start,
                                       const TDesktopCalendarProgress &progress, const TDesktopCalendarEvent &finish,
                                       const TDesktopCalendarErrorText &report)
{
    return ImportOutlookCalendar(calendar, exCalendarPicked, withTasks, start, progress, finish, report);
}

qint32 ImportOutlookCalendarSelected(TSymbianCalendar &calendar, bool withTasks, const TDesktopCalendarEvent &start,
                                     const TDesktopCalendarProgress &progress, const TDesktopCalendarEvent &finish,
                                     const TDesktopCalendarErrorText &report)
{
    return ImportOutlookCalendar(calendar, exCalendarSelection, withTasks, start, progress, finish, report);
}

// ---- import of tasks

qint32 ImportOutlookTasks(TSymbianCalendar &calendar, IDesktopCalendarStore *store, quint8 mode,
                          const TDesktopCalendarProgress &progress, const TDesktopCalendarErrorText &report)
{
    if (!store)
        return exNoCalendarStore;
    const TFolderReadProgress reading(*store, progress);
    IDesktopCalendarFolder *source = nullptr;
    bool found = false;
    if (mode == exCalendarDefault || mode == exCalendarPicked)
        found = OpenOutlookTaskFolder(store, mode == exCalendarDefault, source);
    else if (mode == exCalendarSelection)
        found = GetOutlookExplorerSelection(store, source);
    if (!found)
        return exNoCalendarFolder;
    ReportSkippedFiles(source, report);

    const TIndexedImport indexed(calendar);
    TEntriesByUid byUid = EntriesByUid(calendar);
    const int count = source->Count();
    int added = 0;
    bool cancel = false;
    TNewcomers newcomers;
    bool whole = mode != exCalendarSelection;
    for (int i = 1; i <= count; ++i) {
        if (progress)
            progress(count, i, added, cancel);
        IDesktopCalendarItem *item = source->Item(i);
        if (!item) {
            whole = false;
            break; // an item that cannot be read ends the import
        }
        if (const QString why = item->UnmappedReason(); !why.isEmpty()) {
            const QString line = NotWholeLine(*item, why);
            TellLine(QStringLiteral("Task import"), line, report);
            if (cancel)
                break;
            continue;
        }
        std::unique_ptr<T7650CalendarBasicEntry> entry = ToDoListEntry(calendar, *item);
        // The task comes into the entry bound to it, as on the whole import.
        entry->DesktopUid = item->Uid();
        // Counted only when taken in: a task left as it is for the user's
        // change here was not imported.
        if (T7650CalendarBasicEntry *into = TakeIn(calendar, std::move(entry), byUid, item, report, newcomers)) {
            RecordExchange(calendar, *into, *item);
            ++added;
        }
        if (cancel) {
            whole = false;
            break;
        }
    }
    if (whole)
        TellLookAlikes(calendar, source, true, newcomers, report);
    if (whole && mode == exCalendarDefault)
        ForgetGoneTombstones(calendar, source, true);
    return added;
}

qint32 ImportOutlookTasks(TSymbianCalendar &calendar, quint8 mode, const TDesktopCalendarProgress &progress,
                          const TDesktopCalendarErrorText &report)
{
    const std::unique_ptr<IDesktopCalendarStore> store = OpenSafeCalendarStore();
    return ImportOutlookTasks(calendar, store.get(), mode, progress, report);
}

qint32 ImportOutlookTasksDefault(TSymbianCalendar &calendar, const TDesktopCalendarProgress &progress)
{
    return ImportOutlookTasks(calendar, exCalendarDefault, progress);
}

qint32 ImportOutlookTasksFromFolder(TSymbianCalendar &calendar, const TDesktopCalendarProgress &progress)
{
    return ImportOutlookTasks(calendar, exCalendarPicked, progress);
}

qint32 ImportOutlookTasksSelected(TSymbianCalendar &calendar, const TDesktopCalendarProgress &progress)
{
    return ImportOutlookTasks(calendar, exCalendarSelection, progress);
}

