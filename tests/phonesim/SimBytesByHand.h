#pragma once
// Bytes as the simulator's tests write them by hand, so that they do not
// share the simulator's own encoders.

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
