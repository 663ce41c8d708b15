#pragma once
// The pictures the applications service keeps: an application's icon and
// mask are held as the bytes of a BMP file, the form the service's cache
// file stores, so that the service itself needs QtCore only. These turn the
// pictures an application brings (the frames of its information file, the
// PNG icon of a Java archive) into such bytes; AppIconImage.h turns them
// into a QImage for the windows.

#include <QByteArray>
#include <QList>
#include <QString>

// The frames of a multi-bitmap or information file (MbmReader.h), each as
// a BMP file image, empty for a frame that could not be read. None when the
// file cannot be opened or holds no frame.
QList<QByteArray> MbmFramesToBmp(const QString &fileName);

// A PNG picture as a BMP file image; empty when the bytes are no PNG or
// claim a picture larger than an icon can sensibly be (more than 4096
// pixels on a side).
QByteArray PngToBmp(const QByteArray &png);

// The size of the BMP file image that `bytes` begins with, from its file
// header, checked against the header sizes it must at least hold; 0 when
// the bytes do not begin with one.
qint64 BmpFileSize(const QByteArray &bytes);
