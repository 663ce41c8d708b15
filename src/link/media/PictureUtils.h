#pragma once
// Picture routines the windows share: loading any known picture file, saving
// by the file's extension, size texts, grey copies and fitting a picture
// into a box keeping its proportions.

#include <QImage>
#include <QRect>
#include <QString>

// False when the file does not exist or holds no picture Qt can read (the
// format is judged by the content, not the name); `bitmap` then stays as it
// was. Transparency is kept.
bool LoadBitmapFromFile(QImage &bitmap, const QString &fileName);

// Saves by the extension, without regard to case: BMP, RLE, DIB as a bitmap
// file; GIF; JPG, JPEG, JFIF, JPE as JPEG; NOL, NGG, OTA, NLM (of kind 1) and
// NSL as the phones' black-and-white pictures (MonoBitmaps.h). Returns false,
// writing nothing, for a null picture, an extension it cannot write
// (metafiles among them), a picture wider or higher than 255 pixels in one
// of the phone formats, or a failed write; a failed write leaves an existing
// file whole.
bool SaveGraphicToFile(const QImage &graphic, const QString &fileName);

// "width x height", then " x <bits> bit" for the usual pixel depths; empty
// for a null picture.
QString GetBitmapInfoText(const QImage &bitmap);

// Turns the picture into 24-bit grey: each pixel becomes
// 0.3 red + 0.59 green + 0.11 blue in all three channels, rounded.
void ConvertToGrayscale(QImage &bitmap);

// The largest size of `source`'s proportions that `box` holds, found the way
// the windows always have: the width grows one pixel at a time (height =
// source height * width / source width, rounded down) until it reaches the
// box's width or the height reaches the box's height; the height never ends
// beyond the box.
QSize ProportionalSize(const QSize &source, const QSize &box);

// `target` becomes `source` stretched to ProportionalSize(source, target's
// size). Nothing for a null or zero-width source, or the same picture twice.
void FitBitmapProportional(const QImage &source, QImage &target);

// Where to draw a picture of `graphic` size inside `rect`: its own size when
// it is smaller both ways, else ProportionalSize, centred either way; `rect`
// itself for an empty size.
QRect GetProportionalRect(const QRect &rect, const QSize &graphic);
inline QRect GetProportionalRect(const QRect &rect, const QImage &graphic)
{
    return GetProportionalRect(rect, graphic.size());
}
