/*
 * Builds picture files in memory as little-endian byte arrays. Pixel values are packed by MbmRows
 * and may then be shortened by MbmRuns; the caller puts the result in a picture's Data, with
 * Compression and BitsPerPixel set to match, since nothing here checks that they agree. The file
 * builders then join headers and data, and offsets not yet known are written as zeros and filled
 * in once the position is reached.
 */
#include "support/MbmWriter.h"

namespace {

void Put32(QByteArray &bytes, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
}

// Overwrites four bytes that must already be there, lowest byte first; the array does not grow by
// design of its callers, which reserve the place beforehand.
void Set32(QByteArray &bytes, qsizetype at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xFF);
}

QByteArray Header(const TMbmPicture &picture, quint32 totalSize)
{
    QByteArray bytes;
    Put32(bytes, totalSize);
    Put32(bytes, 40);
    Put32(bytes, picture.Width);
    Put32(bytes, picture.Height);
    Put32(bytes, picture.Width * 15);
    Put32(bytes, picture.Height * 15);
    Put32(bytes, picture.BitsPerPixel);
    Put32(bytes, 1);
    Put32(bytes, 0);
    Put32(bytes, picture.Compression);
    return bytes;
}

QByteArray Uids(quint32 first, quint32 second)
{
    QByteArray bytes;
    Put32(bytes, first);
    Put32(bytes, second);
    Put32(bytes, 0);
    Put32(bytes, 0x0BADF00D); // the checksum is not looked at
    return bytes;
}

} // namespace

QByteArray MbmRows(const std::vector<quint32> &values, int rowLength, int height, int bitsPerPixel)
{
    const int storage = bitsPerPixel == 12 ? 16 : bitsPerPixel;
    // Rounds the row up to whole 32-bit words: three 12-bit pixels are stored as 16 bits each, so
    // 48 bits become 8 bytes.
    const int rowBytes = (rowLength * storage + 31) / 32 * 4;
    QByteArray bytes(qsizetype(rowBytes) * height, '\0');
    for (int y = 0; y < height; ++y) {
        char *row = bytes.data() + qsizetype(y) * rowBytes;
        for (int x = 0; x < rowLength; ++x) {
            const size_t index = size_t(y) * size_t(rowLength) + size_t(x);
            // Values missing at the end of the list count as 0.
            const quint32 v = index < values.size() ? values[index] : 0;
            switch (storage) {
            case 1:
                // The leftmost pixel is the lowest bit: x = 9 sets bit 1 of byte 1.
                if (v)
                    row[x / 8] = char(quint8(row[x / 8]) | (1 << (x % 8)));
                break;
            case 8:
                row[x] = char(v);
                break;
            case 16:
                row[x * 2] = char(v & 0xFF);
                row[x * 2 + 1] = char((v >> 8) & 0xFF);
                break;
            // At 32 bits the fourth byte of each pixel stays zero.
            default:
                row[x * (storage / 8)] = char(v & 0xFF);
                row[x * (storage / 8) + 1] = char((v >> 8) & 0xFF);
                row[x * (storage / 8) + 2] = char((v >> 16) & 0xFF);
                break;
            }
        }
    }
    return bytes;
}

QByteArray MbmRuns(const QByteArray &units, int unitSize)
{
    QByteArray out;
    const qsizetype count = units.size() / unitSize;
    auto unit = [&](qsizetype i) { return units.mid(i * unitSize, unitSize); };
    qsizetype i = 0;
    while (i < count) {
        // At most 128 units go in one run, so the count byte of a repeat stays within 0 to 127.
        // One-byte units A A A B C C come out as 2 A, 255 B, 1 C.
        qsizetype same = 1;
        while (i + same < count && same < 128 && unit(i + same) == unit(i))
            ++same;
        if (same > 1) {
            out.append(char(same - 1));
            out.append(unit(i));
            i += same;
            continue;
        }
        // A literal run stops before a unit that equals its successor, leaving that pair to start
        // a repeat. Its length of 1 to 128 gives a count byte of 255 down to 128, apart from those
        // of repeats.
        qsizetype literal = 1;
        while (i + literal < count && literal < 128 &&
               (i + literal + 1 >= count || unit(i + literal) != unit(i + literal + 1)))
            ++literal;
        out.append(char(256 - literal));
        out.append(units.mid(i * unitSize, literal * unitSize));
        i += literal;
    }
    return out;
}

QByteArray MbmPictureBytes(const TMbmPicture &picture)
{
    return Header(picture, quint32(40 + picture.Data.size())) + picture.Data;
}

QByteArray MbmFileBytes(const QList<TMbmPicture> &pictures)
{
    QByteArray bytes = Uids(0x10000037, 0x10000042);
    Put32(bytes, 0); // the table offset, set below
    QList<quint32> offsets;
    for (const TMbmPicture &picture : pictures) {
        offsets.append(quint32(bytes.size()));
        bytes.append(MbmPictureBytes(picture));
    }
    // The table starts where the pictures end: one picture with 8 data bytes lies at 20 and takes
    // 48, so 68 is written here.
    Set32(bytes, 16, quint32(bytes.size()));
    Put32(bytes, quint32(offsets.size()));
    for (quint32 offset : offsets)
        Put32(bytes, offset);
    return bytes;
}

QByteArray AifFileBytes(const TMbmPicture &icon, const TMbmPicture &mask)
{
    QByteArray bytes = Uids(0x10000037, 0x1000006A);
    Put32(bytes, 0);
    return bytes + MbmPictureBytes(icon) + MbmPictureBytes(mask);
}

QByteArray RomMbmFileBytes(const QList<TMbmPicture> &pictures)
{
    QByteArray bytes;
    Put32(bytes, 0x10000041);
    Put32(bytes, quint32(pictures.size()));
    const qsizetype tableAt = bytes.size();
    // Room for the table comes first, so the offsets taken below already count it: with two
    // pictures the first lies at 16 and the second 68 bytes on, at 84.
    bytes.append(QByteArray(4 * pictures.size(), '\0'));
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        Set32(bytes, tableAt + 4 * i, quint32(bytes.size()));
        Put32(bytes, 0x10000040);
        bytes.append(QByteArray(16, '\0'));
        bytes.append(Header(pictures[i], 40));
        Put32(bytes, 0);
        Put32(bytes, 0);
    }
    return bytes;
}

bool WriteMbmFile(QIODevice &device, const QList<TMbmPicture> &pictures)
{
    const QByteArray bytes = MbmFileBytes(pictures);
    // A short write and an error's -1 both differ from the size and give false.
    return device.write(bytes) == bytes.size();
}
