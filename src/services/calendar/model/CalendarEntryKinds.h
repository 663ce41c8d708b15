#pragma once
// The five classes of calendar entry and how each keeps its dates:
// appointments and events a start and an end, reminders a start only,
// anniversaries a day and the year they began, to-dos a due day whose time
// of day depends on the phone (23:59 on UIQ 3, midnight elsewhere).

#include "services/calendar/model/CalendarEntry.h"

class T7650CalendarReminder;

// What appointments, events and reminders share: a start of their own that
// their alarm is counted from.
class T7650CalendarDatedEntry : public T7650CalendarBasicEntry
{
public:
    TDateTime StartDate;
    // Minutes since midnight of a day note's start.
    qint32 DisplayTimeInt = 0;

    void SetAlarmDateTime(TDateTime value) override;
    TDateTime GetStartDate() override;

protected:
    explicit T7650CalendarDatedEntry(TSymbianCalendar *calendar);

    TDateTime AlarmAnchor() override;
    // The start and its time of day from an entry of the same class.
    void AssignStart(const T7650CalendarDatedEntry &source);
    // Kind 4 is a UIQ 2 day note, shown at its start's time of day; every
    // other kind is none.
    void PlaceDayNote();
};

// What appointments and events add: an end of their own.
class T7650CalendarSpanEntry : public T7650CalendarDatedEntry
{
public:
    TDateTime EndDate;

    // An end before the start is stored as the start.
    void SetEndDate(TDateTime value) override;
    TDateTime GetEndDate() override;

protected:
    explicit T7650CalendarSpanEntry(TSymbianCalendar *calendar);

    // The start and the end from an entry of the same class.
    void AssignSpan(const T7650CalendarSpanEntry &source);
};

// EntryType 1.
class T7650CalendarAppointment : public T7650CalendarSpanEntry
{
public:
    explicit T7650CalendarAppointment(TSymbianCalendar *calendar);
    TCalendarEntryClass EntryClass() const override { return TCalendarEntryClass::Appointment; }

    void SetStartDate(TDateTime value) override;
    void SaveToRecord(TRecordText &record) override;
    void LoadFromRecord(const TRecordText &record) override;

protected:
    void AssignOwnFields(T7650CalendarBasicEntry *source) override;

private:
    void TakeReminderDates(T7650CalendarReminder &reminder);
};

// EntryType 3. Untimed kinds (1, 2, 5) read their dates without a time.
class T7650CalendarEvent : public T7650CalendarSpanEntry
{
public:
    explicit T7650CalendarEvent(TSymbianCalendar *calendar);
    TCalendarEntryClass EntryClass() const override { return TCalendarEntryClass::Event; }

    void SetStartDate(TDateTime value) override;
    TDateTime GetStartDate() override;
    TDateTime GetEndDate() override;
    void SaveToRecord(TRecordText &record) override;
    void LoadFromRecord(const TRecordText &record) override;

protected:
    void AssignOwnFields(T7650CalendarBasicEntry *source) override;
    TDateTime AlarmAnchor() override;
};

// EntryType 4: a yearly event that remembers the year it began, which may
// lie before the lowest year the phone takes.
class T7650CalendarAnniversary : public T7650CalendarEvent
{
public:
    explicit T7650CalendarAnniversary(TSymbianCalendar *calendar);
    TCalendarEntryClass EntryClass() const override { return TCalendarEntryClass::Anniversary; }

    bool HasBaseYear = true;
    qint32 BaseYear = 0;
    quint8 DisplayAs = 0;

    void SetStartDate(TDateTime value) override;
    TDateTime GetEndDate() override;
    // The start's month and day in the base year, when there is one.
    TDateTime GetDisplayDate() override;
    void SaveToRecord(TRecordText &record) override;
    void LoadFromRecord(const TRecordText &record) override;

protected:
    void AssignOwnFields(T7650CalendarBasicEntry *source) override;
    // The day it began: the start a phone keeps may lie in any year, and a
    // copy that went out (to the desktop, into a file) starts in its base
    // year, yet both are one anniversary.
    TDateTime ComparisonDate() override;
};

// EntryType 5 (UIQ 3): a start and no end of its own.
class T7650CalendarReminder : public T7650CalendarDatedEntry
{
public:
    explicit T7650CalendarReminder(TSymbianCalendar *calendar);
    TCalendarEntryClass EntryClass() const override { return TCalendarEntryClass::Reminder; }

    void SetStartDate(TDateTime value) override;
    TDateTime GetEndDate() override;
    // Also keeps the end the phone gave, for PhoneEndDate.
    void SetEndDate(TDateTime value) override;
    // The end to write to the phone: the one it gave, while that is not
    // before the start; else the start (also for a reminder made here or
    // loaded from the cache, which keeps no end).
    TDateTime PhoneEndDate();
    void SaveToRecord(TRecordText &record) override;
    void LoadFromRecord(const TRecordText &record) override;

protected:
    void AssignOwnFields(T7650CalendarBasicEntry *source) override;

private:
    TDateTime EndDate = 0;
};

// EntryType 2. StartDate, EndDate and DueDate hold days; their time of day
// is the phone's due time (GetDueTimeOffset).
class T7650CalendarToDo : public T7650CalendarBasicEntry
{
public:
    explicit T7650CalendarToDo(TSymbianCalendar *calendar);
    TCalendarEntryClass EntryClass() const override { return TCalendarEntryClass::ToDo; }

    qint32 DisplayTimeInt = 0;
    qint32 Duration = 0;
    qint32 TodoListId = 0;
    TDateTime StartDate;
    TDateTime EndDate;

    // Each reports a change only when the value changes.
    qint32 GetPriority() const { return Priority; }
    void SetPriority(qint32 value);
    bool GetIsDated() const { return IsDated; }
    void SetIsDated(bool value);
    TDateTime GetDueDate() const;
    // Also moves the end (and on phones other than UIQ 3 the start) to the
    // due day and makes the to-do dated.
    void SetDueDate(TDateTime value);
    bool GetCrossedOut() const { return IsCrossedOut; }
    // Stamps the crossing out with now; a crossed-out to-do rings no alarm.
    void SetCrossedOut(bool value);
    TDateTime GetCrossedOutDate() const { return CrossedOutDate; }
    void SetCrossedOutDate(TDateTime value);
    // 23:59 as a day fraction on UIQ 3 phones, else 0.
    TDateTime GetDueTimeOffset() const;

    int LowestYear() const override;
    bool IsSameEntry(T7650CalendarBasicEntry *other) override;
    TDateTime GetAlarmDateTime() override;
    void SetAlarmDateTime(TDateTime value) override;
    void SetStartDate(TDateTime value) override;
    TDateTime GetStartDate() override;
    void SetEndDate(TDateTime value) override;
    TDateTime GetEndDate() override;
    void SaveToRecord(TRecordText &record) override;
    void LoadFromRecord(const TRecordText &record) override;
    TDateTime GetDisplayDate() override;

protected:
    void AssignOwnFields(T7650CalendarBasicEntry *source) override;
    TDateTime AlarmAnchor() override;
    TDateTime ComparisonDate() override;

private:
    TDateTime DueDay(TDateTime value) const;

    qint32 Priority = 0;
    bool IsCrossedOut = false;
    TDateTime CrossedOutDate = 0;
    bool IsDated = false;
    TDateTime DueDate = 0;
};
