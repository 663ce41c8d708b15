#pragma once
// What the applications window keeps in the registry key "AppMan": the run
// history, the filter record and the column layout. The two binary values
// are stored byte for byte, so files written by earlier runs read alike.

#include "windows/applications/AppManFilter.h"

#include <QByteArray>
#include <QStringList>

#include <array>

// The columns with a stored entry: Title, Storage, Kind, Size, Path to main
// file (the icon column has none).
inline constexpr int AppStoredColumnCount = 5;
inline constexpr int AppColumnsValueSize = 8 * AppStoredColumnCount;

struct TAppColumnEntry
{
    bool Visible = true;
    qint32 Width = 0; // 0 or less: the design width
};

using TAppColumnEntries = std::array<TAppColumnEntry, AppStoredColumnCount>;

struct TAppManSettings
{
    QStringList RunHistory;
    TAppFilter Filter;
    TAppColumnEntries Columns{};
};

// "Columns": eight bytes a column (visible byte, three zero bytes, width
// little-endian).
QByteArray EncodeAppColumns(const TAppColumnEntries &columns);
// The bytes present over `columns`; false, changing nothing, for a value
// longer than the record.
bool DecodeAppColumns(const QByteArray &bytes, TAppColumnEntries &columns);

// Reads the key's values in order over `settings`. A value that does not
// fit its record (or is of another type) ends the reading: the values after
// it keep what `settings` had.
void LoadAppManSettings(TAppManSettings &settings);
// False when the key could not be opened or written.
bool SaveAppManSettings(const TAppManSettings &settings);
