#pragma once
// The locales comparisons, sorting and dates follow: the user's own and the
// machine's default one.

#include <QLocale>

// The user's locale (comparisons and sorting follow it).
QLocale UserLCID();
// The machine-wide default locale, falling back to the user's.
QLocale SystemLCID();

// The locale of the language the program speaks, for the numbers its texts
// show: the user's own until a translation is in use, then the
// translation's, so that a text and its numbers read in one language.
QLocale LanguageLocale();
// Set by the language switch; the user's own again with the native language.
void SetLanguageLocale(const QLocale &locale);

// The character that separates the items of a list the user types or reads
// (categories, for one): "," unless the locale writes decimals with ",", then
// ";" so that a list of decimal numbers stays readable.
QChar ListSeparator(const QLocale &locale);
// The user's.
QChar ListSeparator();
