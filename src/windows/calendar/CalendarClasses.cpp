/*
 * Works out the days the planner shows and finds them again by index or date. Each setter replaces
 * the whole column list; the week and month setters first move back to the period's first day and
 * then count on from it. Captions are made afresh from the current columns, so they must be asked
 * for again after a setter has run.
 */
#include "windows/calendar/CalendarClasses.h"

void TPlannerColumns::SetDay(const QDateTime &date)
{
    Columns.clear();
    Columns.append(TPlannerColumn{0, date});
}

// The dates keep the order given and duplicates stay; a lookup by date then answers with the first
// of them. An empty list leaves no columns.
void TPlannerColumns::SetDates(const QList<QDateTime> &dates)
{
    Columns.clear();
    for (int i = 0; i < dates.size(); ++i)
        Columns.append(TPlannerColumn{i, dates[i]});
}

void TPlannerColumns::SetRange(const QDateTime &first, int count)
{
    Columns.clear();
    for (int i = 0; i < count; ++i)
        Columns.append(TPlannerColumn{i, first.addDays(i)});
}

void TPlannerColumns::SetWorkWeek(const QDateTime &date)
{
    SetRange(QDateTime(WeekFirstDay(date.date(), WeekStart), date.time()), 5);
}

void TPlannerColumns::SetWeek(const QDateTime &date)
{
    SetRange(QDateTime(WeekFirstDay(date.date(), WeekStart), date.time()), 7);
}

void TPlannerColumns::SetMonth(const QDateTime &date)
{
    // A day in February 2024 starts at the 1st and gives 29 columns.
    const QDate day = date.date();
    SetRange(QDateTime(QDate(day.year(), day.month(), 1), date.time()), day.daysInMonth());
}

const TPlannerColumn *TPlannerColumns::Items(int index) const
{
    return index >= 0 && index < Columns.size() ? &Columns[index] : nullptr;
}

int TPlannerColumns::IndexOf(const QDate &day) const
{
    for (int i = 0; i < Columns.size(); ++i)
        if (Columns[i].Day() == day)
            return i;
    return -1;
}

const TPlannerColumn *TPlannerColumns::FindByDate(const QDate &day) const
{
    return Items(IndexOf(day));
}

QDate TPlannerColumns::WeekFirstDay(const QDate &day, int weekStart)
{
    const int first = weekStart == 7 ? Qt::Sunday : Qt::Monday;
    // Adding 7 keeps the remainder from going negative. For a Wednesday (3), a Monday start goes
    // back (3-1+7)%7 = 2 days and a Sunday start (3-7+7)%7 = 3.
    return day.addDays(-((day.dayOfWeek() - first + 7) % 7));
}

QString TPlannerColumns::HeaderFormat(const QString &shortDateFormat)
{
    const char16_t first = shortDateFormat.isEmpty() ? u'\0' : shortDateFormat.at(0).toLower().unicode();
    switch (first) {
    case u'd':
        return QStringLiteral("d MMM, ddd");
    case u'm':
        return QStringLiteral("ddd, MMM d");
    case u'y':
        return QStringLiteral("ddd, d MMM");
    default:
        return {};
    }
}

QStringList TPlannerColumns::HeaderCaptions(const QLocale &locale) const
{
    const QString format = HeaderFormat(locale.dateFormat(QLocale::ShortFormat));
    // Because of this leading caption, column i has caption i+1.
    QStringList captions{QString()};
    for (const TPlannerColumn &column : Columns)
        captions.append(format.isEmpty() ? QString() : locale.toString(column.Day(), format));
    return captions;
}

QString TPlannerColumns::HeaderText(const QLocale &locale) const
{
    return HeaderCaptions(locale).join(QStringLiteral("\r\n"));
}
