#include "link/transport/FrameAssembler.h"

namespace {

const QByteArray kFrameStart("XXXX");
const QByteArray kFrameEnd("ZZZZ");

// The shortest text the receiver looks at: shorter than any frame, long
// enough to see a marker and the length field together.
constexpr qsizetype kMinExamined = 14;

} // namespace

void TFrameAssembler::Reset()
{
    buffer_.clear();
    expectedLength_ = -1;
}

// Drops junk before the first start marker. Filler and noise are thrown away,
// but a trailing run of up to three "X" may be the beginning of the next
// marker split across two blocks, so it is kept.
bool TFrameAssembler::AlignOnStartMarker()
{
    const qsizetype at = buffer_.indexOf(kFrameStart);
    if (at < 0) {
        qsizetype keep = 0;
        while (keep < 3 && keep < buffer_.size() && buffer_.at(buffer_.size() - 1 - keep) == 'X')
            ++keep;
        buffer_ = buffer_.right(keep);
        return false;
    }
    // In a run of more than four "X" the marker is the last four: a frame's
    // group starts with a zero byte, never with "X".
    qsizetype start = at;
    while (start + 4 < buffer_.size() && buffer_.at(start + 4) == 'X')
        ++start;
    if (start > 0)
        buffer_.remove(0, start);
    return true;
}

QList<QByteArray> TFrameAssembler::Append(const QByteArray &block)
{
    QList<QByteArray> frames;
    buffer_.append(block);
    if (buffer_.size() < kMinExamined)
        return frames;

    for (;;) {
        if (expectedLength_ < 0) {
            if (!AlignOnStartMarker())
                return frames;
            if (buffer_.size() >= 8 && buffer_.startsWith("XXXXZZZZ")) {
                buffer_.remove(0, 8);
                continue;
            }
            if (buffer_.size() < kHeaderSize)
                return frames;
            expectedLength_ = (qsizetype(quint8(buffer_.at(8))) << 8) | quint8(buffer_.at(9));
        }

        const qsizetype frameSize = expectedLength_ + kFrameOverhead;
        if (buffer_.size() < frameSize)
            return frames;

        // A frame whose end marker is missing was cut short by the agent
        // (it resets after an aborted reply): look for the next start marker
        // inside it instead of handing over a frame of foreign bytes.
        if (buffer_.mid(frameSize - 4, 4) != kFrameEnd) {
            buffer_.remove(0, 1);
            expectedLength_ = -1;
            continue;
        }

        frames.append(buffer_.left(frameSize));
        buffer_.remove(0, frameSize);
        expectedLength_ = -1;
    }
}
