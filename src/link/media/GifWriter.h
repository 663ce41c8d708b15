#pragma once
// Writes a picture as a GIF89a file image: at most 256 colours (exact when
// the picture has no more, else reduced with dithering), one transparent
// colour for pixels that are mostly transparent.

#include <QByteArray>
#include <QImage>

// Empty for a null picture or one too large for the format (65535 pixels
// each way), and when the GIF module (giflib) cannot be loaded.
QByteArray EncodeGif(const QImage &image);
