#pragma once
// What every contacts request reads of the agent's replies, and the speed
// dial positions the requests may name.

#include "contacts/phone/n7650pbk.h"
#include "link/core/Converters.h"

#include <QByteArray>

namespace PhonebookReply {

// Reply positions are 1-based; the payload starts at 7.
constexpr qsizetype PayloadStart = 7;
// The last speed-dial position a phone has (the first is the phone's own).
constexpr int LastSpeedDial = 9;

// The status byte at position 7, or pbNoReply when the reply cannot hold it.
inline int StatusOf(const QByteArray &reply)
{
    return reply.size() >= 8 ? (GetBE16Abs(reply, PayloadStart) & 0xFF) : pbNoReply;
}

} // namespace PhonebookReply
