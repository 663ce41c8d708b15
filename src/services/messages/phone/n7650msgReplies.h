#pragma once
// What the messages reader's files share of reading the agent's replies
// (group 6): page sizes, and the reply's status and texts read by 1-based
// position, never past the reply's end. Not for use outside the reader.

#include "link/core/Converters.h"
#include "services/messages/phone/n7650msgRead.h"

#include <QByteArray>
#include <QString>

namespace MessageReplies {

// Page and address numbers travel as one byte.
constexpr int MaxPages = 256;
constexpr int HeaderPageSize = 60;
constexpr int ChildBlockSize = 1024;

inline QByteArray Byte(int value)
{
    return ByteToStr(quint32(value));
}

// The status word of a group 6 reply; 255 for a reply too short to hold one.
inline int StatusOf(const QByteArray &reply)
{
    return reply.size() >= 8 ? int(GetBE16(reply, 7)) : int(msgNoReply);
}

// At most `length` bytes from 1-based `pos`, as many as the reply holds.
inline QByteArray Slice(const QByteArray &reply, qsizetype pos, qsizetype length)
{
    if (pos < 1 || pos > reply.size() || length <= 0)
        return QByteArray();
    return reply.mid(pos - 1, qMin(length, reply.size() - pos + 1));
}

// A 16-bit length at `pos` followed by that many bytes of UCS-2 text; `next`
// becomes the position behind the text.
inline QString LengthText(const QByteArray &reply, qsizetype pos, qsizetype *next = nullptr)
{
    const qsizetype length = GetBE16(reply, pos);
    if (next)
        *next = pos + 2 + length;
    return UCS2ToWideStrAll(Slice(reply, pos + 2, length));
}

// The status of a read of one reply, 0 when none came; `take` reads the
// reply when its status is good.
template <class Take>
int StatusTaking(const QByteArray &reply, Take take)
{
    if (reply.isEmpty())
        return 0;
    const int status = StatusOf(reply);
    if (status == msgStatusOk)
        take(reply);
    return status;
}

} // namespace MessageReplies
