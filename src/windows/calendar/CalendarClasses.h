#pragma once
// The planner's day columns: which days the planner shows for a day, the
// chosen days, a work week, a week or a month, and the header captions over
// them. A week starts on the options' first weekday (1 Monday, 7 Sunday), so
// the week and work week shown always contain the day asked for.

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

struct TPlannerColumn
{
    int Index = 0;
    QDateTime Date = QDateTime::currentDateTime();
    QDate Day() const { return Date.date(); }
};

class TPlannerColumns
{
public:
    TPlannerColumns() { Columns.append(TPlannerColumn{}); }

    void SetDay(const QDateTime &date);
    void SetDates(const QList<QDateTime> &dates);
    void SetWorkWeek(const QDateTime &date);
    void SetWeek(const QDateTime &date);
    void SetMonth(const QDateTime &date);
    void Clear() { Columns.clear(); }
    int Count() const { return int(Columns.size()); }
    // Null outside 0..Count()-1.
    const TPlannerColumn *Items(int index) const;
    const TPlannerColumn *FindByDate(const QDate &day) const;
    bool Contains(const QDate &day) const { return FindByDate(day) != nullptr; }
    // Index of the column showing the day, -1 for none.
    int IndexOf(const QDate &day) const;

    // The header captions: the first (over the time sidebar) empty, then one
    // per column in the format the locale's short date order calls for.
    QStringList HeaderCaptions(const QLocale &locale = QLocale()) const;
    // The same captions as one text, each after a line break.
    QString HeaderText(const QLocale &locale = QLocale()) const;

    // The first day of the week containing `day` for the options' WeekStart.
    static QDate WeekFirstDay(const QDate &day, int weekStart);
    // The caption format by the first letter of a short date format; empty
    // for a format that starts otherwise.
    static QString HeaderFormat(const QString &shortDateFormat);

    // The options' WeekStart the columns use; read when a week is set.
    int WeekStart = 1;

private:
    void SetRange(const QDateTime &first, int count);
    QList<TPlannerColumn> Columns;
};
