/*
 * Expands the run-length pixel data of Symbian bitmaps and turns stored colour values into pixels,
 * keeping no state between calls. The byte-run decoder returns raw units and leaves colour to its
 * caller, while the 12-bit decoder expands and converts in one pass. Both cut each run to what is
 * left of the caller's limit.
 */
#include "link/media/MbmRleLib.h"

#include <algorithm>

quint32 PaletteColor(quint8 index)
{
    quint32 red = (index / 36 % 6) * 51;
    quint32 green = (index / 6 % 6) * 51;
    quint32 blue = (index % 6) * 51;
    // Index 1 has blue 51, inverted to (255, 255, 204). Indexes from 216 wrap round the cube, so
    // 216 comes out white.
    if (index > 0) {
        red = 255 - red;
        green = 255 - green;
        blue = 255 - blue;
    }
    return MbmRgb(red, green, blue);
}

quint32 Color565(quint16 value)
{
    return MbmRgb((value >> 11) * 8, ((value >> 5) & 63) * 4, (value & 31) * 8);
}

quint32 Color444(quint16 value)
{
    return MbmRgb(((value >> 8) & 15) * 16, ((value >> 4) & 15) * 16, (value & 15) * 16);
}

QByteArray DecodeUnitRuns(QByteArrayView data, int unitSize, qsizetype maxUnits)
{
    QByteArray units;
    if (unitSize < 1 || maxUnits <= 0)
        return units;
    const qsizetype size = data.size();
    qsizetype pos = 0;
    qsizetype count = 0;
    // The last byte alone cannot start a run: it would be a count without its unit.
    while (pos < size - 1 && count < maxUnits) {
        const quint8 c = quint8(data[pos++]);
        if (c >= 128) {
            qsizetype literal = std::min<qsizetype>(256 - c, maxUnits - count);
            // Only whole units still in the data are copied: a count byte of 254 promises two, but
            // one may remain.
            literal = std::min(literal, (size - pos) / unitSize);
            if (literal <= 0)
                break;
            units.append(data.data() + pos, literal * unitSize);
            // A shortened run still skips its full length; the loop then ends, by position or by
            // count.
            pos += qsizetype(256 - c) * unitSize;
            count += literal;
        } else {
            if (size - pos < unitSize)
                break;
            const qsizetype repeat = std::min<qsizetype>(c + 1, maxUnits - count);
            for (qsizetype i = 0; i < repeat; ++i)
                units.append(data.data() + pos, unitSize);
            pos += unitSize;
            count += repeat;
        }
    }
    return units;
}

tPixArray Decode12BitRuns(QByteArrayView data, qsizetype maxPixels)
{
    tPixArray pixels;
    for (qsizetype pos = 0; pos + 1 < data.size() && qsizetype(pixels.size()) < maxPixels; pos += 2) {
        const quint16 value = quint16(quint8(data[pos]) | (quint8(data[pos + 1]) << 8));
        const qsizetype repeat = std::min<qsizetype>((value >> 12) + 1, maxPixels - qsizetype(pixels.size()));
        pixels.insert(pixels.end(), size_t(repeat), Color444(value));
    }
    return pixels;
}
