#pragma once
// The calendar service's exchange with the desktop's calendar and task list
// (platform/DesktopCalendar.h): appointments and tasks come in as entries of
// a calendar container, and entries and to-dos go out into matching items or
// new ones. The four operations and their wrappers work on the container, so
// T7650Calendar's methods of the same names only forward to them.
//
// Results: exNoCalendarStore when the desktop store cannot be had (nothing
// else happens, no callback is called), exNoCalendarFolder when there is no
// usable folder or selection (for the calendar export also an empty list,
// and for both exports a cancel before the creation pass), else the number
// of items imported or exported.
//
// Everything runs on the caller's thread; the callbacks are where the user
// interface runs. Each operation has a form that opens the store itself and
// one over a store already open.

#include "link/core/DateTimeValue.h"

#include <QList>
#include <QString>

#include <functional>

class IDesktopCalendarFolder;
class IDesktopCalendarItem;
class IDesktopCalendarStore;
class T7650CalendarBasicEntry;
class TSymbianCalendar;

enum : qint32 {
    exNoCalendarStore = -1,
    exNoCalendarFolder = -2,
};

// The source or target of an exchange.
enum : quint8 { exCalendarDefault = 1, exCalendarPicked = 2, exCalendarSelection = 3 };

// The desktop's folder identifiers.
enum : int { exFolderCalendar = 9, exFolderTasks = 13 };

// start and finish: the sender is the calendar container.
using TDesktopCalendarEvent = std::function<void(TSymbianCalendar *sender)>;
// Total, Index, Done and a cancel the callback sets.
using TDesktopCalendarProgress = std::function<void(qint32 total, qint32 index, qint32 done, bool &cancel)>;
// A failure's message, for the window to show: a service shows nothing.
using TDesktopCalendarErrorText = std::function<void(const QString &text)>;

// ---- appointments (and, with `withTasks`, tasks) into the container ----

// Each clears the container's MatchPhoneIds for the run (duplicates are found
// without the phone's identities) and puts it back afterwards. An item whose
// entry the phone deleted (or the user removed here) comes in again only
// where it changed in the desktop since; an item that may be another entry's
// saved anew under a new UID and name comes in beside it. Both are told
// through `report`. `report` is
// told, one line each, of the files the folders passed over (too large to
// be calendar files, or nesting too deep to be read safely); the trace log
// has the same lines.
qint32 ImportOutlookCalendarDefault(TSymbianCalendar &calendar, bool withTasks, const TDesktopCalendarEvent &start,
                                    const TDesktopCalendarProgress &progress, const TDesktopCalendarEvent &finish,
                                    const TDesktopCalendarErrorText &report = {});
qint32 ImportOutlookCalendarFromFolder(TSymbianCalendar &calendar, bool withTasks, const TDesktopCalendarEvent &start,
                                       const TDesktopCalendarProgress &progress, const TDesktopCalendarEvent &finish,
                                       const TDesktopCalendarErrorText &report = {});
qint32 ImportOutlookCalendarSelected(TSymbianCalendar &calendar, bool withTasks, const TDesktopCalendarEvent &start,
                                     const TDesktopCalendarProgress &progress, const TDesktopCalendarEvent &finish,
                                     const TDesktopCalendarErrorText &report = {});
qint32 ImportOutlookCalendar(TSymbianCalendar &calendar, quint8 mode, bool withTasks,
                             const TDesktopCalendarEvent &start, const TDesktopCalendarProgress &progress,
                             const TDesktopCalendarEvent &finish, const TDesktopCalendarErrorText &report = {});
qint32 ImportOutlookCalendar(TSymbianCalendar &calendar, IDesktopCalendarStore *store, quint8 mode, bool withTasks,
                             const TDesktopCalendarEvent &start, const TDesktopCalendarProgress &progress,
                             const TDesktopCalendarEvent &finish, const TDesktopCalendarErrorText &report = {});

// The lines an import's `report` was told, for a box: the first ten, then
// how many more there were.
QString PassedOverFilesText(const QStringList &lines);

// ---- entries (and, with `withTasks`, to-dos) out ----

// An item that matches an entry but whose file says more than its members
// can (a time zone nobody knows, a repeat rule of another form) keeps its
// file as it is: `errorText` is told which, and the entry is not counted.
// The import passes such an item over and tells `report` which. The files
// the folders passed over are told as well.

// An entry finds its item by the UID it keeps (DesktopUid), which an export
// sets on the entries it writes or finds (bookkeeping: no change mark); an
// item whose UID no entry keeps may be found by subject and start (subject
// alone for a task, and an all-day item's day for the timed entry a phone
// holds it as), only where that names one item and one entry. Entries of
// such a name that could be one of several items, or share an item, are
// told and left alone. A found item changes only in what its entry holds
// differently, as the import would read the item: the user's categories,
// alarm, rule, exceptions, task start and due time stay where the entry
// holds what they say.
//
// An entry is written into its item only where it changed since the last
// exchange with that item (an export that wrote it, an import that took
// it) and the item did not: an item the user changed in the desktop alone
// stays as it is, for the import to take; one changed on both sides stays
// too, and `errorText` is told which; one nobody changed is not written
// (it is handled, not counted as exported). An entry never exchanged with
// its item is written as changed.

// `entries` empty: every entry of the container that is not deleted.
qint32 ExportOutlookCalendarDefault(TSymbianCalendar &calendar, const QList<T7650CalendarBasicEntry *> &entries,
                                    bool withTasks, const TDesktopCalendarEvent &start,
                                    const TDesktopCalendarProgress &creating, const TDesktopCalendarProgress &matching,
                                    const TDesktopCalendarEvent &finish,
                                    const TDesktopCalendarErrorText &errorText = {});
qint32 ExportOutlookCalendarToFolder(TSymbianCalendar &calendar, const QList<T7650CalendarBasicEntry *> &entries,
                                     bool withTasks, const TDesktopCalendarEvent &start,
                                     const TDesktopCalendarProgress &creating, const TDesktopCalendarProgress &matching,
                                     const TDesktopCalendarEvent &finish,
                                     const TDesktopCalendarErrorText &errorText = {});
qint32 ExportOutlookCalendar(TSymbianCalendar &calendar, const QList<T7650CalendarBasicEntry *> &entries, quint8 mode,
                             const TDesktopCalendarEvent &start, const TDesktopCalendarProgress &creating,
                             const TDesktopCalendarProgress &matching, const TDesktopCalendarEvent &finish,
                             bool withTasks, const TDesktopCalendarErrorText &errorText = {});
qint32 ExportOutlookCalendar(TSymbianCalendar &calendar, IDesktopCalendarStore *store,
                             const QList<T7650CalendarBasicEntry *> &entries, quint8 mode,
                             const TDesktopCalendarEvent &start, const TDesktopCalendarProgress &creating,
                             const TDesktopCalendarProgress &matching, const TDesktopCalendarEvent &finish,
                             bool withTasks, const TDesktopCalendarErrorText &errorText = {});

// ---- tasks into to-dos ----

// No start or finish; MatchPhoneIds is left as it is. Every to-do comes in
// local only (Storage 1).
qint32 ImportOutlookTasksDefault(TSymbianCalendar &calendar, const TDesktopCalendarProgress &progress);
qint32 ImportOutlookTasksFromFolder(TSymbianCalendar &calendar, const TDesktopCalendarProgress &progress);
qint32 ImportOutlookTasksSelected(TSymbianCalendar &calendar, const TDesktopCalendarProgress &progress);
// `report` is told of the files the folder passed over, as for the
// calendar import.
qint32 ImportOutlookTasks(TSymbianCalendar &calendar, quint8 mode, const TDesktopCalendarProgress &progress,
                          const TDesktopCalendarErrorText &report = {});
qint32 ImportOutlookTasks(TSymbianCalendar &calendar, IDesktopCalendarStore *store, quint8 mode,
                          const TDesktopCalendarProgress &progress, const TDesktopCalendarErrorText &report = {});

// ---- to-dos out ----

// `list` (not owned) loses the to-dos found in the folder; the rest become
// new tasks, but for twins, which stay in it unwritten. The count is of the
// to-dos the folder holds as they are here once the export is done: those
// written, and those whose task nobody changed since the last exchange.
qint32 ExportOutlookTasksDefault(TSymbianCalendar &calendar, QList<T7650CalendarBasicEntry *> &list,
                                 const TDesktopCalendarProgress &creating, const TDesktopCalendarProgress &matching);
qint32 ExportOutlookTasksToFolder(TSymbianCalendar &calendar, QList<T7650CalendarBasicEntry *> &list,
                                  const TDesktopCalendarProgress &creating, const TDesktopCalendarProgress &matching);
// `errorText` is told of the files the folder passed over, of the items
// left as they are (see the calendar export) and of a failed write.
qint32 ExportOutlookTasks(TSymbianCalendar &calendar, QList<T7650CalendarBasicEntry *> &list, quint8 mode,
                          const TDesktopCalendarProgress &creating, const TDesktopCalendarProgress &matching,
                          const TDesktopCalendarErrorText &errorText = {});
qint32 ExportOutlookTasks(TSymbianCalendar &calendar, IDesktopCalendarStore *store,
                          QList<T7650CalendarBasicEntry *> &list, quint8 mode, const TDesktopCalendarProgress &creating,
                          const TDesktopCalendarProgress &matching, const TDesktopCalendarErrorText &errorText = {});

// ---- one item ----

// Writes the entry into `item`. True when the item was filled (a new item
// in any case, as far as it was filled); the item is then saved, and a new
// one outside the default folder moved into `folder`. A failure to fill or
// save goes to `errorText`; a save that fails makes the answer false.
bool FillOutlookAppointment(TSymbianCalendar &calendar, IDesktopCalendarItem &item, IDesktopCalendarFolder *folder,
                            bool isNew, bool useDefault, T7650CalendarBasicEntry *entry,
                            const TDesktopCalendarErrorText &errorText = {});
// As above for a to-do; a failure to fill is silent.
bool FillOutlookTask(TSymbianCalendar &calendar, IDesktopCalendarItem &item, IDesktopCalendarFolder *folder,
                     bool isNew, bool useDefault, T7650CalendarBasicEntry *entry);

// ---- helpers ----

// The default folder `folderId`, or the one the user picks, which must hold
// items of `itemType`.
bool OpenOutlookFolder(IDesktopCalendarStore *store, int folderId, int itemType, bool useDefault,
                       IDesktopCalendarFolder *&folder);
bool OpenOutlookCalendarFolder(IDesktopCalendarStore *store, bool useDefault, IDesktopCalendarFolder *&folder);
bool OpenOutlookTaskFolder(IDesktopCalendarStore *store, bool useDefault, IDesktopCalendarFolder *&folder);
// The picked folder becomes one of the two by its kind; true also for a
// folder of neither kind, false when nothing was picked.
bool PickOutlookCalendarOrTaskFolder(IDesktopCalendarStore *store, IDesktopCalendarFolder *&calendarFolder,
                                     IDesktopCalendarFolder *&taskFolder);
bool GetOutlookExplorerSelection(IDesktopCalendarStore *store, IDesktopCalendarFolder *&selection);
// (whole days, taken as an unsigned 16-bit value, × 24 + hours) × 60 +
// minutes of a date-time difference; seconds are dropped.
qint32 WholeMinutesOf(TDateTime difference);
// The desktop's Categories of an entry kind ("Meetings" for 0 ...); empty
// for another kind.
QString DesktopCategoriesOf(int kind);
