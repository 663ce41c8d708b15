/*
 * Words the status bar's four texts from plain counts, without touching a widget. The number of
 * selected rows steers two of them: from two on, the position text and the duration text speak of
 * the selection, otherwise of the focused row and the whole list.
 */
#include "windows/calllog/CallsLogStatusTexts.h"

#include "services/log/CallsLogTexts.h"

#include <QCoreApplication>

namespace {

// The context of this file's texts in the language files.
struct LogStatusTexts
{
    Q_DECLARE_TR_FUNCTIONS(TCallsLogForm)
};

} // namespace

QStringList CallsLogStatusTexts(const TCallsLogCounts &counts)
{
    QString position;
    // The order of the tests matters: a selection of two or more wins over the focus, and an empty
    // list is what remains at the end. With 12 rows and Focused at 4 the text is event 5 of 12, as
    // rows count from 0 but are shown from 1.
    if (counts.Selected >= 2)
        position =
            LogStatusTexts::tr("Selected <font color=\"clBlue\">%1</font> events of <font color=\"clBlue\">%2</font>")
                .arg(counts.Selected)
                .arg(counts.Rows);
    else if (counts.Focused < 0 && counts.Rows > 0)
        position = LogStatusTexts::tr("Events count <font color=\"clBlue\">%1</font>").arg(counts.Rows);
    else if (counts.Rows > 0)
        position = LogStatusTexts::tr("Event <font color=\"clBlue\">%1</font> of <font color=\"clBlue\">%2</font>")
                       .arg(counts.Focused + 1)
                       .arg(counts.Rows);
    else
        position = LogStatusTexts::tr("No events");

    const QString listed = counts.Rows > 0
                               ? LogStatusTexts::tr("Filtered: <font color=\"clBlue\">%1</font>").arg(counts.Rows)
                               : LogStatusTexts::tr("No filtered records");
    const QString period = LogStatusTexts::tr("Period: <font color=\"clBlue\">%1</font>")
                               .arg(FormatPeriod(counts.PeriodFirst, counts.PeriodLast));
    // One selected row still gives the sum of the whole list; the sum of the selection appears
    // from two rows on.
    const QString duration = counts.Selected < 2
        ? LogStatusTexts::tr("Summary duration: <font color=\"clBlue\">%1</font>")
              .arg(FormatDuration(counts.DurationAll))
        : LogStatusTexts::tr("Duration of selected: <font color=\"clBlue\">%1</font>")
              .arg(FormatDuration(counts.DurationSelected));
    // The place in the list is the panel's number: the window reads entries 0 to 3 without asking
    // for the size.
    return {position, listed, period, duration};
}
