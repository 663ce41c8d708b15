// The LH5 parse: a text's segments parsed on several threads and handed to
// the coder in their order.

#include "link/compress/Lh5Parser.h"

#include "link/compress/CompressErrors.h"

#include "link/compress/Lh5Parse.h"
#include "link/compress/Lh5Segments.h"

#include <QCoreApplication>

#include <algorithm>
#include <exception>

namespace {

using namespace Lh5Parsing;

// The segment length unless a caller asks for another. Fixed, not taken
// from the processors: the same text is coded to the same bytes on every
// machine. Long enough that the match cut at each segment's end costs
// nothing measurable, short enough that a large phone book keeps every
// processor busy and the coder begins early.
constexpr int SegmentLength = 1 << 20;

int SegmentCount(int size, int segmentSize)
{
    return std::max(1, size / (segmentSize > 0 ? segmentSize : SegmentLength));
}

void ParseInOnePiece(const uchar *text, int size, const TLh5ItemSink &items)
{
    TSegment whole;
    whole.End = size;
    whole.Parse(text, size, nullptr);
    if (whole.Failure)
        std::rethrow_exception(whole.Failure);
    items(whole.Items.data(), whole.Items.size());
}

// Hands the segments' items on in their order, each as soon as it is parsed.
void JoinSegments(TSegmentWork &segments, const TLh5ItemSink &items)
{
    for (size_t k = 0; k < segments.Count(); ++k) {
        const TSegment &segment = segments.Ready(k);
        items(segment.Items.data(), segment.Items.size());
        segments.Handed(k);
    }
}

// The join of a text still being read: once the reading is as far past the
// first segment not handed on as the parses can reach, that segment's items
// go on (waiting for its parse if need be) before the reading goes on; the
// text before what the segments still to come read is passed. Only how far
// the text has come decides, not how far the threads have: a text that ends
// early meets the same join on every run.
class TSegmentJoin
{
public:
    TSegmentJoin(TSegmentWork &segments, const TLh5ItemSink &items, const TLh5TextPassed &passed)
        : segments_(segments), items_(items), passed_(passed)
    {
        const qint64 segmentBytes = segments.Count() ? segments.End(0) - segments.Begin(0) : 0;
        ahead_ = qint64(segments.AheadLimit()) * std::max<qint64>(1, segmentBytes);
    }

    // The first `bytes` bytes of the text are in place.
    void Arrived(int bytes)
    {
        while (next_ < segments_.Count()) {
            if (bytes - qint64(segments_.Begin(next_)) < ahead_)
                break;
            HandNext();
        }
    }

    // The whole text is in: the rest of the segments in their order.
    void Finish()
    {
        while (next_ < segments_.Count())
            HandNext();
    }

    size_t Handed() const { return next_; }

private:
    void HandNext()
    {
        const TSegment &segment = segments_.Ready(next_);
        items_(segment.Items.data(), segment.Items.size());
        segments_.Handed(next_);
        ++next_;
        // A segment's parse reads back a dictionary's length before it.
        if (passed_ && next_ < segments_.Count())
            passed_(std::max(0, segments_.Begin(next_) - TLh5Parse::DicSize));
    }

    TSegmentWork &segments_;
    const TLh5ItemSink &items_;
    const TLh5TextPassed &passed_;
    qint64 ahead_ = 0;
    size_t next_ = 0;
};

} // namespace

void ParseLh5(const uchar *text, int size, const TLh5ItemSink &items, int segmentSize)
{
    const int count = SegmentCount(size, segmentSize);
    if (count == 1) {
        ParseInOnePiece(text, size, items);
        return;
    }
    TSegmentWork segments(text, size, count, nullptr);
    JoinSegments(segments, items);
}

int ParseLh5(uchar *text, int size, const TLh5ItemSink &items, int segmentSize, const TLh5TextReader &read,
             const TLh5TextPassed &passed)
{
    const int count = SegmentCount(size, segmentSize);
    int got = 0;
    if (count > 1) {
        TTextArrival arrival;
        TSegmentWork segments(text, size, count, &arrival);
        TSegmentJoin join(segments, items, passed);
        try {
            // The last bytes count as arrived once the slack behind them is.
            got = read([&arrival, &join, size](int bytes) {
                arrival.Arrived(std::min(bytes, size - 1));
                join.Arrived(std::min(bytes, size - 1));
            });
        } catch (...) {
            // The parses waiting for the rest end before the threads are joined.
            arrival.Abandon();
            throw;
        }
        if (got == size) {
            std::fill_n(text + size, Lh5ParseSlack, uchar(0));
            arrival.Arrived(size);
            join.Finish();
            return got;
        }
        arrival.Abandon();
        if (join.Handed() > 0)
            throw ECompressStreamError(
                QCoreApplication::translate("CompressErrors", "The text to compress ended before its size"));
    } else {
        got = read([](int) {});
    }
    // Fewer bytes than promised: parsed as they are, once read.
    std::fill_n(text + got, Lh5ParseSlack, uchar(0));
    if (got > 0)
        ParseLh5(text, got, items, segmentSize);
    return got;
}
