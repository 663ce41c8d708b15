#pragma once
// The fields the messages requests share between reading and writing.

#include "link/core/Converters.h"

#include <QByteArray>

// An entry id as the agent takes it: 32 bits, big-endian.
inline QByteArray Id32(qint32 id)
{
    return BE32ToBytes(quint32(id));
}
