#pragma once
// What the Java-archive module (zip/) offers the application icons: one
// entry of a ZIP archive read with minizip, loaded with the first archive
// read, so that a start does not load the library.

#include <QByteArray>
#include <QString>

// Sets `bytes` to the entry `name` of the archive at `archive` (names
// compared without regard to case); false when the archive cannot be opened
// or lacks the entry, the entry claims or expands to more than `limit`
// bytes, or it cannot be read.
using TReadZipEntryFunction = bool (*)(const QString &archive, const QString &name, qint64 limit, QByteArray &bytes);
inline constexpr char ReadZipEntrySymbol[] = "ZandrelReadZipEntry";
