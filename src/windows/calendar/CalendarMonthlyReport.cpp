/*
 * Builds the monthly report's grid and feeds it cell by cell. PrepareMonthlyReport must run first,
 * since it fixes the first day and the to-do choice that each later ReportDayData call works from.
 * ReportDayData gathers one day's entries into ReportDayEntries and publishes that day's variables
 * and record count to the script host. DS_MonthlyDatesGetValue then answers from the same list, so
 * a cell's fields have to be read before the next cell is prepared.
 */
#include "windows/calendar/CalendarMonthlyReport.h"

#include "exchange/reports/FastExportFunctions.h"
#include "link/core/DateTimeValue.h"
#include "services/calendar/model/Calendar.h"
#include "services/calendar/model/CalendarEntry.h"
#include "services/calendar/model/CalendarEntryKinds.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

QString MonthTitle(const QDate &day)
{
    return GetMonthName(day.month()) + QLatin1Char(' ') + QString::number(day.year());
}

} // namespace

IReportScriptHost *TCalendarMonthlyReport::Host() const
{
    // Looked up at each call, as the module's host is there only while a report runs; callers must
    // allow for null.
    return FixedHost ? FixedHost : ReportScriptHost();
}

void TCalendarMonthlyReport::PrepareMonthlyReport()
{
    ReportShowToDo = Context.AskReport(
        QCoreApplication::translate("TCalendarForm", "Do you want see To-Do entries in report?"));
    const QDate base = Context.PlannerShown() ? Context.ReportCurrentDate() : QDate::currentDate();
    ReportYear = base.year();
    ReportMonth = base.month();
    ReportDay = base.day();
    // Puts the base day in the second week, in cell weekday + 7: for Wednesday the 15th the grid
    // starts on Sunday the 5th, and the 15th is cell 10.
    ReportWeekday = base.dayOfWeek();
    // The Sunday a week before the Sunday that precedes the base day.
    ReportFirstDay = base.addDays(-ReportWeekday - 7);
    // The title names the month of the last cell: the grid ends 34 days
    // after its first cell, and a month seen only past it would mislead.
    const QDate last = ReportFirstDay.addDays(MonthlyCellCount - 1);
    if (IReportScriptHost *host = Host())
        host->SetVariable(QStringLiteral("Title"), MonthTitle(ReportFirstDay) + QStringLiteral(" - ") + MonthTitle(last));
}

void TCalendarMonthlyReport::ReportDayData(int dayNumber)
{
    const QDate day = ReportFirstDay.addDays(dayNumber);
    CollectDay(day);
    IReportScriptHost *host = Host();
    // Taken before the cut, so MuchEvents still tells of the overflow: with 7 entries and
    // LimitInDay set, it is true while 5 records remain. Without a host the list stays whole.
    const bool many = int(ReportDayEntries.size()) > MonthlyCellLimit;
    if (host) {
        host->SetVariable(QStringLiteral("MuchEvents"), many);
        if (many && host->Variable(QStringLiteral("LimitInDay")).toBool())
            ReportDayEntries.resize(MonthlyCellLimit);
        // Must follow the cut, or the report would ask for records that are gone.
        host->SetRecordCount(QString::fromLatin1(MonthlyDataSetName), int(ReportDayEntries.size()));
        host->SetVariable(QStringLiteral("MonthDay"), day.day());
        host->SetVariable(QStringLiteral("IsCurMonth"), day.month() == ReportMonth);
        host->SetVariable(QStringLiteral("CurMonth"), day.month());
    }
}

void TCalendarMonthlyReport::CollectDay(const QDate &day)
{
    ReportDayEntries.clear();
    if (!day.isValid())
        return;
    if (TSymbianCalendar *calendar = Context.ReportCalendar()) {
        const TDateTime when = EncodeDateTime(day, QTime(0, 0));
        for (int i = 0; i < calendar->GetCount(); ++i) {
            T7650CalendarBasicEntry *entry = calendar->GetEntry(i);
            const int type = entry->GetEntryType();
            // Type 2, the to-dos, is left out here: CollectToDos adds them, and where both lists
            // are the same calendar they would otherwise appear twice.
            if ((type == 1 || type == 3 || type == 4 || type == 5) && Context.EntryInReport(*entry)
                && entry->OccursOn(true, when))
                ReportDayEntries.push_back(entry);
        }
    }
    if (ReportShowToDo)
        CollectToDos(day);
    // Compares the time of day alone, as a repeat's start date may lie long before this cell.
    // Equal times keep their order, calendar entries ahead of to-dos.
    std::stable_sort(ReportDayEntries.begin(), ReportDayEntries.end(),
                     [](T7650CalendarBasicEntry *a, T7650CalendarBasicEntry *b) {
                         return DecodeDateTime(a->GetStartDate()).time() < DecodeDateTime(b->GetStartDate()).time();
                     });
}

void TCalendarMonthlyReport::CollectToDos(const QDate &day)
{
    TSymbianCalendar *toDos = Context.ReportToDoList();
    if (!toDos)
        return;
    const QDate current = Context.ReportCurrentDate();
    for (int i = 0; i < toDos->GetCount(); ++i) {
        T7650CalendarBasicEntry *entry = toDos->GetEntry(i);
        // The class check is what makes the static_cast below valid.
        if (entry->GetEntryType() != 2 || entry->EntryClass() != TCalendarEntryClass::ToDo)
            continue;
        auto *toDo = static_cast<T7650CalendarToDo *>(entry);
        // An undated to-do belongs to the day the window shows.
        const bool listed = toDo->GetIsDated() ? DatePart(toDo->GetDueDate()) == day : day == current;
        if (listed)
            ReportDayEntries.push_back(entry);
    }
}

QVariant TCalendarMonthlyReport::DS_MonthlyDatesGetValue(const QString &field, int record) const
{
    // A record outside the current cell's list gives an empty string, as does an unknown field.
    if (record < 0 || record >= int(ReportDayEntries.size()))
        return QString();
    T7650CalendarBasicEntry *entry = ReportDayEntries[size_t(record)];
    if (field == QLatin1String("EntryText"))
        return entry->GetText();
    if (field == QLatin1String("Kind"))
        return entry->GetEntryKind();
    if (field == QLatin1String("Time"))
        return DecodeDateTime(entry->GetStartDate()).time();
    if (field == QLatin1String("EndTime"))
        return DecodeDateTime(entry->GetEndDate()).time();
    return QString();
}
