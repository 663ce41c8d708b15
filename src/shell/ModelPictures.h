#pragma once
// The pictures of the phone models that the known-phones page shows beside
// each phone: which picture a model number gets, and the list of pictures
// (59 of 27 x 60 pixels; models of one family share their family's drawing).

#include <QList>
#include <QPixmap>
#include <QtGlobal>

inline constexpr int ModelImageCount = 59;
inline constexpr int ModelImageWidth = 27;
inline constexpr int ModelImageHeight = 60;

// The picture index of a model number, -1 for a model without a picture.
int ModelImageIndex(qint32 modelNumber);

// The pictures by index, made on first use (needs a GUI application).
const QList<QPixmap> &ModelsImageList();
