#pragma once
// The calendar window's answers to the monthly report: the five-week grid
// around the base day with its title, and per day cell the entries it
// lists, read by the report through the window's data set
// "DS_MonthlyDates". Works over the narrow ICalendarReportContext the window
// implements and the report module's script host (IReportScriptHost).

#include "exchange/reports/FastExportFunctions.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <vector>

class IReportScriptHost;
class T7650CalendarBasicEntry;
class TSymbianCalendar;

class ICalendarReportContext
{
public:
    virtual ~ICalendarReportContext() = default;
    virtual TSymbianCalendar *ReportCalendar() const = 0;
    // Where the phone keeps its to-dos: the report's calendar on phones
    // with the newer calendar commands, else the phone's to-do list.
    virtual TSymbianCalendar *ReportToDoList() const = 0;
    // The entry passes the window's filters and is listed (or selected
    // when several rows are).
    virtual bool EntryInReport(T7650CalendarBasicEntry &entry) const = 0;
    virtual bool PlannerShown() const = 0;
    virtual QDate ReportCurrentDate() const = 0;
    // A yes-or-no question; true for Yes.
    virtual bool AskReport(const QString &text) = 0;
};

inline constexpr const char MonthlyDataSetName[] = "DS_MonthlyDates";
// A cell lists at most this many entries when the report limits them.
inline constexpr int MonthlyCellLimit = 5;
inline constexpr int MonthlyCellCount = 35;

class TCalendarMonthlyReport : public IReportCalendarSide
{
public:
    // `host` null: the report module's while it runs a report.
    explicit TCalendarMonthlyReport(ICalendarReportContext &context, IReportScriptHost *host = nullptr)
        : Context(context), FixedHost(host)
    {
    }

    void PrepareMonthlyReport() override;
    // `dayNumber`: the cell, 0 to 34.
    void ReportDayData(int dayNumber) override;
    // One field of the data set's record `record` (from 0).
    QVariant DS_MonthlyDatesGetValue(const QString &field, int record) const;

    int ReportYear = 0;
    int ReportMonth = 0;
    int ReportDay = 0;
    // 1 Monday ... 7 Sunday.
    int ReportWeekday = 0;
    QDate ReportFirstDay;
    bool ReportShowToDo = false;
    std::vector<T7650CalendarBasicEntry *> ReportDayEntries;

private:
    IReportScriptHost *Host() const;
    void CollectDay(const QDate &day);
    void CollectToDos(const QDate &day);

    ICalendarReportContext &Context;
    IReportScriptHost *FixedHost;
};
