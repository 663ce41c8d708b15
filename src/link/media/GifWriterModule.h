#pragma once
// What the GIF module (gif/) offers EncodeGif: the one function that needs
// giflib, loaded with the first GIF written, so that a start does not load
// the library.

#include <QByteArray>

class QImage;

// Sets `gif` to the file image of `image`, empty where EncodeGif answers
// empty.
using TEncodeGifFunction = void (*)(const QImage *image, QByteArray *gif);
inline constexpr char EncodeGifSymbol[] = "ZandrelEncodeGif";
