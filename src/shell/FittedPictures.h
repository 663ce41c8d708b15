#pragma once
// Fitting a picture into a box of fixed size for the picture columns of the
// windows (the phone picture, the applications' icons): the picture keeps its
// proportions, is never enlarged and sits in the middle of a white box. A
// column of small icons must not blow a tiny picture up, which is why this is
// not link/media/PictureFitting (that one fills its box either way).

#include <QImage>
#include <QSize>

// The size a gw x gh picture takes inside a bw x bh box: its own when it
// fits, else shrunk keeping its aspect (the side that overflows most fills
// the box, the other is cut down to whole pixels).
QSize FitSizeInBounds(int gw, int gh, int bw, int bh);

// A width x height picture with `graphic` stretched to FitSizeInBounds and
// centred on a white background; a null picture for a null or empty graphic.
QImage CreateFittedBitmap(const QImage &graphic, int width, int height);
