#pragma once
// An application's icon for the windows: the BMP file image the
// applications service holds (AppIcons.h) as a picture.

#include <QByteArray>
#include <QImage>

// A null picture for empty bytes or bytes that are no BMP.
QImage BmpToImage(const QByteArray &bmp);
