#pragma once
// The picture hints of the gallery's grid: a row's picture at up to half
// the screen, in a hint window 5 pixels larger each way.

#include <QImage>
#include <QSize>

// `picture` fitted into half of `screen`: too wide becomes half the width,
// then too high half the height, each keeping the proportions (truncated).
QSize FitToHalfScreen(QSize picture, QSize screen);

// The hint of the picture in `localPath` for a screen of `screen`; null
// when the file gives no picture.
QImage PictureHintOf(const QString &localPath, QSize screen);
