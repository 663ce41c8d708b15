#include "link/media/MbmReader.h"

#include "link/media/MbmRleLib.h"
#include "platform/DesktopFileReads.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <algorithm>

namespace {

constexpr quint32 MultiBitmapUid = 0x10000037;
constexpr quint32 RomImageUid = 0x10000041;
constexpr quint32 RomBitmapUid = 0x10000040;
constexpr qsizetype HeaderBytes = 40;
// Where an information file's icon begins; where a multi-bitmap file keeps
// its table offset.
constexpr qsizetype AifPicturesAt = 20;
constexpr qsizetype TableOffsetAt = 16;
// From a ROM picture's UID to its header.
constexpr qsizetype RomHeaderAt = 20;

quint32 Red(quint32 pixel) { return pixel & 0xFF; }
quint32 Green(quint32 pixel) { return (pixel >> 8) & 0xFF; }
quint32 Blue(quint32 pixel) { return (pixel >> 16) & 0xFF; }

// The depths a bitmap's data comes in; any other names no picture.
bool IsBitmapDepth(quint32 bitsPerPixel)
{
    switch (bitsPerPixel) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 12:
    case 16:
    case 24:
    case 32:
        return true;
    default:
        return false;
    }
}

// The bits one pixel takes in the data: 12-bit colours are stored in words.
int StorageBits(quint32 bitsPerPixel)
{
    return bitsPerPixel == 12 ? 16 : int(bitsPerPixel);
}

// The pixels one padded row of the data holds at `storageBits` per pixel.
qint64 PixelsPerRow(qint64 width, int storageBits)
{
    const qint64 rowBytes = (width * storageBits + 31) / 32 * 4;
    return std::max<qint64>(1, rowBytes * 8 / storageBits);
}

// Pixel i goes to column i mod rowLength, row i div rowLength; columns and
// rows beyond the bitmap (the rows' padding) are left out. The transparent
// colour is the top-left pixel's.
void PixelsToBitmap(const tPixArray &pixels, QImage &bitmap, qint64 rowLength)
{
    rowLength = std::max<qint64>(1, rowLength);
    const int width = bitmap.width();
    const int height = bitmap.height();
    const bool wide = bitmap.format() == QImage::Format_RGB32;
    for (size_t i = 0; i < pixels.size(); ++i) {
        const qint64 row = qint64(i) / rowLength;
        const qint64 column = qint64(i) % rowLength;
        if (row >= height)
            break;
        if (column >= width)
            continue;
        const quint32 p = pixels[i];
        uchar *line = bitmap.scanLine(int(row));
        if (wide) {
            reinterpret_cast<QRgb *>(line)[column] = qRgb(int(Red(p)), int(Green(p)), int(Blue(p)));
        } else {
            line[column * 3] = uchar(Red(p));
            line[column * 3 + 1] = uchar(Green(p));
            line[column * 3 + 2] = uchar(Blue(p));
        }
    }
}

// Uncompressed rows of `storageBits` per pixel, each padded to 32 bits,
// through `colour` (of a row's bytes and a column); rows the data lacks
// stay out.
template <typename Colour>
tPixArray DecodeRows(QByteArrayView data, qint64 rowLength, qint64 height, int storageBits, Colour colour)
{
    tPixArray pixels;
    const qint64 rowBytes = (rowLength * storageBits + 31) / 32 * 4;
    const qint64 rows = std::min(height, data.size() / rowBytes);
    pixels.reserve(size_t(rows * rowLength));
    for (qint64 y = 0; y < rows; ++y) {
        const QByteArrayView row = data.sliced(qsizetype(y * rowBytes), qsizetype(rowBytes));
        for (qint64 x = 0; x < rowLength; ++x)
            pixels.push_back(colour(row, x));
    }
    return pixels;
}

quint16 Word(QByteArrayView data, qsizetype at)
{
    return quint16(quint8(data[at]) | (quint8(data[at + 1]) << 8));
}

// Three-byte units (blue, green, red) as pixels.
tPixArray BgrPixels(const QByteArray &units)
{
    tPixArray pixels;
    pixels.reserve(size_t(units.size() / 3));
    for (qsizetype i = 0; i + 2 < units.size(); i += 3)
        pixels.push_back(MbmRgb(quint8(units[i + 2]), quint8(units[i + 1]), quint8(units[i])));
    return pixels;
}

} // namespace

// The bytes being read and the position in them; reads past the end fail.
struct TMbmImage::TReader
{
    QByteArrayView Bytes;
    qsizetype Start = 0;
    qsizetype Pos = 0;

    qsizetype Left() const { return Bytes.size() - Pos; }
    bool Seek(qint64 at)
    {
        if (at < 0 || at > Bytes.size())
            return false;
        Pos = qsizetype(at);
        return true;
    }
    bool Read32(quint32 &value)
    {
        if (Left() < 4)
            return false;
        value = quint32(quint8(Bytes[Pos])) | quint32(quint8(Bytes[Pos + 1])) << 8 |
                quint32(quint8(Bytes[Pos + 2])) << 16 | quint32(quint8(Bytes[Pos + 3])) << 24;
        Pos += 4;
        return true;
    }
};

struct TMbmImage::THeader
{
    quint32 TotalSize = 0;
    quint32 HeaderSize = 0;
    quint32 Width = 0;
    quint32 Height = 0;
    quint32 TwipsWidth = 0;
    quint32 TwipsHeight = 0;
    quint32 BitsPerPixel = 0;
    quint32 ColorFlag = 0;
    quint32 PaletteEntries = 0;
    quint32 Compression = 0;
};

bool TMbmImage::LoadFromFile(const QString &fileName)
{
    IsAifLayout = QFileInfo(fileName).suffix().toUpper() == QLatin1String("AIF");
    QFile file(fileName);
    if (!Zandrel::OpenOutsideFileForReading(file, nullptr)) {
        LoadFromBytes(QByteArray());
        return false;
    }
    LoadFromStream(&file);
    return true;
}

void TMbmImage::LoadFromStream(QIODevice *stream)
{
    LoadFromBytes(stream ? stream->readAll() : QByteArray());
}

void TMbmImage::LoadFromBytes(const QByteArray &bytes)
{
    Frames.clear();
    picture_ = QImage();
    CurrentFrame = 0;
    pixelsLeft_ = ImagePixelBudget;
    TReader in{bytes};
    ReadFrames(in);
    if (!Frames.isEmpty())
        picture_ = Frames.first().Image.copy();
}

void TMbmImage::ReadFrames(TReader &in)
{
    // One pass per UID candidate: data before the UID is skipped by a search.
    for (;;) {
        in.Start = in.Pos;
        quint32 uid = 0;
        if (!in.Read32(uid))
            return;
        if (uid == MultiBitmapUid && IsAifLayout) {
            in.Seek(in.Start + AifPicturesAt);
            for (int i = 0; i < 2; ++i) {
                TMbmFrame frame;
                ReadBitmap(in, frame, false);
                Frames.append(frame);
            }
            return;
        }
        if (uid == MultiBitmapUid) {
            quint32 tableAt = 0;
            if (in.Seek(in.Start + TableOffsetAt) && in.Read32(tableAt) && in.Seek(in.Start + qint64(tableAt)))
                ReadBitmapTable(in, false);
            return;
        }
        if (uid == RomImageUid) {
            ReadBitmapTable(in, true);
            return;
        }
        if (!FindFileUid(in))
            return;
    }
}

// Looks from the position for the multi-bitmap UID at every byte; the
// position goes there when it is found.
bool TMbmImage::FindFileUid(TReader &in) const
{
    const char uid[4] = {char(MultiBitmapUid & 0xFF), char((MultiBitmapUid >> 8) & 0xFF),
                         char((MultiBitmapUid >> 16) & 0xFF), char(MultiBitmapUid >> 24)};
    const qsizetype found = in.Bytes.indexOf(QByteArrayView(uid, 4), in.Pos);
    if (found < 0) {
        in.Pos = in.Start;
        return false;
    }
    in.Pos = found;
    return true;
}

void TMbmImage::ReadBitmapTable(TReader &in, bool rom)
{
    const qsizetype tableStart = in.Pos;
    quint32 count = 0;
    if (!in.Read32(count)) {
        in.Pos = tableStart;
        return;
    }
    const qsizetype base = in.Pos;
    // Every entry needs its four bytes: a count from garbage ends with them.
    const qint64 entries = std::min<qint64>(count, in.Left() / 4);
    for (qint64 i = 0; i < entries; ++i) {
        quint32 offset = 0;
        if (!in.Seek(base + 4 * i) || !in.Read32(offset) || !in.Seek(in.Start + qint64(offset))) {
            in.Pos = tableStart;
            return;
        }
        TMbmFrame frame;
        if (rom)
            ReadRomBitmap(in, frame);
        else
            ReadBitmap(in, frame, false);
        Frames.append(frame);
    }
}

bool TMbmImage::ReadRomBitmap(TReader &in, TMbmFrame &frame)
{
    const qsizetype start = in.Pos;
    quint32 uid = 0;
    if (!in.Read32(uid) || uid != RomBitmapUid || !in.Seek(start + RomHeaderAt) || !ReadBitmap(in, frame, true)) {
        in.Pos = start;
        return false;
    }
    return true;
}

bool TMbmImage::ReadBitmap(TReader &in, TMbmFrame &frame, bool rom)
{
    const qsizetype start = in.Pos;
    auto fail = [&] {
        in.Pos = start;
        return false;
    };
    THeader h;
    quint32 *fields[] = {&h.TotalSize,  &h.HeaderSize,   &h.Width,    &h.Height,         &h.TwipsWidth,
                         &h.TwipsHeight, &h.BitsPerPixel, &h.ColorFlag, &h.PaletteEntries, &h.Compression};
    for (quint32 *field : fields)
        if (!in.Read32(*field))
            return fail();
    QByteArrayView data;
    if (rom) {
        quint32 spare = 0;
        if (!in.Read32(spare) || !in.Read32(spare))
            return fail();
    } else {
        // A total size below the header's, or beyond the bytes there are,
        // names no picture.
        if (h.TotalSize < h.HeaderSize || qint64(h.TotalSize) > qint64(in.Bytes.size()) - start)
            return fail();
        const qint64 length = qint64(h.TotalSize) - qint64(h.HeaderSize);
        if (length > in.Left())
            return fail();
        data = in.Bytes.sliced(in.Pos, qsizetype(length));
        in.Pos += qsizetype(length);
    }
    frame.Image = DecodePixels(h, data);
    frame.TransparentColor = frame.Image.isNull() ? 0 : frame.Image.pixel(0, 0);
    return true;
}

QImage TMbmImage::DecodePixels(const THeader &h, QByteArrayView data)
{
    // A header that does not hold together is a damaged picture, refused
    // before any row is sized: a depth no bitmap has leaves a row without
    // pixels (and a division by its width in bits), a header size shorter
    // than the header just read puts the data inside it.
    if (h.HeaderSize < HeaderBytes || !IsBitmapDepth(h.BitsPerPixel))
        return QImage();
    // A picture with no area, larger than a phone's picture can be, or
    // beyond what is left of the image's budget is an unreadable blank.
    if (h.Width == 0 || h.Height == 0 || h.Width > quint32(FrameSizeLimit) || h.Height > quint32(FrameSizeLimit))
        return QImage();
    const qint64 width = h.Width;
    const qint64 height = h.Height;
    if (width * height > pixelsLeft_)
        return QImage();
    const bool wide = h.Compression == 0 && h.BitsPerPixel == 32;
    QImage bitmap(int(width), int(height), wide ? QImage::Format_RGB32 : QImage::Format_RGB888);
    if (bitmap.isNull())
        return QImage();
    pixelsLeft_ -= width * height;
    bitmap.fill(Qt::white);

    tPixArray pixels;
    qint64 rowLength = width;
    const quint32 bpp = h.BitsPerPixel;
    switch (h.Compression) {
    case 0:
        rowLength = PixelsPerRow(width, StorageBits(bpp));
        switch (bpp) {
        case 1:
            pixels = DecodeRows(data, rowLength, height, 1, [](QByteArrayView d, qint64 i) {
                return (quint8(d[i / 8]) >> (i % 8)) & 1 ? MbmRgb(0, 0, 0) : MbmRgb(255, 255, 255);
            });
            break;
        case 8:
            pixels = DecodeRows(data, rowLength, height, 8,
                                [](QByteArrayView d, qint64 i) { return PaletteColor(quint8(d[i])); });
            break;
        case 12:
            pixels = DecodeRows(data, rowLength, height, 16,
                                [](QByteArrayView d, qint64 i) { return Color444(Word(d, i * 2)); });
            break;
        case 16:
            pixels = DecodeRows(data, rowLength, height, 16,
                                [](QByteArrayView d, qint64 i) { return Color565(Word(d, i * 2)); });
            break;
        case 24:
            pixels = DecodeRows(data, rowLength, height, 24, [](QByteArrayView d, qint64 i) {
                return MbmRgb(quint8(d[i * 3 + 2]), quint8(d[i * 3 + 1]), quint8(d[i * 3]));
            });
            break;
        case 32:
            pixels = DecodeRows(data, rowLength, height, 32, [](QByteArrayView d, qint64 i) {
                return MbmRgb(quint8(d[i * 4 + 2]), quint8(d[i * 4 + 1]), quint8(d[i * 4]));
            });
            break;
        default:
            // 2 and 4 bits per pixel, and anything else: left blank.
            return bitmap;
        }
        break;
    case 1: {
        rowLength = PixelsPerRow(width, 8);
        const QByteArray indexes = DecodeUnitRuns(data, 1, rowLength * height);
        pixels.reserve(size_t(indexes.size()));
        for (char index : indexes)
            pixels.push_back(PaletteColor(quint8(index)));
        break;
    }
    case 2:
        rowLength = PixelsPerRow(width, 16);
        pixels = Decode12BitRuns(data, rowLength * height);
        break;
    case 3: {
        rowLength = PixelsPerRow(width, 16);
        const QByteArray words = DecodeUnitRuns(data, 2, rowLength * height);
        pixels.reserve(size_t(words.size() / 2));
        for (qsizetype i = 0; i + 1 < words.size(); i += 2)
            pixels.push_back(Color565(Word(words, i)));
        break;
    }
    case 4:
    case 5:
        rowLength = PixelsPerRow(width, 24);
        pixels = BgrPixels(DecodeUnitRuns(data, 3, rowLength * height));
        break;
    default:
        return bitmap;
    }
    PixelsToBitmap(pixels, bitmap, rowLength);
    return bitmap;
}

const TMbmFrame *TMbmImage::GetFrame(int index)
{
    if (index < 0 || index >= Frames.size())
        return nullptr;
    CurrentFrame = index;
    return &Frames[index];
}
