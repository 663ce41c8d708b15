#pragma once
// What the calendar window's monthly report needs of the report module while
// a report runs: the script's variables and the range of the window's user
// data set. The report module sets itself here for the time it runs a
// report; while none is set the window's report calls change only the
// window's own report state.

#include <QString>
#include <QVariant>

class IMonthlyReportHost
{
public:
    virtual ~IMonthlyReportHost() = default;
    virtual void SetVariable(const QString &name, const QVariant &value) = 0;
    // An unknown variable gives an invalid value.
    virtual QVariant Variable(const QString &name) const = 0;
    // The user data set of that name ends its range after `count` records.
    virtual void SetRangeEndCount(const QString &dataSet, int count) = 0;
};

inline IMonthlyReportHost *&MonthlyReportHostSlot()
{
    static IMonthlyReportHost *host = nullptr;
    return host;
}
// The report module's side while it runs a report; null otherwise.
inline IMonthlyReportHost *MonthlyReportHost()
{
    return MonthlyReportHostSlot();
}
inline void SetMonthlyReportHost(IMonthlyReportHost *host)
{
    MonthlyReportHostSlot() = host;
}
