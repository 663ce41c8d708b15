#pragma once
// The pictures of link/media over arbitrary bytes; the first byte chooses
// the reader or writer:
//   0  a multi-bitmap file (".mbm", ROM images), as the gallery reads it
//   1  an application information file (".aif"), as the applications
//      service turns its icon and mask into BMP images
//   2  the one-bit picture formats, from a picture the input describes
// The pictures read never exceed their side limit and the image's pixel
// budget, whatever sizes the headers claim; a one-bit file is as long as
// its header and the picture's bits say.

#include "FuzzInput.h"
#include "link/media/AppIconImage.h"
#include "link/media/AppIcons.h"
#include "link/media/MbmReader.h"
#include "link/media/MonoBitmaps.h"

#include <QBuffer>

namespace MediaFuzz {

inline void CheckFrames(const TMbmImage &image)
{
    qint64 pixels = 0;
    for (const TMbmFrame &frame : image.Frames) {
        ZANDREL_FUZZ_CHECK(frame.Image.width() <= TMbmImage::FrameSizeLimit);
        ZANDREL_FUZZ_CHECK(frame.Image.height() <= TMbmImage::FrameSizeLimit);
        pixels += qint64(frame.Image.width()) * frame.Image.height();
    }
    ZANDREL_FUZZ_CHECK(pixels <= TMbmImage::ImagePixelBudget);
}

inline void MultiBitmap(const QByteArray &bytes)
{
    TMbmImage image;
    image.IsAifLayout = false;
    image.LoadFromBytes(bytes);
    CheckFrames(image);
    // Every table entry takes four bytes of the file.
    ZANDREL_FUZZ_CHECK(image.GetFrameCount() <= bytes.size() / 4 + 1);
}

inline void InformationFile(const QByteArray &bytes)
{
    TMbmImage image;
    image.LoadFromBytes(bytes);
    CheckFrames(image);
    ZANDREL_FUZZ_CHECK(image.GetFrameCount() <= bytes.size() / 4 + 1);
    // As the applications service keeps an icon: BMP bytes that read back
    // at the frame's size.
    for (const TMbmFrame &frame : image.Frames) {
        if (frame.Image.isNull() || qint64(frame.Image.width()) * frame.Image.height() > 64 * 64)
            continue;
        QByteArray bmp;
        QBuffer buffer(&bmp);
        buffer.open(QIODevice::WriteOnly);
        ZANDREL_FUZZ_CHECK(frame.Image.save(&buffer, "bmp"));
        ZANDREL_FUZZ_CHECK(BmpFileSize(bmp) == bmp.size());
        ZANDREL_FUZZ_CHECK(BmpToImage(bmp).size() == frame.Image.size());
    }
}

// Width and height (one byte each), then the pixels, one bit each.
inline void OneBitPictures(const QByteArray &bytes)
{
    if (bytes.size() < 2)
        return;
    const int width = quint8(bytes[0]);
    const int height = quint8(bytes[1]);
    QImage picture(width, height, QImage::Format_RGB32);
    if (picture.isNull())
        return;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const qsizetype bit = qsizetype(y) * width + x;
            const qsizetype at = 2 + bit / 8;
            const bool set = at < bytes.size() && (quint8(bytes[at]) >> (bit % 8)) & 1;
            picture.setPixel(x, y, set ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    }
    const qsizetype rowBits = (qsizetype(width) * height + 7) / 8;
    ZANDREL_FUZZ_CHECK(PackBitmapRows(picture).size() == rowBits);
    ZANDREL_FUZZ_CHECK(PackBitmapRowsNLM(picture).size() == rowBits);
    ZANDREL_FUZZ_CHECK(PackBitmapColumns(picture).size() == qsizetype(width) * ((height + 7) / 8));
    using Writer = bool (*)(const QImage &, QIODevice &);
    const Writer writers[] = {
        [](const QImage &p, QIODevice &d) { return SaveBitmapAsNOL(p, d); },
        [](const QImage &p, QIODevice &d) { return SaveBitmapAsNGG(p, d); },
        [](const QImage &p, QIODevice &d) { return SaveBitmapAsOTA(p, d); },
        [](const QImage &p, QIODevice &d) { return SaveBitmapAsNLM(p, d, 1); },
        [](const QImage &p, QIODevice &d) { return SaveBitmapAsNSL(p, d); },
    };
    for (Writer write : writers) {
        QByteArray file;
        QBuffer buffer(&file);
        buffer.open(QIODevice::WriteOnly);
        ZANDREL_FUZZ_CHECK(write(picture, buffer));
    }
    // OTA: a byte of flags, the width, the height, a byte of depth, the bits.
    QByteArray ota;
    QBuffer buffer(&ota);
    buffer.open(QIODevice::WriteOnly);
    if (SaveBitmapAsOTA(picture, buffer)) {
        ZANDREL_FUZZ_CHECK(ota.size() == 4 + rowBits);
        ZANDREL_FUZZ_CHECK(quint8(ota[1]) == width && quint8(ota[2]) == height);
    }
}

inline int RunOne(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes = FuzzInput::Bytes(data + 1, size - 1);
    switch (data[0] % 3) {
    case 0:
        MultiBitmap(bytes);
        break;
    case 1:
        InformationFile(bytes);
        break;
    default:
        OneBitPictures(bytes);
        break;
    }
    return 0;
}

} // namespace MediaFuzz
