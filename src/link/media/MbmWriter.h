#pragma once
// Symbian multi-bitmap files of our own making, for the phone's wallpaper
// and operator logo: every picture stored uncompressed as 16-bit colour
// (5-6-5), the form the phone's bitmap server takes without converting.
//
// Layout (32-bit little-endian numbers): the UIDs 0x10000037 (a direct file
// store), 0x10000042 (a multi-bitmap file) and 0, their checksum, then at 16
// the offset of the bitmap table. Each picture follows as a 40-byte header
// (total size, header size 40, width, height, width and height in twips at
// 15 twips a pixel, 16 bits per pixel, colour flag 1, no palette, no
// compression) and its rows, each padded to 32 bits. The table closes the
// file: the count, then the offset of each picture.
//
// Nothing here reads MBM files; the reader (MbmReader) is separate so that
// each checks the other.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

class QIODevice;

// The whole file for `pictures`, in their order; a null picture is stored
// as an empty one (0 x 0).
QByteArray MbmColor16Bytes(const QList<QImage> &pictures);

// Writes the file to an open device; false when the device refuses a byte.
bool WriteMbmColor16(QIODevice &device, const QList<QImage> &pictures);
// Writes the file atomically: an existing file stays whole unless the new one
// was written completely. `error` (when given) says why it failed.
bool WriteMbmColor16(const QString &path, const QList<QImage> &pictures, QString *error = nullptr);
