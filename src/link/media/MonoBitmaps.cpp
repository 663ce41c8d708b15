/*
 * Turns a picture into one of five black-and-white phone layouts and writes it to a device or a
 * path. Each save function hands a byte builder to WriteTo or SaveTo, which check the picture's
 * sides before they call the builder and write its result as one block. The builders put a header
 * with the size before the pixels, which they take as text digits, as a row bit stream or as
 * column bytes. All three pixel forms ask SetPixels which pixels count as black.
 */
#include "link/media/MonoBitmaps.h"

#include "link/core/Converters.h"
#include "platform/AtomicFile.h"

namespace {

// The size bytes of every format hold no more.
constexpr int LargestSide = 255;

// The builders cast the sides to a byte without checking them, so WriteTo and SaveTo must ask here
// first: 255 still fits, while 256 would be stored as 0.
bool Writable(const QImage &bitmap)
{
    return !bitmap.isNull() && bitmap.width() <= LargestSide && bitmap.height() <= LargestSide;
}

// One read of the pixels as 32-bit values, whatever the picture's own format.
// Not premultiplied, so that the colour of a transparent pixel stays its own.
class SetPixels
{
public:
    // Converting once up front lets IsSet index a row directly as 32-bit values.
    explicit SetPixels(const QImage &bitmap) : pixels_(bitmap.convertToFormat(QImage::Format_ARGB32)) {}
    int Width() const { return pixels_.width(); }
    int Height() const { return pixels_.height(); }
    bool IsSet(int x, int y) const
    {
        return (reinterpret_cast<const QRgb *>(pixels_.constScanLine(y))[x] & 0xFFFFFF) == 0;
    }

private:
    QImage pixels_;
};

// Width and height as 16-bit little-endian numbers. The high bytes can be constant zeros because
// Writable has limited both sides to 255: 72 x 14 gives 48 00 0E 00 in hex.
QByteArray SizeBytes16(const QImage &bitmap)
{
    QByteArray bytes;
    bytes += char(bitmap.width());
    bytes += '\0';
    bytes += char(bitmap.height());
    bytes += '\0';
    return bytes;
}

// "1" for a set pixel, "0" for a clear one, in raster order, then the credit.
QByteArray PixelTextAndCredit(const QImage &bitmap)
{
    const SetPixels pixels(bitmap);
    QByteArray text;
    // One byte per pixel plus the credit; sizeof also counts the credit's closing zero, which is
    // not appended, so one byte stays spare.
    text.reserve(qsizetype(pixels.Width()) * pixels.Height() + qsizetype(sizeof MonoBitmapCreditText));
    for (int y = 0; y < pixels.Height(); ++y)
        for (int x = 0; x < pixels.Width(); ++x)
            text += pixels.IsSet(x, y) ? '1' : '0';
    text += MonoBitmapCreditText;
    return text;
}

QByteArray NolBytes(const QImage &bitmap)
{
    // QByteArrayLiteral takes its length from the array, so the zero bytes inside these headers
    // are kept; a plain C string would end at the first one.
    return QByteArrayLiteral("NOL\0\x01\0\xFA\0\x01\0") + SizeBytes16(bitmap)
           + QByteArrayLiteral("\x01\0\x01\0\x3B\0") + PixelTextAndCredit(bitmap);
}

QByteArray NggBytes(const QImage &bitmap)
{
    return QByteArrayLiteral("NGG\0\x01\0") + SizeBytes16(bitmap) + QByteArrayLiteral("\x01\0\x01\0\x49\0")
           + PixelTextAndCredit(bitmap);
}

// A four-byte header, then the bit stream: 72 x 14 gives 00 48 0E 01 in hex and 1008 bits, which
// fill 126 bytes.
QByteArray OtaBytes(const QImage &bitmap)
{
    QByteArray bytes(1, '\0');
    bytes += char(bitmap.width());
    bytes += char(bitmap.height());
    bytes += '\x01';
    return bytes + PackBitmapRows(bitmap);
}

// The caller's kind goes into the header as given, without a range check.
QByteArray NlmBytes(const QImage &bitmap, quint8 kind)
{
    QByteArray bytes = QByteArrayLiteral("NLM \x01");
    bytes += char(kind);
    bytes += QByteArrayLiteral("\0\0");
    bytes += char(bitmap.width());
    bytes += char(bitmap.height());
    bytes += '\x01';
    return bytes + PackBitmapRowsNLM(bitmap);
}

// The parameter type admits only a four-letter literal with its closing zero, and the zero is left
// out. The length counts the data alone, not the name or the length field.
QByteArray Chunk(const char (&name)[5], const QByteArray &data)
{
    return QByteArray(name, 4) + BE16ToBytes(quint32(data.size())) + data;
}

QByteArray NslBytes(const QImage &bitmap)
{
    // The model names the screen the columns are laid out for; the data
    // length is what the picture gives, so a picture of another size than the
    // 84 x 48 start-up screen (504 bytes) still reads back whole.
    const QByteArray body = Chunk("VERS", MonoBitmapVersionText) + Chunk("MODL", "6310")
                            + Chunk("NSLD", PackBitmapColumns(bitmap)) + Chunk("COMM", QByteArray());
    // The outer length covers the four inner chunks with their names and lengths, so the body has
    // to be finished before it is wrapped.
    return Chunk("FORM", body);
}

template <typename MakeBytes>
bool WriteTo(const QImage &bitmap, QIODevice &device, MakeBytes makeBytes)
{
    // The order matters: && keeps the builder from running on a picture whose sides do not fit
    // their bytes.
    return Writable(bitmap) && Zandrel::WriteAllTo(device, makeBytes(bitmap));
}

template <typename MakeBytes>
bool SaveTo(const QImage &bitmap, const QString &fileName, MakeBytes makeBytes)
{
    // Refused before the file is opened, so an existing file is not touched.
    if (!Writable(bitmap))
        return false;
    const QByteArray bytes = makeBytes(bitmap);
    const auto write = [&bytes](QIODevice &device, QString *reason) {
        return Zandrel::WriteAllTo(device, bytes, reason);
    };
    return Zandrel::SaveFileAtomically(fileName, write) == Zandrel::SaveResult::Saved;
}

} // namespace

QByteArray PackBitmapRows(const QImage &bitmap)
{
    const SetPixels pixels(bitmap);
    const qsizetype count = qsizetype(pixels.Width()) * pixels.Height();
    // Rounded up to whole bytes and zeroed, since the loop only ever switches bits on: 10 x 3
    // pixels are 30 bits and take 4 bytes.
    QByteArray bytes((count + 7) / 8, '\0');
    qsizetype bit = 0;
    for (int y = 0; y < pixels.Height(); ++y) {
        // The bit counter runs on across row ends, which is what leaves the rows unpadded. In a
        // picture 10 pixels wide, pixel 2 of row 1 is bit 12: byte 1, mask 0x80 >> 4 = 0x08.
        for (int x = 0; x < pixels.Width(); ++x, ++bit) {
            if (pixels.IsSet(x, y))
                bytes[bit / 8] = char(uchar(bytes[bit / 8]) | (0x80 >> (bit % 8)));
        }
    }
    return bytes;
}

QByteArray PackBitmapRowsNLM(const QImage &bitmap)
{
    return PackBitmapRows(bitmap);
}

QByteArray PackBitmapColumns(const QImage &bitmap)
{
    const SetPixels pixels(bitmap);
    QByteArray bytes;
    bytes.reserve(qsizetype((pixels.Height() + 7) / 8) * pixels.Width());
    for (int top = 0; top < pixels.Height(); top += 8) {
        // The last band may be short: at a height of 10 the second band has 2 rows, so only bits 0
        // and 1 can be set and no row past the picture is read.
        const int rows = qMin(8, pixels.Height() - top);
        for (int x = 0; x < pixels.Width(); ++x) {
            uchar column = 0;
            for (int k = 0; k < rows; ++k) {
                if (pixels.IsSet(x, top + k))
                    column |= uchar(1u << k);
            }
            bytes += char(column);
        }
    }
    return bytes;
}

bool SaveBitmapAsNOL(const QImage &bitmap, QIODevice &device)
{
    return WriteTo(bitmap, device, NolBytes);
}

bool SaveBitmapAsNOL(const QImage &bitmap, const QString &fileName)
{
    return SaveTo(bitmap, fileName, NolBytes);
}

bool SaveBitmapAsNGG(const QImage &bitmap, QIODevice &device)
{
    return WriteTo(bitmap, device, NggBytes);
}

bool SaveBitmapAsNGG(const QImage &bitmap, const QString &fileName)
{
    return SaveTo(bitmap, fileName, NggBytes);
}

bool SaveBitmapAsOTA(const QImage &bitmap, QIODevice &device)
{
    return WriteTo(bitmap, device, OtaBytes);
}

bool SaveBitmapAsOTA(const QImage &bitmap, const QString &fileName)
{
    return SaveTo(bitmap, fileName, OtaBytes);
}

bool SaveBitmapAsNLM(const QImage &bitmap, QIODevice &device, quint8 kind)
{
    // The writers call a builder with the picture alone, so the lambda carries the kind along.
    return WriteTo(bitmap, device, [kind](const QImage &picture) { return NlmBytes(picture, kind); });
}

bool SaveBitmapAsNLM(const QImage &bitmap, const QString &fileName, quint8 kind)
{
    return SaveTo(bitmap, fileName, [kind](const QImage &picture) { return NlmBytes(picture, kind); });
}

bool SaveBitmapAsNSL(const QImage &bitmap, QIODevice &device)
{
    return WriteTo(bitmap, device, NslBytes);
}

bool SaveBitmapAsNSL(const QImage &bitmap, const QString &fileName)
{
    return SaveTo(bitmap, fileName, NslBytes);
}
