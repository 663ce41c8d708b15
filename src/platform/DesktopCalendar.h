#pragma once
// The desktop's calendar and task list, as the calendar exchange of the
// calendar service sees them: a store of folders whose items are
// appointments or tasks, with their members named as a desktop mail program
// names them (Subject, Start, ReminderMinutesBeforeStart, DueDate ...) and a
// recurrence pattern of its form.
// On Linux the store is a folder of iCalendar files in the vdir layout (one
// item per ".ics" file as a rule), which the desktop's calendar and sync tools read and
// write; it lives in platform/calendar/, a library of its own so that only
// the programs that exchange calendars link libical. The mapping of members
// to iCalendar properties and the layout are documented in README.md beside
// this header.
//
// The folder chooser is the one of the contact store (DesktopContacts.h).

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

class IDesktopCalendarFolder;

// Item types, as a folder's DefaultItemType and CreateItem know them.
enum : int { dtAppointmentItem = 1, dtTaskItem = 3 };

// The desktop's recurrence types of a pattern.
enum : int {
    dtRecursDaily = 0,
    dtRecursWeekly = 1,
    dtRecursMonthly = 2,
    dtRecursMonthNth = 3,
    dtRecursYearly = 5,
    dtRecursYearNth = 6,
    // A rule the desktop has but none of the forms above: it is kept as it
    // is and never written from these members.
    dtRecursOther = 99,
};

// The recurrence pattern of an appointment. Members that a type does not
// use are left as they are.
struct TDesktopRecurrencePattern
{
    int RecurrenceType = dtRecursDaily;
    int Interval = 1;
    // Bits 1 Sunday, 2 Monday, 4 Tuesday ... 64 Saturday.
    int DayOfWeekMask = 0;
    int DayOfMonth = 0;
    // The N of the N-th weekday of a month, 1-4; 5 is the last.
    int Instance = 0;
    int MonthOfYear = 0;
    bool NoEndDate = true;
    // The last day the pattern may fall on; used when NoEndDate is false.
    QDateTime PatternEndDate;
    // Every day of a monthly pattern that falls on more than one day of the
    // month (1 and 31, say); empty when DayOfMonth alone is the day.
    QList<int> DaysOfMonth;
};

// A value the item cannot hold (an invalid start, say): raised by the
// setters, so that one failed member ends the filling of an item.
// Its message is a sentence the user reads (an error box, the exchange's
// report), translated where it is raised; what() holds it in UTF-8.
class EDesktopCalendarValue : public std::runtime_error
{
public:
    explicit EDesktopCalendarValue(const QString &message)
        : std::runtime_error(message.toStdString()), message_(message)
    {
    }
    QString Message() const { return message_; }

private:
    QString message_;
};

class IDesktopCalendarItem;

// One occurrence of a repeating item that its file changes on its own (an
// iCalendar RECURRENCE-ID of the item's UID): the local day the rule gave
// it, and the occurrence as it now stands (its own start, end, subject ...),
// or none where it was cancelled.
struct TDesktopOccurrence
{
    QDate Day;
    IDesktopCalendarItem *Item = nullptr; // kept by the repeating item
    bool Cancelled = false;
};

// One appointment or task of a folder, or a new one. Dates are local times
// without a time zone; an invalid QDateTime is "none".
class IDesktopCalendarItem
{
public:
    virtual ~IDesktopCalendarItem() = default;

    // The item's identity in the desktop's calendar (iCalendar's UID),
    // which the entry it stands for keeps; a new item has a fresh one, an
    // item of another program may have none.
    virtual QString Uid() const { return {}; }
    // The occurrences the item's file changes on their own, by day. Their
    // days are among ExceptionDates: the rule itself no longer makes them.
    virtual QList<TDesktopOccurrence> ChangedOccurrences() const { return {}; }

    // "IPM.Appointment", "IPM.Task", or "IPM.Activity" for a journal entry
    // (which only a selection holds, and which no exchange takes).
    virtual QString MessageClass() const = 0;

    // Both kinds.
    virtual QString Subject() const = 0;
    virtual void SetSubject(const QString &value) = 0;
    virtual bool ReminderSet() const = 0;
    virtual void SetReminderSet(bool value) = 0;

    // Appointments.
    virtual QString Body() const = 0;
    virtual void SetBody(const QString &value) = 0;
    virtual QString Location() const = 0;
    virtual void SetLocation(const QString &value) = 0;
    virtual QDateTime Start() const = 0;
    virtual void SetStart(const QDateTime &value) = 0;
    // The start when the item has no end of its own.
    virtual QDateTime End() const = 0;
    virtual void SetEnd(const QDateTime &value) = 0;
    virtual bool AllDayEvent() const = 0;
    virtual void SetAllDayEvent(bool value) = 0;
    virtual int ReminderMinutesBeforeStart() const = 0;
    virtual void SetReminderMinutesBeforeStart(int minutes) = 0;
    // Categories as one text, separated by ", ".
    virtual QString Categories() const = 0;
    virtual void SetCategories(const QString &value) = 0;
    // Why the members cannot say all the item says (a time zone nobody
    // knows, a repeat rule of another form), one clause each; empty when
    // they can. Such an item is neither taken in by its members nor written
    // back from them, or the file would lose what they leave out.
    virtual QString UnmappedReason() const { return {}; }
    virtual bool IsRecurring() const = 0;
    // The pattern, which the item keeps; asking for it makes the item
    // recurring (daily, no end, until it is filled).
    virtual TDesktopRecurrencePattern GetRecurrencePattern() = 0;
    virtual void SetRecurrencePattern(const TDesktopRecurrencePattern &pattern) = 0;
    virtual void ClearRecurrencePattern() = 0;
    // The days a recurring item leaves out; setting replaces them all.
    virtual QList<QDate> ExceptionDates() const = 0;
    virtual void SetExceptionDates(const QList<QDate> &days) = 0;

    // Tasks.
    virtual bool Complete() const = 0;
    virtual void SetComplete(bool value) = 0;
    // 0 low, 1 normal, 2 high.
    virtual int Importance() const = 0;
    virtual void SetImportance(int value) = 0;
    virtual QDateTime DueDate() const = 0;
    virtual void SetDueDate(const QDateTime &value) = 0;
    virtual QDateTime StartDate() const = 0;
    virtual void SetStartDate(const QDateTime &value) = 0;
    virtual QDateTime ReminderTime() const = 0;
    virtual void SetReminderTime(const QDateTime &value) = 0;

    // Writes the item into its folder (a new item into the default folder
    // of its kind). False, with ErrorString, when it could not be written;
    // the folder then holds the item as it was.
    virtual bool Save() = 0;
    // Moves a saved item into `folder`.
    virtual bool Move(IDesktopCalendarFolder &folder) = 0;
    virtual QString ErrorString() const = 0;
};

class IDesktopCalendarFolder
{
public:
    virtual ~IDesktopCalendarFolder() = default;

    // dtAppointmentItem or dtTaskItem.
    virtual int DefaultItemType() const = 0;
    virtual int Count() const = 0;
    // The item at `index`, counted from 1; null outside 1..Count(). The
    // folder keeps it.
    virtual IDesktopCalendarItem *Item(int index) = 0;
    // One line for each file the folder passed over (one too large to be
    // an exchange file), for the import's report.
    virtual QStringList Problems() const { return {}; }
};

// The store behind the calendar exchange. Every folder it hands out lives
// as long as the store.
class IDesktopCalendarStore
{
public:
    virtual ~IDesktopCalendarStore() = default;

    // Null when the folder cannot be opened.
    virtual IDesktopCalendarFolder *DefaultCalendarFolder() = 0;
    virtual IDesktopCalendarFolder *DefaultTaskFolder() = 0;
    // The folder the user picks through the chooser, offered as holding
    // items of `offeredType` (0: either); null when nothing is chosen.
    virtual IDesktopCalendarFolder *PickFolder(int offeredType) = 0;
    // The items the user has selected in the desktop's calendar; null when
    // no such window is active.
    virtual IDesktopCalendarFolder *Selection() = 0;
    // A new, empty item of `itemType`; null for another type.
    virtual std::unique_ptr<IDesktopCalendarItem> CreateItem(int itemType) = 0;

    // Asked now and then, on the calling thread, while a folder opened
    // after it reads its files: `done` of `total` files so far. False
    // cancels the reading; the folder then holds no item and a line saying
    // so. A store whose folders read at once never asks.
    using TReadProgress = std::function<bool(int done, int total)>;
    virtual void SetReadProgress(TReadProgress progress) { (void)progress; }
};

// The store; null when it cannot be had. A file is named after an item's
// UID only when `isSafeFileName` takes that name (the caller's one gate for
// names from outside); otherwise it gets a fresh UUID.
std::unique_ptr<IDesktopCalendarStore>
OpenDesktopCalendarStore(const std::function<bool(const QString &)> &isSafeFileName);
