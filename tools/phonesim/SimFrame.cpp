// Frame encoding and request assembly of the simulated agent.

#include "phonesim/SimFrame.h"

#include "phonesim/SimBytes.h"

#include <utility>

// Builds reply frames and cuts incoming requests out of a byte stream. Feed only appends to one
// buffer; Next does the work, looking for a start marker, letting Examine judge the candidate
// there and using Drop to remove whatever is finished with. One Feed may complete several frames,
// so a caller repeats Next until it answers false. The counters of junk, malformed frames and
// resets survive Clear.
const QByteArray SimStartMarker("XXXX");
const QByteArray SimEndMarker("ZZZZ");
const QByteArray SimResetSignal("XXXXZZZZ");

QByteArray EncodeSimFrame(const SimFrame &frame)
{
    if (frame.payload.size() > SimMaxPayload)
        return QByteArray();
    QByteArray out;
    out.reserve(frame.payload.size() + SimFrameOverhead);
    out.append(SimStartMarker);
    SimBytes::PutBE16(out, frame.group);
    SimBytes::PutBE16(out, frame.command);
    SimBytes::PutBE16(out, quint16(frame.payload.size()));
    out.append(frame.payload);
    SimBytes::PutBE16(out, frame.sequence);
    out.append(SimEndMarker);
    return out;
}

void SimFrameAssembler::Feed(const QByteArray &bytes)
{
    buffer_.append(bytes);
}

void SimFrameAssembler::Clear()
{
    buffer_.clear();
}

QByteArray SimFrameAssembler::TakeBuffered()
{
    return std::exchange(buffer_, QByteArray());
}

void SimFrameAssembler::Drop(qsizetype count, bool junk)
{
    if (count <= 0)
        return;
    if (junk)
        junk_ += quint64(count);
    buffer_.remove(0, count);
}

SimFrameAssembler::Candidate SimFrameAssembler::Examine(qsizetype at, qsizetype *length) const
{
    // Marker, group, command and length take ten bytes; with fewer the length cannot be read and
    // *length stays as it was.
    if (buffer_.size() - at < 10)
        return Candidate::Incomplete;
    const qsizetype n = SimBytes::GetBE16(buffer_, at + 8);
    *length = n;
    if (buffer_.size() - at < n + SimFrameOverhead)
        return Candidate::Incomplete;
    // The end marker follows the ten header bytes, the payload and the two sequence bytes: with a
    // 3-byte payload it starts at 15 and the frame is 19 bytes long.
    if (buffer_.mid(at + 12 + n, 4) != SimEndMarker)
        return Candidate::Malformed;
    return Candidate::Whole;
}

bool SimFrameAssembler::Next(SimFrame &frame)
{
    for (;;) {
        const qsizetype start = buffer_.indexOf(SimStartMarker);
        if (start < 0) {
            // Keep what may be the first bytes of a marker split off by the link.
            qsizetype keep = 0;
            while (keep < 3 && keep < buffer_.size() && buffer_[buffer_.size() - 1 - keep] == 'X')
                ++keep;
            Drop(buffer_.size() - keep, true);
            return false;
        }
        Drop(start, true);

        // Tested before Examine, which would read the first "ZZZZ" as group and command and wait
        // for a length.
        if (buffer_.startsWith(SimResetSignal)) {
            ++resets_;
            Drop(SimResetSignal.size(), false);
            continue;
        }

        qsizetype length = 0;
        const Candidate here = Examine(0, &length);
        if (here == Candidate::Malformed) {
            ++malformed_;
            // One byte, not the whole marker: in "XXXXX" the real start may be the second byte.
            Drop(1, true);
            continue;
        }
        if (here == Candidate::Incomplete) {
            // A later marker that begins a whole frame shows this one was junk.
            bool resynced = false;
            for (qsizetype at = buffer_.indexOf(SimStartMarker, 1); at > 0;
                 at = buffer_.indexOf(SimStartMarker, at + 1)) {
                qsizetype laterLength = 0;
                if (Examine(at, &laterLength) == Candidate::Whole) {
                    ++malformed_;
                    Drop(at, true);
                    resynced = true;
                    break;
                }
            }
            if (resynced)
                continue;
            return false;
        }

        frame.group = SimBytes::GetBE16(buffer_, 4);
        frame.command = SimBytes::GetBE16(buffer_, 6);
        frame.payload = buffer_.mid(10, length);
        frame.sequence = SimBytes::GetBE16(buffer_, 10 + length);
        Drop(length + SimFrameOverhead, false);
        return true;
    }
}
