#pragma once
// The to-do window's layout as kept between runs: the section "To-Do List"
// of the program's registry key, one value per column from "Column3" on,
// and the header's sort column and direction. A value that is missing keeps
// what the window gives as its default.

#include <QString>

#include <array>

namespace Zandrel {
class RegIniFile;
}

struct TToDoListSettings
{
    // The widths of the "Subject", "Alarm" and "Due Date" columns (3 to 5).
    std::array<int, 3> Widths{86, 180, 120};
    int SortColumn = 1;
    // 0 ascending, 1 descending.
    int SortDirection = 0;

    bool operator==(const TToDoListSettings &) const = default;
};

// The first column whose width is kept.
inline constexpr int FirstStoredColumn = 3;

// The stored values; `defaults` for those missing.
TToDoListSettings ReadToDoListSettings(const Zandrel::RegIniFile &ini, const TToDoListSettings &defaults);
TToDoListSettings ReadToDoListSettings(const TToDoListSettings &defaults);
void WriteToDoListSettings(Zandrel::RegIniFile &ini, const TToDoListSettings &settings);
// False (with the reason) when the registry file could not be written.
bool SaveToDoListSettings(const TToDoListSettings &settings, QString *error = nullptr);
