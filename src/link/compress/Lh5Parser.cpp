// The LH5 parse: a text's segments parsed on several threads and handed to
// the coder in their order.

#include "link/compress/Lh5Parser.h"

#include "link/compress/Lh5Parse.h"
#include "link/compress/Lh5Segments.h"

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

int ParseLh5(uchar *text, int size, const TLh5ItemSink &items, int segmentSize, const TLh5TextReader &read)
{
    const int count = SegmentCount(size, segmentSize);
    int got = 0;
    if (count > 1) {
        TTextArrival arrival;
        TSegmentWork segments(text, size, count, &arrival);
        try {
            // The last bytes count as arrived once the slack behind them is.
            got = read([&arrival, size](int bytes) { arrival.Arrived(std::min(bytes, size - 1)); });
        } catch (...) {
            // The parses waiting for the rest end before the threads are joined.
            arrival.Abandon();
            throw;
        }
        if (got == size) {
            std::fill_n(text + size, Lh5ParseSlack, uchar(0));
            arrival.Arrived(size);
            JoinSegments(segments, items);
            return got;
        }
        arrival.Abandon();
    } else {
        got = read([](int) {});
    }
    // Fewer bytes than promised: parsed as they are, once read.
    std::fill_n(text + got, Lh5ParseSlack, uchar(0));
    if (got > 0)
        ParseLh5(text, got, items, segmentSize);
    return got;
}
