/*
 * Turns a count of seconds and a pair of date-times into translated display text. The duration is
 * plain division; the period is a calendar subtraction done by hand, from seconds up to years,
 * where each borrow carries into the next larger unit.
 */
#include "services/log/CallsLogTexts.h"

#include <QCoreApplication>
#include <QDate>
#include <QTime>

namespace {

// The context of this file's texts in the language files.
struct CallsLogTexts
{
    Q_DECLARE_TR_FUNCTIONS(CallsLogTexts)
};

QString TwoDigits(qint64 value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QString FormatDuration(qint64 seconds)
{
    QString text;
    if (seconds / 86400 > 0)
        text = CallsLogTexts::tr("%1 day(s)").arg(seconds / 86400);
    text += TwoDigits(seconds / 3600 % 24) + QLatin1Char(':') + TwoDigits(seconds / 60 % 60) + QLatin1Char(':')
          + TwoDigits(seconds % 60);
    return text;
}

QString FormatPeriod(TDateTime first, TDateTime last)
{
    QDate firstDate = DatePart(first);
    const QTime firstTime = TimePart(first);
    QDate lastDate = DatePart(last);
    const QTime lastTime = TimePart(last);
    const QTime midnight(0, 0);
    // The start moves back only when the dates differ: 10:00 to 12:00 on one day gives "1 day(s)
    // ", where moving both ends would give two.
    if (firstTime > midnight && firstDate != lastDate)
        firstDate = firstDate.addDays(-1);
    if (lastTime > midnight)
        lastDate = lastDate.addDays(1);
    if (!firstDate.isValid() || !lastDate.isValid())
        return QString();

    // The borrows raise the earlier date's next unit, unnormalised, as a
    // subtraction by hand does.
    int firstMinute = firstTime.minute();
    int firstHour = firstTime.hour();
    int firstDay = firstDate.day();
    int firstMonth = firstDate.month();
    int firstYear = firstDate.year();

    int seconds = lastTime.second() - firstTime.second();
    if (seconds < 0) {
        seconds += 60;
        ++firstMinute;
    }
    int minutes = lastTime.minute() - firstMinute;
    if (minutes < 0) {
        minutes += 60;
        ++firstHour;
    }
    int hours = lastTime.hour() - firstHour;
    if (hours < 0) {
        hours += 24;
        ++firstDay;
    }
    int days = lastDate.day() - firstDay;
    if (days < 0) {
        // The borrowed month has the length of the start's month, after any shift above: 30
        // January to 2 March, both at midnight, gives 2 - 30 + 31 = 3 days, and the raised month
        // leaves 3 - 2 = 1 month.
        days += firstDate.daysInMonth();
        ++firstMonth;
    }
    int months = lastDate.month() - firstMonth;
    if (months < 0) {
        months += 12;
        ++firstYear;
    }
    const int years = lastDate.year() - firstYear;
    Q_UNUSED(seconds);

    QString text;
    if (days > 0)
        text = CallsLogTexts::tr("%1 day(s) ").arg(days);
    // Larger units are prepended, so the text reads years, months, days.
    if (months > 0)
        text.prepend(CallsLogTexts::tr("%1 month(s) ").arg(months));
    if (years > 0)
        text.prepend(CallsLogTexts::tr("%1 year(s) ").arg(years));
    return text;
}
