#pragma once
// Picture files as the windows read and write them: loading any known
// picture, saving by the file's extension, size texts and grey copies.

#include <QImage>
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
