#pragma once
// A small writer of Symbian multi-bitmap files for fixtures: the tests of
// the picture reader and the simulated phone's application icons and screen
// snapshot. It knows nothing of the reader and shares no code with it:
// pixel values go in already in the picture's own form and are only packed.

#include <QByteArray>
#include <QIODevice>
#include <QList>

#include <vector>

// One picture: its header fields and its pixel data as it is stored.
struct TMbmPicture
{
    quint32 Width = 0;
    quint32 Height = 0;
    quint32 BitsPerPixel = 24;
    quint32 Compression = 0;
    QByteArray Data;
};

// Pixel values in the picture's own form packed into rows padded to 32 bits:
// bits 0/1 (1 = black), palette indexes, 12-bit or 5-6-5 words, or for 24 and
// 32 bits colours as 0xRRGGBB (stored blue, green, red). `values` holds
// `rowLength` values per row, the row padding included where the caller
// wants to set it.
QByteArray MbmRows(const std::vector<quint32> &values, int rowLength, int height, int bitsPerPixel);

// Run-length data of `unitSize`-byte units: runs of equal units become
// repeats (a count byte below 128, then the unit), the rest literal runs
// (256 - n, then n units).
QByteArray MbmRuns(const QByteArray &units, int unitSize);

// The 40-byte header and the data.
QByteArray MbmPictureBytes(const TMbmPicture &picture);

// A multi-bitmap file: the UIDs, the table offset at 16, the pictures, then
// the table.
QByteArray MbmFileBytes(const QList<TMbmPicture> &pictures);
// An application information file: the UIDs, then from 20 the icon and the
// mask one after the other.
QByteArray AifFileBytes(const TMbmPicture &icon, const TMbmPicture &mask);
// A ROM image: its UID, the table, each picture behind its own UID with
// its header 20 bytes after it and two words after the header; no pixel
// data.
QByteArray RomMbmFileBytes(const QList<TMbmPicture> &pictures);

bool WriteMbmFile(QIODevice &device, const QList<TMbmPicture> &pictures);
