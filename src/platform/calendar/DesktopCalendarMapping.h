#pragma once
// The one mapping between the members of a desktop calendar item and the
// iCalendar properties of its file (table in src/platform/README.md, "Desktop
// calendar and tasks"). An item of the store is this mapping over its
// calendar file plus the store's Save and Move.

#include "platform/DesktopCalendar.h"
#include "platform/calendar/DesktopICalendar.h"

#include <memory>
#include <vector>

namespace Zandrel {

// The pattern an RRULE stands for; dtRecursOther for a rule outside the
// forms the pattern has. `start` (local) supplies the weekday, day and month
// a rule leaves to its item. The rule counts its weekdays and days in the
// item's own zone: `dayShift` is how many days the start's local day lies
// after its day there, and the pattern's days move with it, or the rule is
// of no form here when they cannot (the N-th weekday of a month a day on).
TDesktopRecurrencePattern PatternFromRule(const TICalRule &rule, const QDateTime &start, int dayShift = 0);
// The RRULE a pattern stands for; nothing for dtRecursOther.
std::optional<TICalRule> RuleFromPattern(const TDesktopRecurrencePattern &pattern);

class TMappedCalendarItem : public IDesktopCalendarItem
{
public:
    explicit TMappedCalendarItem(std::unique_ptr<TICalendar> calendar);

    QString Uid() const override;
    QList<TDesktopOccurrence> ChangedOccurrences() const override;
    // Takes an occurrence of this item's file that says RECURRENCE-ID.
    void AddChangedOccurrence(std::unique_ptr<TMappedCalendarItem> occurrence);

    QString MessageClass() const override;
    QString Subject() const override;
    void SetSubject(const QString &value) override;
    bool ReminderSet() const override;
    void SetReminderSet(bool value) override;

    QString Body() const override;
    void SetBody(const QString &value) override;
    QString Location() const override;
    void SetLocation(const QString &value) override;
    QDateTime Start() const override;
    void SetStart(const QDateTime &value) override;
    QDateTime End() const override;
    void SetEnd(const QDateTime &value) override;
    bool AllDayEvent() const override;
    void SetAllDayEvent(bool value) override;
    int ReminderMinutesBeforeStart() const override;
    void SetReminderMinutesBeforeStart(int minutes) override;
    QString Categories() const override;
    void SetCategories(const QString &value) override;
    QString UnmappedReason() const override;
    bool IsRecurring() const override;
    TDesktopRecurrencePattern GetRecurrencePattern() override;
    void SetRecurrencePattern(const TDesktopRecurrencePattern &pattern) override;
    void ClearRecurrencePattern() override;
    QList<QDate> ExceptionDates() const override;
    void SetExceptionDates(const QList<QDate> &days) override;

    bool Complete() const override;
    void SetComplete(bool value) override;
    int Importance() const override;
    void SetImportance(int value) override;
    QDateTime DueDate() const override;
    void SetDueDate(const QDateTime &value) override;
    QDateTime StartDate() const override;
    void SetStartDate(const QDateTime &value) override;
    QDateTime ReminderTime() const override;
    void SetReminderTime(const QDateTime &value) override;

    const TICalendar &File() const { return *Calendar; }
    // How many days the start's local day lies after its day in the item's
    // own zone (PatternFromRule).
    int RuleDayShift() const;

protected:
    std::unique_ptr<TICalendar> Calendar;

private:
    // The local days of the changed occurrences.
    QList<QDate> ChangedDays() const;

    std::vector<std::unique_ptr<TMappedCalendarItem>> Occurrences;
};

} // namespace Zandrel
