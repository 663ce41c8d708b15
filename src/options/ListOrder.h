#pragma once
// The order of the option lists (countries, operators, SMS centres): the
// user's locale, letter case counting, on the wide texts themselves.

#include <QString>

// Below 0, 0 or above 0 as `a` sorts before, with or after `b`.
int CompareListTexts(const QString &a, const QString &b);
