#pragma once
// The picture formats of the exporters' cells. Numbers: "0" a digit always
// written, "#" a digit written when it counts, "," anywhere in the whole
// part groups thousands with ",", "." the decimal point; text before the
// first and after the last of these is copied ("#,##0.00 EUR"). Decimals
// are always ".", whatever the user's locale, so files read the same
// everywhere. Dates and times use Qt's date-time picture ("dd.MM.yyyy",
// "hh:mm").

#include <QDateTime>
#include <QString>

namespace Zandrel {

QString FormatNumberPicture(double value, const QString &picture);
// Exact for every 64-bit value.
QString FormatNumberPicture(qint64 value, const QString &picture);
// Empty for an invalid date-time.
QString FormatDateTimePicture(const QDateTime &value, const QString &picture);

} // namespace Zandrel
