/*
 * Checks that the list separator is a semicolon for locales whose decimals use a comma, where a
 * comma between items would be ambiguous, and a comma for the others.
 */
#include "link/core/Locales.h"

#include <gtest/gtest.h>

TEST(ListSeparator, IsASemicolonExactlyWhereDecimalsUseAComma)
{
    const struct
    {
        QLocale::Language language;
        QLocale::Territory territory;
        char separator;
    } rows[] = {
        {QLocale::English, QLocale::UnitedStates, ','},
        {QLocale::English, QLocale::UnitedKingdom, ','},
        {QLocale::German, QLocale::Germany, ';'},
        {QLocale::French, QLocale::France, ';'},
        {QLocale::Russian, QLocale::Russia, ';'},
        {QLocale::Japanese, QLocale::Japan, ','},
        {QLocale::C, QLocale::AnyTerritory, ','},
    };
    // The locale's name is printed on failure to tell the rows apart.
    for (const auto &row : rows) {
        const QLocale locale(row.language, row.territory);
        EXPECT_EQ(ListSeparator(locale), QLatin1Char(row.separator)) << locale.name().toStdString();
    }
}
