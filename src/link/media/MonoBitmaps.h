#pragma once
// The black-and-white picture files of older phones (logos, caller group
// pictures, start-up screens): NOL, NGG, OTA, NLM and NSL. A pixel is black
// ("set") when its colour is exactly black; its alpha plays no part, so a
// transparent black pixel is set and a very dark grey one is clear.
//
// Every format keeps the width and the height in one byte each, so a picture
// wider or higher than 255 pixels is refused rather than written with a cut
// size. Each writer takes a device or a path; the path form replaces the file
// only when every byte was written, and writes nothing when it refuses.

#include <QByteArray>
#include <QIODevice>
#include <QImage>
#include <QString>

// Named in the files the writers make.
inline constexpr char MonoBitmapCreditText[] = "This file was created by Zandrel II, (c) Kestar Software";
inline constexpr char MonoBitmapVersionText[] = "Zandrel II";

// The pixels in raster order as one bit stream, eight to a byte, the first
// pixel in the most significant bit. Rows are not padded to whole bytes; the
// last byte holds the remaining pixels in its high bits. OTA's layout.
QByteArray PackBitmapRows(const QImage &bitmap);
// NLM's layout, the same as OTA's.
QByteArray PackBitmapRowsNLM(const QImage &bitmap);
// NSL's layout: bands of eight rows from the top; for each band one byte per
// column, left to right, whose bit k (k = 0 the least significant) is the
// band's row k. Rows below the picture's last give no bit.
QByteArray PackBitmapColumns(const QImage &bitmap);

// False for a null picture, one wider or higher than 255 pixels (nothing is
// written then) or a write the device refused.
bool SaveBitmapAsNOL(const QImage &bitmap, QIODevice &device);
bool SaveBitmapAsNOL(const QImage &bitmap, const QString &fileName);
bool SaveBitmapAsNGG(const QImage &bitmap, QIODevice &device);
bool SaveBitmapAsNGG(const QImage &bitmap, const QString &fileName);
bool SaveBitmapAsOTA(const QImage &bitmap, QIODevice &device);
bool SaveBitmapAsOTA(const QImage &bitmap, const QString &fileName);
// `kind` is the picture kind byte in the header; pictures saved by name are
// of kind 1.
bool SaveBitmapAsNLM(const QImage &bitmap, QIODevice &device, quint8 kind);
bool SaveBitmapAsNLM(const QImage &bitmap, const QString &fileName, quint8 kind);
bool SaveBitmapAsNSL(const QImage &bitmap, QIODevice &device);
bool SaveBitmapAsNSL(const QImage &bitmap, const QString &fileName);
