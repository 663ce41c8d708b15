#pragma once
// The day this build was made; the start-up reminder compares it with today.

#include "link/core/DateTimeValue.h"

TDateTime ReleaseDate();
