/*
 * Turns calendar entries into rows of display text, so that whoever writes a file needs only the
 * rows. CalendarExportRows passes each listed entry to CalendarExportRowOf, which names the kind,
 * flattens subject and location to one line, builds the date text by kind and adds alarm and
 * recurrence. Labels are translated as a row is built, so a row keeps the language in use at that
 * moment.
 */
#include "services/calendar/files/CalendarExportCells.h"

#include "link/core/DateTimeValue.h"
#include "services/calendar/model/CalendarEntry.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>

namespace {

QString ExportCellTr(const char *text)
{
    // The context has to equal the one in the QT_TRANSLATE_NOOP marks; otherwise no translation is
    // found and the English text comes back.
    return QCoreApplication::translate("TCalendarForm", text);
}

QString ExportKindName(int kind)
{
    // The entry's kind number is the index, so the order is fixed. A number outside 0 to 6 gives
    // an empty name.
    static const char *const names[] = {
        QT_TRANSLATE_NOOP("TCalendarForm", "Meeting"),     QT_TRANSLATE_NOOP("TCalendarForm", "Memo"),
        QT_TRANSLATE_NOOP("TCalendarForm", "Anniversary"), QT_TRANSLATE_NOOP("TCalendarForm", "Appointment"),
        QT_TRANSLATE_NOOP("TCalendarForm", "Reminder"),    QT_TRANSLATE_NOOP("TCalendarForm", "All day event"),
        QT_TRANSLATE_NOOP("TCalendarForm", "Task"),
    };
    return kind >= 0 && kind < 7 ? ExportCellTr(names[kind]) : QString();
}

QString ExportRecurrence(T7650CalendarBasicEntry &entry)
{
    if (!entry.GetRepeating())
        return {};
    const char *text = nullptr;
    switch (entry.GetRecurrenceType()) {
    case 1: text = QT_TRANSLATE_NOOP("TCalendarForm", "Daily. Every %1 day(s)."); break;
    case 2: text = QT_TRANSLATE_NOOP("TCalendarForm", "Weekly. Every %1 week(s)."); break;
    case 3:
    case 4: text = QT_TRANSLATE_NOOP("TCalendarForm", "Monthly. Every %1 month(s)."); break;
    case 5:
    case 6: text = QT_TRANSLATE_NOOP("TCalendarForm", "Yearly. Every %1 year(s)."); break;
    default: return {};
    }
    // The interval goes in after translation, so a translated text must keep its %1. Type 2 with
    // Interval 3 gives "Weekly. Every 3 week(s)."
    return ExportCellTr(text).arg(entry.Interval);
}

} // namespace

QStringList CalendarExportHeaders()
{
    return {ExportCellTr(QT_TRANSLATE_NOOP("TCalendarForm", "Kind:")),
            ExportCellTr(QT_TRANSLATE_NOOP("TCalendarForm", "Subject:")),
            ExportCellTr(QT_TRANSLATE_NOOP("TCalendarForm", "Date:")),
            ExportCellTr(QT_TRANSLATE_NOOP("TCalendarForm", "Alarm:")),
            ExportCellTr(QT_TRANSLATE_NOOP("TCalendarForm", "Recurrence:"))};
}

QString CalendarExportLine(const QString &text)
{
    // CR LF stands first so that the pair matches as one break and leaves one blank, not two.
    static const QRegularExpression breaks(QStringLiteral("\r\n|[\r\n\u2028\u2029]"));
    QString line = text;
    return line.replace(breaks, QStringLiteral(" "));
}

TCalendarExportRow CalendarExportRowOf(T7650CalendarBasicEntry &entry, const QString &dateFormat)
{
    TCalendarExportRow row;
    const int kind = entry.GetEntryKind();
    row.Kind = ExportKindName(kind);

    row.Subject = CalendarExportLine(entry.GetText());
    row.SubjectWidth = int(row.Subject.size());
    if (entry.IsTimed()) {
        if (!entry.Location.isEmpty())
            row.Subject = QStringLiteral("[ ") + CalendarExportLine(entry.Location) + QStringLiteral(" ] ")
                          + row.Subject;
        // The brackets and their blanks take 5 characters. "Lunch" at "Cafe" becomes "[ Cafe ]
        // Lunch", width 14; without a location it stays "Lunch" but counts as 10.
        row.SubjectWidth = int(row.Subject.size()) + (entry.Location.isEmpty() ? 5 : 0);
    }

    const QString time = QStringLiteral("hh:mm");
    const QDateTime start = DecodeDateTime(entry.GetDisplayDate());
    QString when = start.date().toString(dateFormat);
    if (kind == 0 || kind == 3 || kind == 4)
        when += QLatin1Char(' ') + start.time().toString(time);
    QString end;
    // Kind 0 ends with date and time, 1 and 5 with the date, 3 with the time. Kind 3 from 09:00 to
    // 10:30 reads "09:00 -  10:30" after its date, with two blanks behind the dash. Other kinds
    // have no end part.
    if (kind == 0 || kind == 1 || kind == 5 || kind == 3) {
        const QDateTime finish = DecodeDateTime(entry.GetEndDate());
        if (kind != 3)
            end = finish.date().toString(dateFormat);
        // An appointment's end part is its time alone, after the blank.
        if (kind == 0 || kind == 3)
            end += QLatin1Char(' ') + finish.time().toString(time);
    }
    row.DateTime = end.isEmpty() ? when : when + QStringLiteral(" - ") + end;

    if (entry.GetHasAlarm()) {
        const QDateTime alarm = DecodeDateTime(entry.GetAlarmDateTime());
        row.Alarm = alarm.date().toString(dateFormat) + QLatin1Char(' ') + alarm.time().toString(time);
    }
    row.Recurrence = ExportRecurrence(entry);
    return row;
}

QList<TCalendarExportRow> CalendarExportRows(const QList<T7650CalendarBasicEntry *> &entries,
                                             const QString &dateFormat)
{
    QList<TCalendarExportRow> rows;
    rows.reserve(entries.size());
    for (T7650CalendarBasicEntry *entry : entries)
        rows << CalendarExportRowOf(*entry, dateFormat);
    return rows;
}

QString CalendarExportDateFormat()
{
    return QLocale().dateFormat(QLocale::ShortFormat);
}
