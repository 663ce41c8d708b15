#pragma once
// The locales comparisons, sorting and dates follow: the user's own and the
// machine's default one.

#include <QLocale>

// The user's locale (comparisons and sorting follow it).
QLocale UserLCID();
// The machine-wide default locale, falling back to the user's.
QLocale SystemLCID();

// The character that separates the items of a list the user types or reads
// (categories, for one): "," unless the locale writes decimals with ",", then
// ";" so that a list of decimal numbers stays readable.
QChar ListSeparator(const QLocale &locale);
// The user's.
QChar ListSeparator();
