#pragma once
// The pixel decoders of Symbian multi-bitmap pictures: the run-length forms
// and the three colour conversions. Every decoder works on the picture's
// pixel data alone and yields one colour per pixel (red in the low byte,
// then green, then blue), never more than the caller's limit: run-length
// data can promise far more pixels than its picture has.

#include <QByteArray>
#include <QByteArrayView>

#include <vector>

// One colour per pixel, red in the low byte, then green, then blue.
using tPixArray = std::vector<quint32>;

// The colour of red, green and blue components in the pixel layout.
constexpr quint32 MbmRgb(quint32 red, quint32 green, quint32 blue)
{
    return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
}

// Index of the phone's 256-colour palette: a 6 x 6 x 6 cube of steps of 51,
// each component inverted for every index but 0 (black).
quint32 PaletteColor(quint8 index);
// A 16-bit 5-6-5 value.
quint32 Color565(quint16 value);
// A 12-bit 4-4-4 value (the top four bits are ignored).
quint32 Color444(quint16 value);

// Byte runs of units of `unitSize` bytes (1, 2 or 3): a count byte c of 128
// or more is followed by 256 - c units as they are, one below 128 by one unit
// standing for c + 1 of them. The units as they come, at most `maxUnits`;
// a unit cut off by the end of the data ends the decoding.
QByteArray DecodeUnitRuns(QByteArrayView data, int unitSize, qsizetype maxUnits);

// 16-bit little-endian words, each (value >> 12) + 1 pixels of the 12-bit
// colour in its low bits; at most `maxPixels`.
tPixArray Decode12BitRuns(QByteArrayView data, qsizetype maxPixels);
