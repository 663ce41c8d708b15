// The module that links giflib: a picture written as a GIF89a file image
// (Qt reads GIF but cannot write it).

#include "link/media/GifWriterModule.h"

#include <QHash>
#include <QImage>

#include <gif_lib.h>

#include <memory>
#include <vector>

namespace {

// giflib's output callback. UserData is the pointer handed to EGifOpen, here the QByteArray being
// filled; returning the full length tells giflib that everything was written.
int WriteToByteArray(GifFileType *gif, const GifByteType *data, int length)
{
    static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(data), length);
    return length;
}

// Closes the handle when encoding stops early. The successful path releases the handle first and
// closes it itself, because a deleter cannot report a failed close.
struct GifCloser
{
    void operator()(GifFileType *gif) const
    {
        int error = 0;
        EGifCloseFile(gif, &error);
    }
};

// The picture on a colour table of its own colours, when it has no more than
// 256 (mostly transparent pixels counting as one); null otherwise.
QImage ExactlyIndexed(const QImage &image)
{
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    QHash<QRgb, uchar> index;
    QList<QRgb> table;
    QImage indexed(source.size(), QImage::Format_Indexed8);
    for (int y = 0; y < source.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        uchar *out = indexed.scanLine(y);
        for (int x = 0; x < source.width(); ++x) {
            // Alpha 127 and below becomes the one transparent colour 0, alpha 128 and above
            // becomes fully opaque. Opaque black is 0xFF000000 here, so it never shares the
            // transparent entry.
            const QRgb colour = qAlpha(in[x]) < 128 ? qRgba(0, 0, 0, 0) : (in[x] | 0xFF000000u);
            auto found = index.constFind(colour);
            if (found == index.constEnd()) {
                // The 257th different colour ends the attempt; until then each index is at most
                // 255 and fits a uchar.
                if (table.size() == 256)
                    return QImage();
                found = index.insert(colour, uchar(table.size()));
                table.append(colour);
            }
            out[x] = *found;
        }
    }
    indexed.setColorTable(table);
    return indexed;
}

} // namespace

namespace {

QByteArray EncodeGifInModule(const QImage &image)
{
    // GIF stores width and height in 16 bits each.
    if (image.isNull() || image.width() > 0xFFFF || image.height() > 0xFFFF)
        return QByteArray();

    QImage indexed = ExactlyIndexed(image);
    if (indexed.isNull()) {
        // Too many colours: Qt reduces them with dithering and gives mostly
        // transparent pixels one colour-table entry of their own.
        const QImage source = image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_ARGB32) : image;
        indexed = source.convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither | Qt::ThresholdAlphaDither);
    }
    const QList<QRgb> table = indexed.colorTable();
    if (indexed.isNull() || table.isEmpty() || table.size() > 256)
        return QByteArray();

    // A GIF image can name only one transparent index, so all transparent entries are folded onto
    // the first. If entries 3 and 7 are transparent, pixels of 7 are written as 3.
    int transparent = -1;
    std::vector<GifByteType> remap(256);
    for (int i = 0; i < 256; ++i)
        remap[i] = GifByteType(i);
    for (int i = 0; i < table.size(); ++i) {
        if (qAlpha(table[i]) < 128) {
            if (transparent < 0)
                transparent = i;
            remap[i] = GifByteType(transparent);
        }
    }

    // GifMakeMapObject accepts only powers of two: 5 colours get a table of 8, the unused entries
    // black, and a single colour still gets 2.
    int mapSize = 2;
    while (mapSize < table.size())
        mapSize *= 2;
    std::vector<GifColorType> colours(mapSize, GifColorType{0, 0, 0});
    for (int i = 0; i < table.size(); ++i)
        colours[i] = GifColorType{GifByteType(qRed(table[i])), GifByteType(qGreen(table[i])), GifByteType(qBlue(table[i]))};
    ColorMapObject *map = GifMakeMapObject(mapSize, colours.data());
    if (!map)
        return QByteArray();

    // Declared before the handle and so destroyed after it: closing the handle may still append
    // here, on the failing returns too.
    QByteArray out;
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(EGifOpen(&out, WriteToByteArray, &error));
    bool ok = gif != nullptr;
    if (ok) {
        // Has to come before the screen descriptor, which writes the version into the file's
        // header. The transparency extension below belongs to GIF89a.
        EGifSetGifVersion(gif.get(), true);
        ok = EGifPutScreenDesc(gif.get(), indexed.width(), indexed.height(), 8, 0, map) == GIF_OK;
    }
    // The handle holds a copy of its own by now, so this map is freed whether or not the
    // descriptor was written.
    GifFreeMapObject(map);
    // A graphics control block applies to the image that follows it, so it goes out before the
    // image descriptor.
    if (ok && transparent >= 0) {
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSAL_UNSPECIFIED;
        control.UserInputFlag = false;
        control.DelayTime = 0;
        control.TransparentColor = transparent;
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&control, extension);
        ok = EGifPutExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_OK;
    }
    if (ok)
        ok = EGifPutImageDesc(gif.get(), 0, 0, indexed.width(), indexed.height(), false, nullptr) == GIF_OK;
    // Each line is remapped into a buffer of its own, as EGifPutLine wants writable pixels and the
    // indexed picture is const here.
    std::vector<GifPixelType> row(indexed.width());
    for (int y = 0; ok && y < indexed.height(); ++y) {
        const uchar *line = indexed.constScanLine(y);
        for (int x = 0; x < indexed.width(); ++x)
            row[x] = remap[line[x]];
        ok = EGifPutLine(gif.get(), row.data(), indexed.width()) == GIF_OK;
    }
    if (!ok)
        return QByteArray();
    // Closing writes the trailer; it also frees the handle, whatever it returns.
    if (EGifCloseFile(gif.release(), &error) != GIF_OK)
        return QByteArray();
    return out;
}

} // namespace

// C linkage keeps the exported name unmangled, so that it can be looked up by this name. Both
// pointers must be valid; an empty array is the sign of failure.
extern "C" Q_DECL_EXPORT void ZandrelEncodeGif(const QImage *image, QByteArray *gif)
{
    *gif = EncodeGifInModule(*image);
}
