#include "link/core/FileSizeText.h"

#include "link/core/Locales.h"

#include <QCoreApplication>

QString FormatFileSize(qint64 size, QChar decimalSeparator)
{
    static constexpr char unitLetters[] = " KMGTPE";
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
            if (whole < 1024)
                break;
        }
        if (whole % 10 > 0)
            remainderSeen = true;
        hundredths = int((whole % 1024) * 1000 / 1024) / 10;
        whole /= 1024;
    }
    const QString bytes = QCoreApplication::translate("FileSizeText", "bytes");
    if (unit == 0)
        return QString::number(size) + QLatin1Char(' ') + bytes;

    QString fraction;
    if (hundredths > 0) {
        if (hundredths < 10)
            fraction = QLatin1Char('0') + QString::number(hundredths);
        else
            fraction = QString::number(hundredths % 10 == 0 ? hundredths / 10 : hundredths);
        fraction.prepend(decimalSeparator);
    }
    QString text = QString::number(whole) + fraction + QLatin1Char(' ') + QLatin1Char(unitLetters[unit]) + bytes;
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
    return size / 1024 + (size % 1024 != 0 ? 1 : 0);
}
