// How texts look on both sides of the desktop contact exchanges: a
// property's text cleaned as a phone field holds it (one line, no control
// characters at the ends), a note's lines, line breaks as the desktop
// writes them, and a date-time field's text.
//
// Failures: none; every text has a cleaned form.

#include "contacts/exchange/DesktopContactExchange.h"

#include <charconv>

namespace {

bool IsTrimmedChar(QChar c)
{
    return c.isSpace() || c.category() == QChar::Other_Control;
}

} // namespace

QString TrimControls(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsTrimmedChar(text.at(begin)))
        ++begin;
    while (end > begin && IsTrimmedChar(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

QString DialledNumber(const QString &number)
{
    QString dialled;
    for (const QChar c : number) {
        if (c.isDigit() || c == QLatin1Char('+') || c == QLatin1Char('*') || c == QLatin1Char('#'))
            dialled += c;
        else if (c.isLetter())
            dialled += c.toLower();
    }
    return dialled;
}

QString DateTimeFieldText(TDateTime value)
{
    // Fixed notation, as the field reads it back, in the fewest digits that
    // keep the value.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString CleanOutlookText(const QString &text)
{
    QString cleaned = text;
    for (QChar &c : cleaned) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
        else if (c == QChar(0x00B8))
            c = QChar(0x0435);
    }
    return TrimControls(cleaned);
}

QString CleanDesktopContactNote(const QString &text)
{
    QString note = text;
    note.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    note.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = note.split(QLatin1Char('\n'));
    // Each line as any other text, but for its ends: a note's indentation
    // is its writer's.
    for (QString &line : lines) {
        for (QChar &c : line) {
            if (c == QLatin1Char('\t'))
                c = QLatin1Char(' ');
            else if (c == QChar(0x00B8))
                c = QChar(0x0435);
        }
    }
    return TrimControls(lines.join(QLatin1Char('\n')));
}

QString NormalizeLineBreaks(const QString &text)
{
    QString result;
    result.reserve(text.size() + text.count(QLatin1Char('\n')));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\n') && (i == 0 || text.at(i - 1) != QLatin1Char('\r')))
            result += QLatin1Char('\r');
        result += c;
    }
    return result;
}
