/*
 * Builds a Symbian multi-bitmap file in memory from a list of images, then hands the bytes to a
 * device or a path. After the 20 bytes at the start come the pictures, each a header with
 * uncompressed 16-bit rows, and the table of their offsets is last. Its position is known only
 * once the pictures are in, so a zero holds the place until then.
 */
#include "link/media/MbmWriter.h"

#include "platform/AtomicFile.h"

namespace {

constexpr quint32 DirectFileStoreUid = 0x10000037;
constexpr quint32 MultiBitmapFileUid = 0x10000042;
// The checked-UID word of the three UIDs above (0x10000037, 0x10000042, 0):
// the CRC-16/CCITT of their odd bytes in the high half, of their even bytes
// in the low half. Stores whose checksum does not match are refused by the
// phone, so it is fixed with the UIDs.
constexpr quint32 MultiBitmapUidChecksum = 0x47396439;
constexpr quint32 PictureHeaderSize = 40;
constexpr quint32 TwipsPerPixel = 15;
constexpr quint32 BitsPerPixel = 16;

void Put32(QByteArray &bytes, quint32 value)
{
    const char word[4] = {char(value & 0xFF), char((value >> 8) & 0xFF), char((value >> 16) & 0xFF),
                          char((value >> 24) & 0xFF)};
    bytes.append(word, 4);
}

void Set32(QByteArray &bytes, qsizetype at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xFF);
}

// Drops the low three bits of red and blue and two of green: (255, 128, 0) becomes 31, 32 and 0,
// packed as 0xFC00.
quint16 Color565(QRgb pixel)
{
    return quint16(((qRed(pixel) >> 3) << 11) | ((qGreen(pixel) >> 2) << 5) | (qBlue(pixel) >> 3));
}

QByteArray PictureRows(const QImage &picture)
{
    // The cast to QRgb below needs 32-bit pixels, whatever format the picture came in.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    // Rows are padded to 32 bits: three pixels take 6 bytes, stored as 8 with the last two left
    // zero.
    const qsizetype rowBytes = (qsizetype(rgb.width()) * BitsPerPixel + 31) / 32 * 4;
    QByteArray rows(rowBytes * rgb.height(), '\0');
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        char *out = rows.data() + rowBytes * y;
        for (int x = 0; x < rgb.width(); ++x) {
            const quint16 value = Color565(line[x]);
            out[2 * x] = char(value & 0xFF);
            out[2 * x + 1] = char(value >> 8);
        }
    }
    return rows;
}

// A null picture becomes a bare header of zero width and height, so it still keeps its place in
// the table.
void AppendPicture(QByteArray &bytes, const QImage &picture)
{
    const QByteArray rows = PictureRows(picture);
    const auto width = quint32(picture.width());
    const auto height = quint32(picture.height());
    Put32(bytes, PictureHeaderSize + quint32(rows.size()));
    Put32(bytes, PictureHeaderSize);
    Put32(bytes, width);
    Put32(bytes, height);
    Put32(bytes, width * TwipsPerPixel);
    Put32(bytes, height * TwipsPerPixel);
    Put32(bytes, BitsPerPixel);
    Put32(bytes, 1); // colour, not grey
    Put32(bytes, 0); // no palette
    Put32(bytes, 0); // uncompressed
    bytes.append(rows);
}

} // namespace

QByteArray MbmColor16Bytes(const QList<QImage> &pictures)
{
    QByteArray bytes;
    Put32(bytes, DirectFileStoreUid);
    Put32(bytes, MultiBitmapFileUid);
    Put32(bytes, 0);
    Put32(bytes, MultiBitmapUidChecksum);
    constexpr qsizetype tableOffsetAt = 16;
    Put32(bytes, 0);
    QList<quint32> offsets;
    for (const QImage &picture : pictures) {
        // Taken before the append, so it points at the picture's header: 20 for the first, and
        // after a 3 x 2 picture 20 + 40 + 16 = 76.
        offsets.append(quint32(bytes.size()));
        AppendPicture(bytes, picture);
    }
    Set32(bytes, tableOffsetAt, quint32(bytes.size()));
    Put32(bytes, quint32(offsets.size()));
    for (quint32 offset : offsets)
        Put32(bytes, offset);
    return bytes;
}

bool WriteMbmColor16(QIODevice &device, const QList<QImage> &pictures)
{
    const QByteArray bytes = MbmColor16Bytes(pictures);
    // A short write counts as failure, as does the -1 of a device error.
    return device.write(bytes) == bytes.size();
}

bool WriteMbmColor16(const QString &path, const QList<QImage> &pictures, QString *error)
{
    const QByteArray bytes = MbmColor16Bytes(pictures);
    const auto write = [&bytes](QIODevice &device, QString *reason) {
        return Zandrel::WriteAllTo(device, bytes, reason);
    };
    return Zandrel::SaveFileAtomically(path, write, error) == Zandrel::SaveResult::Saved;
}
