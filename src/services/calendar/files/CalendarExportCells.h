#pragma once
// The five cells every calendar export writes for one listed entry (kind,
// subject, date and time, alarm, recurrence), the same for the window's own
// files and for the table exporters. Each value is one line: a line break
// in a subject or location would split a row of the line-based files.

#include <QList>
#include <QString>

class T7650CalendarBasicEntry;

struct TCalendarExportRow
{
    QString Kind;
    QString Subject;
    QString DateTime;
    QString Alarm;
    QString Recurrence;
    // The subject's width in the fixed-width file: a timed entry keeps room
    // for the location's brackets even when it has no location.
    int SubjectWidth = 0;
};

// The column headers of the window's own files, in column order.
QStringList CalendarExportHeaders();

// `text` as one line: every line break (CR LF, CR, LF, paragraph and line
// separators) as one blank.
QString CalendarExportLine(const QString &text);

// The cells of `entry`; dates in `dateFormat` (the user's short date
// format), times as "hh:mm".
TCalendarExportRow CalendarExportRowOf(T7650CalendarBasicEntry &entry, const QString &dateFormat);
QList<TCalendarExportRow> CalendarExportRows(const QList<T7650CalendarBasicEntry *> &entries,
                                             const QString &dateFormat);

// The user's short date format.
QString CalendarExportDateFormat();
