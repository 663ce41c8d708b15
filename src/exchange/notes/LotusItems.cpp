// Reading item values of Notes documents whatever kind Notes stored them in.

#include "exchange/notes/LotusItems.h"

#include <cmath>
#include <limits>

namespace Zandrel {

namespace {

QString LotusValueText(const TNotesValue &value)
{
    // The kinds are tried one after another with get_if, which gives null on a mismatch instead of
    // throwing. A stored text goes out untouched, with its spaces.
    if (const auto *text = std::get_if<QString>(&value))
        return *text;
    if (const auto *integer = std::get_if<qint32>(&value))
        return QString::number(*integer);
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 comes out as "0.3", not
    // "0.30000000000000004".
    if (const auto *number = std::get_if<double>(&value))
        return QString::number(*number, 'g', 15);
    // What is left must be a date-time, because std::get throws on another kind. A kind added to
    // TNotesValue needs its own case above.
    return std::get<QDateTime>(value).toString(Qt::ISODate);
}

// A number's text with "." or "," as its decimal point.
bool LotusParseNumber(QString text, double &number)
{
    text = text.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    number = text.toDouble(&ok);
    return ok && std::isfinite(number);
}

qint32 LotusValueInteger(const TNotesValue &value)
{
    if (const auto *integer = std::get_if<qint32>(&value))
        return *integer;
    double number = 0;
    if (const auto *real = std::get_if<double>(&value))
        number = *real;
    else if (const auto *text = std::get_if<QString>(&value)) {
        bool ok = false;
        // Whole numbers are read directly. "2,7" fails here and goes through LotusParseNumber,
        // ending as 2.
        const qint32 whole = text->trimmed().toInt(&ok);
        if (ok)
            return whole;
        if (!LotusParseNumber(*text, number))
            return 0;
    } else {
        return 0;
    }
    // A damaged number far outside the range is no count of anything.
    if (!std::isfinite(number) || number > std::numeric_limits<qint32>::max()
        || number < std::numeric_limits<qint32>::min())
        return 0;
    // Rounds toward zero, 2.9 to 2 and -2.9 to -2. The range test has to come first, since
    // converting a double outside qint32 is undefined.
    return qint32(std::trunc(number));
}

} // namespace

QString LotusItemText(INotesDocument &document, const QString &name)
{
    const TNotesValues values = document.GetItemValue(name);
    return values.isEmpty() ? QString() : LotusValueText(values.first());
}

qint32 LotusItemInteger(INotesDocument &document, const QString &name)
{
    const TNotesValues values = document.GetItemValue(name);
    return values.isEmpty() ? 0 : LotusValueInteger(values.first());
}

bool LotusItemFlag(INotesDocument &document, const QString &name)
{
    // The conversion runs first, so the text "1" and the number 1.0 both count as set, while 2 and
    // -1 do not.
    return LotusItemInteger(document, name) == 1;
}

QDateTime LotusItemDateTime(INotesDocument &document, const QString &name)
{
    const TNotesValues values = document.GetItemValue(name);
    if (values.isEmpty())
        return {};
    // Nothing is converted here: a date kept as text gives a null date-time.
    const auto *value = std::get_if<QDateTime>(&values.first());
    return value ? *value : QDateTime();
}

QList<double> LotusItemNumbers(INotesDocument &document, const QString &name)
{
    // Skipped elements leave no gap, so positions can differ from the item's: 1, "x", "2,5" gives
    // 1 and 2.5.
    QList<double> numbers;
    for (const TNotesValue &value : document.GetItemValue(name)) {
        double number = 0;
        if (const auto *integer = std::get_if<qint32>(&value))
            numbers << *integer;
        else if (const auto *real = std::get_if<double>(&value)) {
            if (std::isfinite(*real))
                numbers << *real;
        } else if (const auto *text = std::get_if<QString>(&value)) {
            if (LotusParseNumber(*text, number))
                numbers << number;
        }
    }
    return numbers;
}

QList<QDateTime> LotusItemDateTimes(INotesDocument &document, const QString &name)
{
    QList<QDateTime> dates;
    for (const TNotesValue &value : document.GetItemValue(name)) {
        if (const auto *date = std::get_if<QDateTime>(&value))
            dates << *date;
    }
    return dates;
}

QString LotusTrimmedText(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    // Compares character codes, so a non-breaking space stays, unlike with QString::trimmed. In a
    // blank text first meets last and the result is empty.
    while (first < last && text.at(first).unicode() <= u' ')
        ++first;
    while (last > first && text.at(last - 1).unicode() <= u' ')
        --last;
    return text.mid(first, last - first);
}

} // namespace Zandrel
