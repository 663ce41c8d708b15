#include "shell/ReleaseDate.h"

#include <QTime>

#include <array>

// Read by hand: the text's form is fixed, and a locale's date parser costs
// the start a couple of milliseconds for one English date.
QDate CompilerDateToDate(std::string_view text)
{
    static constexpr std::array<std::string_view, 12> monthNames = {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (text.size() != 11 || text[3] != ' ' || text[6] != ' ')
        return QDate();
    int month = 0;
    while (month < 12 && monthNames[month] != text.substr(0, 3))
        ++month;
    if (month == 12)
        return QDate();
    const auto digit = [](char c) { return c >= '0' && c <= '9' ? c - '0' : -1; };
    const int dayTens = text[4] == ' ' ? 0 : digit(text[4]);
    const int dayUnits = digit(text[5]);
    int year = 0;
    for (const char c : text.substr(7)) {
        if (digit(c) < 0)
            return QDate();
        year = year * 10 + digit(c);
    }
    if (dayTens < 0 || dayUnits < 0)
        return QDate();
    // QDate is invalid for a day the month does not have.
    return QDate(year, month + 1, dayTens * 10 + dayUnits);
}

TDateTime ReleaseDate()
{
    static const TDateTime date = EncodeDateTime(CompilerDateToDate(__DATE__), QTime(0, 0));
    return date;
}
