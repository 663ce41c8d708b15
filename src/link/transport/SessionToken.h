#pragma once
// The session token that opens an agent session (the Handshake and GetMemoryCardId requests).
// It is never stored whole: it is formed when needed from two texts, byte by
// byte with exclusive-or, for as many bytes as the shorter text has. The
// phone-side agent must form the same five bytes, so this header is the one
// place that both the program and the simulated agent take it from; it
// depends on QtCore alone for that reason.

#include <QByteArray>

#include <algorithm>
#include <cstring>

inline constexpr char SessionKeyText[] = "Zandrel II Link"; // 15 characters
inline constexpr char SessionSaltText[] = "k5\x1fq@";       // 5 characters

inline QByteArray MakeSessionToken()
{
    const std::size_t length = std::min(std::strlen(SessionKeyText), std::strlen(SessionSaltText));
    QByteArray token(qsizetype(length), '\0');
    for (std::size_t i = 0; i < length; ++i)
        token[qsizetype(i)] = char(SessionKeyText[i] ^ SessionSaltText[i]);
    return token;
}
