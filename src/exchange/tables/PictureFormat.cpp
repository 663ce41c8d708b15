/*
 * Turns numbers, dates and times into cell text by a picture. ParsePicture splits a number's
 * picture into prefix, suffix and digit counts; the number is then written as plain digits, and
 * Compose trims, pads, groups and joins them. Both number functions share these two steps and
 * differ only in how they get the digits.
 */
#include "exchange/tables/PictureFormat.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace Zandrel {

namespace {

struct TNumberPicture
{
    QString prefix;
    QString suffix;
    int minWholeDigits = 0;
    bool grouped = false;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool hasDigits = false;
};

bool IsPictureChar(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char(',') || c == QLatin1Char('.');
}

// Everything from the first to the last picture character is the body, split at its first point.
// #,##0.0# EUR gives at least one whole digit, grouping, one decimal at least and two at most, and
// a suffix of a blank and EUR.
TNumberPicture ParsePicture(const QString &picture)
{
    TNumberPicture parsed;
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < picture.size(); ++i) {
        if (IsPictureChar(picture[i])) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    // Without a picture character the whole picture is fixed text, which Compose returns in place
    // of the number.
    if (first < 0) {
        parsed.prefix = picture;
        return parsed;
    }
    parsed.hasDigits = true;
    parsed.prefix = picture.left(first);
    parsed.suffix = picture.mid(last + 1);
    const QString body = picture.mid(first, last - first + 1);
    const qsizetype point = body.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? body : body.left(point);
    const QString fraction = point < 0 ? QString() : body.mid(point + 1);
    parsed.minWholeDigits = int(whole.count(QLatin1Char('0')));
    parsed.grouped = whole.contains(QLatin1Char(','));
    parsed.minDecimals = int(fraction.count(QLatin1Char('0')));
    parsed.maxDecimals = parsed.minDecimals + int(fraction.count(QLatin1Char('#')));
    return parsed;
}

// `whole` and `fraction` are the digits of the absolute value; `fraction`
// has exactly maxDecimals digits.
QString Compose(const TNumberPicture &picture, bool negative, QString whole, QString fraction)
{
    if (!picture.hasDigits)
        return picture.prefix;
    while (whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    // Padding comes before grouping, so that added zeros are grouped too: 5 in 0,000 gives 0,005.
    if (whole.size() < picture.minWholeDigits)
        whole = QString(picture.minWholeDigits - whole.size(), QLatin1Char('0')) + whole;
    if (picture.grouped) {
        // Going from the right keeps the positions still to come valid: 1234567 gets a comma at 4,
        // then at 1.
        for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
            whole.insert(at, QLatin1Char(','));
    }
    while (fraction.size() > picture.minDecimals && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    const auto hasNonZero = [](const QString &digits) {
        return std::any_of(digits.begin(), digits.end(),
                           [](QChar c) { return c >= QLatin1Char('1') && c <= QLatin1Char('9'); });
    };
    // The sign is decided on the rounded digits: -0.004 in 0.00 is written 0.00, with no minus.
    const bool nonZero = hasNonZero(whole) || hasNonZero(fraction);
    QString text = (negative && nonZero) ? QStringLiteral("-") : QString();
    text += picture.prefix + whole;
    if (!fraction.isEmpty())
        text += QLatin1Char('.') + fraction;
    return text + picture.suffix;
}

} // namespace

QString FormatNumberPicture(double value, const QString &picture)
{
    const TNumberPicture parsed = ParsePicture(picture);
    // Infinity and NaN have no digits to fill in, so they are written without the picture.
    if (!std::isfinite(value))
        return QString::number(value);
    const QString digits = QString::number(std::fabs(value), 'f', parsed.maxDecimals);
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    return Compose(parsed, value < 0, point < 0 ? digits : digits.left(point),
                   point < 0 ? QString() : digits.mid(point + 1));
}

QString FormatNumberPicture(qint64 value, const QString &picture)
{
    const TNumberPicture parsed = ParsePicture(picture);
    QString whole = QString::number(value);
    const bool negative = whole.startsWith(QLatin1Char('-'));
    // The minus is taken off the text, not the number, because the lowest 64-bit value has no
    // positive counterpart.
    if (negative)
        whole.remove(0, 1);
    return Compose(parsed, negative, whole, QString(parsed.maxDecimals, QLatin1Char('0')));
}

QString FormatDateTimePicture(const QDateTime &value, const QString &picture)
{
    if (!value.isValid())
        return QString();
    // The C locale keeps month and day names in English on every system.
    return QLocale::c().toString(value, picture);
}

} // namespace Zandrel
