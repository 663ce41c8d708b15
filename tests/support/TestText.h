#pragma once
// Texts in tests: S() makes a QString of a UTF-8 literal, and a QString
// prints as quoted text in a failed comparison.

#include <QString>

#include <ostream>

inline QString S(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
