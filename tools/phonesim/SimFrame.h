#pragma once
// The agent frame as the simulated agent sees it: "XXXX", group, command and
// payload length (16-bit big-endian each), payload, sequence (16-bit
// big-endian), "ZZZZ". The encoder builds replies; the assembler cuts
// requests out of a byte stream that may arrive in any split.

#include "link/transport/AgentRequests.h"

#include <QByteArray>
#include <QList>

struct SimFrame
{
    quint16 group = 0;
    quint16 command = 0;
    quint16 sequence = 0;
    QByteArray payload;

    // The request this frame carries (or, for a reply, its group and command).
    TAgentRequest Request() const { return {group, command}; }

    bool operator==(const SimFrame &) const = default;
};

inline constexpr qsizetype SimFrameOverhead = 16;   // markers, header, sequence
inline constexpr qsizetype SimMaxPayload = 0xFFFF;  // the length field is 16 bits

extern const QByteArray SimStartMarker;  // "XXXX"
extern const QByteArray SimEndMarker;    // "ZZZZ"
extern const QByteArray SimResetSignal;  // "XXXXZZZZ"

// The frame's bytes; empty when the payload does not fit the length field
// (framing its low 16 bits would desynchronise the peer).
QByteArray EncodeSimFrame(const SimFrame &frame);

// Collects incoming bytes and hands out every whole frame in order.
// Junk before a start marker is dropped, but a trailing run of up to three
// "X" bytes is kept since it may be the beginning of a marker. A candidate
// whose end marker is wrong is given up and the search goes on one byte
// further; so is an incomplete candidate once a later marker starts a whole,
// well-ended frame (a stray "X" before a real frame would otherwise be read
// as part of its header and stall the stream). A reset signal "XXXXZZZZ" at a
// frame start is dropped.
class SimFrameAssembler
{
public:
    void Feed(const QByteArray &bytes);
    // The next whole frame, if any.
    bool Next(SimFrame &frame);
    void Clear();
    // The bytes not yet taken as frames, which leave the assembler.
    QByteArray TakeBuffered();

    qsizetype Buffered() const { return buffer_.size(); }
    quint64 JunkBytes() const { return junk_; }
    quint64 MalformedFrames() const { return malformed_; }
    quint64 Resets() const { return resets_; }

private:
    enum class Candidate { Whole, Incomplete, Malformed };
    Candidate Examine(qsizetype at, qsizetype *length) const;
    void Drop(qsizetype count, bool junk);

    QByteArray buffer_;
    quint64 junk_ = 0;
    quint64 malformed_ = 0;
    quint64 resets_ = 0;
};
