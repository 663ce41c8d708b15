#pragma once
// The standard base64 coding (alphabet A-Z a-z 0-9 + /, "=" filling the last
// group) that the cache records and the web-address file use. 8-bit text in
// and out; neither direction ever fails.

#include <QByteArray>
#include <QByteArrayView>

// Four characters for every three bytes begun, no line breaks.
QByteArray Base64Encode(const QByteArray &bytes);
// The size of the Base64 of `size` bytes.
constexpr qsizetype Base64Size(qsizetype size)
{
    return (size + 2) / 3 * 4;
}

// Reads groups of four characters; a trailing group of fewer is ignored. In
// a group only alphabet characters count ("=", white space and anything else
// are missing ones), and a group yields one byte fewer than the characters
// that count (nothing for one or none).
QByteArray Base64Decode(QByteArrayView text);
