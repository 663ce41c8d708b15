#pragma once
// Cuts the byte stream of a link into agent frames. Both transports feed it
// whatever their reading thread receives, in blocks of any size; it hands
// back every complete frame, markers included, in arrival order.
//
// A frame is "XXXX", group, command, payload length (16-bit big-endian each),
// payload, sequence (16-bit), "ZZZZ". The agent's reset signal "XXXXZZZZ"
// drops everything received before it. It is recognised only where a frame
// would start, never inside the counted payload of a frame: file blocks and
// texts may contain those eight bytes.

#include <QByteArray>
#include <QList>

class TFrameAssembler
{
public:
    // Appends a received block and returns the frames it completed.
    QList<QByteArray> Append(const QByteArray &block);

    // Forgets any partly received frame (a new request is about to be sent).
    void Reset();

    // Bytes held back waiting for the rest of a frame.
    qsizetype Pending() const { return buffer_.size(); }

    static constexpr qsizetype kHeaderSize = 10; // start marker, group, command, length
    static constexpr qsizetype kFrameOverhead = 16;

private:
    bool AlignOnStartMarker();

    QByteArray buffer_;
    qsizetype expectedLength_ = -1; // payload length of the frame at the head; -1 while unknown
};
