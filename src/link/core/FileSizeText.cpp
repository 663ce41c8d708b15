/*
 * Turns byte counts into short size texts with a translated unit word, and into rounded-up
 * kilobytes. The size is divided by 1024 step by step in unsigned integer arithmetic; each
 * division leaves the two decimals that go with the new whole number, and the unit is the step at
 * which the whole falls below 1024. The one-argument form supplies the decimal separator of the
 * program's language.
 */
#include "link/core/FileSizeText.h"

#include "link/core/Locales.h"

#include <QCoreApplication>

namespace {

// Each unit is a word of its own in a translation, which may name it as its
// language does ("KB" rather than "KBytes").
const char *const UnitNames[] = {
    QT_TRANSLATE_NOOP("FileSizeText", "bytes"),  QT_TRANSLATE_NOOP("FileSizeText", "Kbytes"),
    QT_TRANSLATE_NOOP("FileSizeText", "Mbytes"), QT_TRANSLATE_NOOP("FileSizeText", "Gbytes"),
    QT_TRANSLATE_NOOP("FileSizeText", "Tbytes"), QT_TRANSLATE_NOOP("FileSizeText", "Pbytes"),
    QT_TRANSLATE_NOOP("FileSizeText", "Ebytes")};

QString UnitName(int unit)
{
    return QCoreApplication::translate("FileSizeText", UnitNames[unit]);
}

} // namespace

QString FormatFileSize(qint64 size, QChar decimalSeparator)
{
    static constexpr int largestUnit = 6;
    // The magnitude as unsigned, so that the most negative size has one too.
    quint64 whole = size < 0 ? 0 - quint64(size) : quint64(size);
    int unit = largestUnit;
    int hundredths = 0;
    bool remainderSeen = false;
    for (int step = 0; step <= largestUnit; ++step) {
        if (whole < 1024) {
            unit = step;
            if (remainderSeen)
                ++hundredths;
            if (hundredths == 100) {
                hundredths = 0;
                ++whole;
            }
            // A carry can lift 1023 to 1024; the loop then goes on, so that the size moves to the
            // next unit.
            if (whole < 1024)
                break;
        }
        if (whole % 10 > 0)
            remainderSeen = true;
        hundredths = int((whole % 1024) * 1000 / 1024) / 10;
        whole /= 1024;
    }
    if (unit == 0)
        return QString::number(size) + QLatin1Char(' ') + UnitName(0);

    QString fraction;
    if (hundredths > 0) {
        // 5 hundredths need a zero in front ("05"), while 50 loses its last one ("5") and 12
        // stays.
        if (hundredths < 10)
            fraction = QLatin1Char('0') + QString::number(hundredths);
        else
            fraction = QString::number(hundredths % 10 == 0 ? hundredths / 10 : hundredths);
        fraction.prepend(decimalSeparator);
    }
    QString text = QString::number(whole) + fraction + QLatin1Char(' ') + UnitName(unit);
    if (size < 0)
        text += QStringLiteral("(+)");
    return text;
}

QString FormatFileSize(qint64 size)
{
    return FormatFileSize(size, LanguageLocale().decimalPoint().at(0));
}

qint64 SizeInKB(qint64 size)
{
    // 1025 gives 2 and 1024 gives 1. Adding 1023 before the division would overflow near the
    // largest qint64.
    return size / 1024 + (size % 1024 != 0 ? 1 : 0);
}
