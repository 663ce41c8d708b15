#pragma once
// What the call-log window keeps in the registry key "Options\Calls Log"
// between runs: sort order, column layout, switches and the filter.

#include "windows/calllog/CallLogFilter.h"

#include <QByteArray>

#include <array>

// The seven columns other than the photo, in the order their layout is
// stored: direction, kind, number, remote party, description, date-time,
// duration.
inline constexpr int StoredColumnCount = 7;

struct TColumnState
{
    qint32 Width = 0;
    bool Visible = true;
};

using TColumnStates = std::array<TColumnState, StoredColumnCount>;

struct TCallsLogSettings
{
    int SortColumn = 0;
    bool SortAscending = true;
    TColumnStates Columns{};
    bool ShowNames = false;
    bool ShowPhotos = false;
    bool ShowDeleted = false;
    TCallLogFilter Filter;
};

// "Columns": eight bytes a column (width, little-endian; visible byte; three
// zero bytes).
QByteArray EncodeColumnStates(const TColumnStates &columns);
// False, leaving `columns` as it is, for a value of another size.
bool DecodeColumnStates(const QByteArray &bytes, TColumnStates &columns);

// Reads what the key holds over `settings`; a missing key or value keeps
// what `settings` had, and the filter's values are read only for the filter
// stored as active. A registry error ends the reading silently.
void LoadCallsLogSettings(TCallsLogSettings &settings);
// Writes every value; false when the registry refused.
bool SaveCallsLogSettings(const TCallsLogSettings &settings);
