#pragma once
// The way between TBitmap and QImage, for the windows and the tests: the
// libraries below the user interface hold a TBitmap and never include this.

#include "link/media/Bitmap.h"

#include <QImage>

// A null QImage for an empty bitmap. No pixels are copied either way.
QImage BitmapToImage(const TBitmap &bitmap);
TBitmap ImageToBitmap(const QImage &image);
