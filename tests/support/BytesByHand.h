#pragma once
// Agent payload bytes as the tests write them by hand, so that they do not
// share the encoders under test.

#include <QByteArray>
#include <QString>

// Hex with spaces for readability ("0000 0002").
inline QByteArray H(const char *hex)
{
    return QByteArray::fromHex(hex);
}

// UCS-2 big-endian.
inline QByteArray U(const QString &text)
{
    QByteArray bytes;
    for (QChar c : text) {
        bytes.append(char(c.unicode() >> 8));
        bytes.append(char(c.unicode() & 0xFF));
    }
    return bytes;
}

// A byte count (16-bit) and the text as UCS-2 big-endian.
inline QByteArray CountedU(const QString &text)
{
    const QByteArray bytes = U(text);
    return QByteArray(1, char(bytes.size() >> 8)) + char(bytes.size() & 0xFF) + bytes;
}
