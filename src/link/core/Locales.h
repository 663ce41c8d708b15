#pragma once
// The locales comparisons, sorting and dates follow: the user's own and the
// machine's default one.

#include <QLocale>

// The user's locale (comparisons and sorting follow it).
QLocale UserLCID();
// The machine-wide default locale, falling back to the user's.
QLocale SystemLCID();
