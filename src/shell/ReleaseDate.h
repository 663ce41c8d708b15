#pragma once
// The day this build was made; the start-up reminder compares it with today.

#include "link/core/DateTimeValue.h"

#include <QDate>

#include <string_view>

TDateTime ReleaseDate();

// The day a compiler's __DATE__ names ("Mmm dd yyyy", the day padded with a
// blank, English month names); an invalid date for any other text.
QDate CompilerDateToDate(std::string_view text);
