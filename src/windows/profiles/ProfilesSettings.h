#pragma once
// The registry key "Profiles": the widths of the profiles grid's columns,
// one value each. A missing or unreadable value keeps the width given.

#include "windows/profiles/ProfilesGridModel.h"

#include <array>

using TProfilesColumnWidths = std::array<int, ProfilesColumnCount>;

void LoadProfilesColumnWidths(TProfilesColumnWidths &widths);
bool SaveProfilesColumnWidths(const TProfilesColumnWidths &widths);
