#pragma once
// The recurrence days of a calendar entry's repeat rule. Which fields of a
// day a rule reads depends on the entry's Recurrence:
//   1 daily               none
//   2 weekly              Day of every recurrence day
//   3 monthly, day        DayNum of every recurrence day
//   4 monthly, weekday    Day and Week of every recurrence day
//   5 yearly, date        none (the start's month and day)
//   6 yearly, weekday     Day, Week and Month of every recurrence day
// The test whether an entry falls on a day is the entry's OccursOn.

#include "services/calendar/model/CalendarDates.h"

#include <QtGlobal>

#include <memory>
#include <vector>

class T7650CalendarBasicEntry;
class TRecDays;

class TRecDay
{
public:
    TRecDay() = default;
    explicit TRecDay(TRecDays *days) : Days(days) {}

    // -1 while unset.
    qint32 Month = -1; // 1-12
    qint32 Week = -1;  // the N of the N-th weekday of a month
    qint32 Day = -1;   // weekday, 1 Monday ... 7 Sunday
    qint32 DayNum = -1; // day of the month
    qint32 Year = -1;
    // The list the day belongs to (not owned).
    TRecDays *Days = nullptr;

    void SetDay(qint32 value) { Day = value; }
    void SetDayNum(qint32 value) { DayNum = value; }
    void SetMonth(qint32 value) { Month = value; }
    void SetWeek(qint32 value) { Week = value; }
    void SetYear(qint32 value) { Year = value; }
    void Assign(const TRecDay &source);
    void AssignDecodedDay(const DecodedRecurrenceDay &decoded);
};

class TRecDays
{
public:
    explicit TRecDays(T7650CalendarBasicEntry *entry = nullptr) : Entry(entry) {}
    TRecDays(const TRecDays &) = delete;
    TRecDays &operator=(const TRecDays &) = delete;

    // The entry whose rule this is (not owned).
    T7650CalendarBasicEntry *Entry;

    // A day belonging to this list, not yet added.
    std::unique_ptr<TRecDay> NewDay();
    // Appends the day and returns its index; -1 for none.
    int AddDay(std::unique_ptr<TRecDay> day);
    int GetCount() const { return int(Items.size()); }
    // None outside the list.
    TRecDay *GetDay(int index) const;
    void Clear() { Items.clear(); }
    // Copies of every day of the source in place of this list's days.
    void Assign(const TRecDays &source);

private:
    std::vector<std::unique_ptr<TRecDay>> Items;
};
