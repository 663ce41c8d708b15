#pragma once
// "Apps.dat", the applications cache in the phone's cache folder (all
// integers little-endian):
//   header: 8 (the tag's length), the tag "#$ApMn%!", three bytes of no
//           meaning (kept as found), 1 and 1 (32-bit), the record count
//   record: Kind, Storage, IsCorrect (a byte each), Title (hex text), UID
//           (32-bit), Version (first, then second), PathToRun, Path,
//           RunFiles and IniFiles (hex texts, the lists' lines joined by
//           CR LF), 1 when an icon follows else 0, the icon as a whole BMP
//           file (its size from its own file header)
// A hex text is a 32-bit count n and n ASCII hex digits, four per UTF-16
// unit (high byte first). The file lists keep every character: the hex
// form carries UTF-16, so nothing is narrowed on the way.
//
// Nothing read from the file is trusted: every count and size is held
// against the bytes that remain before anything is allocated, and reading
// stops at the first record that cannot be read, keeping those before it.

#include <QByteArray>
#include <QString>

class QIODevice;
class TApplicationsList;

enum class TAppsFileRead {
    Read,       // every record read
    ForeignTag, // not an applications file: the list is left as it was
    Damaged,    // reading stopped at a damaged or cut record
};

// Replaces the list's applications with the file's (but not for a
// foreign tag, where the device goes back to where reading started).
// `spare` (when given) receives the header's three bytes of no meaning.
TAppsFileRead ReadAppsFile(QIODevice &device, TApplicationsList &list, QByteArray *spare = nullptr);

// False when the device refused some of it.
bool WriteAppsFile(QIODevice &device, const TApplicationsList &list, const QByteArray &spare = QByteArray());
// Written atomically: false, the old file staying whole, when it failed.
bool SaveAppsFile(const QString &fileName, const TApplicationsList &list, const QByteArray &spare = QByteArray());
