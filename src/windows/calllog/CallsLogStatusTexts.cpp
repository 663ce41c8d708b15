#include "windows/calllog/CallsLogStatusTexts.h"

#include "services/log/CallsLogTexts.h"

#include <QCoreApplication>

namespace {

QString StatusTr(const char *text)
{
    return QCoreApplication::translate("TCallsLogForm", text);
}

} // namespace

QStringList CallsLogStatusTexts(const TCallsLogCounts &counts)
{
    QString position;
    if (counts.Selected >= 2)
        position = StatusTr("Selected <font color=\"clBlue\">%1</font> events of <font color=\"clBlue\">%2</font>")
                       .arg(counts.Selected)
                       .arg(counts.Rows);
    else if (counts.Focused < 0 && counts.Rows > 0)
        position = StatusTr("Events count <font color=\"clBlue\">%1</font>").arg(counts.Rows);
    else if (counts.Rows > 0)
        position = StatusTr("Event <font color=\"clBlue\">%1</font> of <font color=\"clBlue\">%2</font>")
                       .arg(counts.Focused + 1)
                       .arg(counts.Rows);
    else
        position = StatusTr("No events");

    const QString listed = counts.Rows > 0
                               ? StatusTr("Filtered: <font color=\"clBlue\">%1</font>").arg(counts.Rows)
                               : StatusTr("No filtered records");
    const QString period = StatusTr("Period: <font color=\"clBlue\">%1</font>")
                               .arg(FormatPeriod(counts.PeriodFirst, counts.PeriodLast));
    const QString duration =
        counts.Selected < 2
            ? StatusTr("Summary duration: <font color=\"clBlue\">%1</font>").arg(FormatDuration(counts.DurationAll))
            : StatusTr("Duration of selected: <font color=\"clBlue\">%1</font>")
                  .arg(FormatDuration(counts.DurationSelected));
    return {position, listed, period, duration};
}
