// The bridges of the LH5 parse: running one, and the threads that foresee
// and work them out ahead of the join.

#include "link/compress/Lh5Bridges.h"

#include <algorithm>
#include <limits>

namespace Lh5Parsing {

// The eras a bridge from `from` reads (those of the two dictionary lengths
// before it, which priming enters).
TLh5Eras ErasBefore(const TLh5Eras &eras, int from)
{
    size_t first = 0;
    while (first + 1 < eras.size() && eras[first + 1].first <= from - 2 * TLh5Parse::DicSize)
        ++first;
    return TLh5Eras(eras.begin() + static_cast<std::ptrdiff_t>(first), eras.end());
}

// Runs the window's parse from a bridge's start until it stands after a
// match where a segment's parse does, beyond any stretch a slide made its
// own (or to the text's end). With `ahead`, a bridge worked out before the
// join gets there: it gives up (false) rather than wait for a segment still
// being parsed, or once it has run much longer than a bridge does.
bool RunBridge(const uchar *text, int size, TSegmentWork &segments, const TBridgeStart &start, TBridgeEnd &end,
               const std::atomic<bool> *ahead)
{
    const int from = start.At.Pos;
    std::vector<TItemCursor> cursors(segments.Count());
    for (size_t k = 0; k < segments.Count(); ++k)
        cursors[k] = {0, segments.Begin(k)};
    cursors[start.Segment] = start.At;
    TLh5Parse parse(text, size, true);
    parse.SetWindow(start.Window);
    parse.Prime(from, start.Eras);
    size_t target = start.Segment;
    size_t slidesSeen = 0;
    // Not before the slide that made the bridge needed.
    int meetFrom = start.ForSlide ? std::numeric_limits<int>::max() : from;
    // Well past where a bridge meets, a bridge worked out ahead is no more
    // likely to be the one wanted.
    const int giveUpAt = from + TLh5Parse::Capacity;
    bool met = false;
    bool gaveUp = false;
    const auto ready = [&](size_t k) {
        if (ahead && !segments.Done(k)) {
            gaveUp = true;
            return false;
        }
        segments.Ready(k);
        return true;
    };
    const auto emit = [&end](int symbol, int position) { end.Items.push_back(PackedItem(symbol, position)); };
    const auto meet = [&](const TLh5Parse::TState &state) {
        if (ahead && (state.Pos > giveUpAt || ahead->load(std::memory_order_relaxed))) {
            gaveUp = true;
            return true;
        }
        if (parse.Slides().size() != slidesSeen) {
            slidesSeen = parse.Slides().size();
            meetFrom = parse.Slides().back().first + TLh5Parse::DicSize;
        }
        if (state.Pending || state.Pos < meetFrom)
            return false;
        for (;;) {
            if (!ready(target))
                return true;
            if (target + 1 >= segments.Count() || state.Pos <= segments.Ready(target).ItemsEnd)
                break;
            ++target;
        }
        // Whether an item of the segment that is a match ends here; its
        // cursor then stands after it.
        TItemCursor &at = cursors[target];
        const std::vector<quint32> &items = segments.Ready(target).Items;
        while (at.Index < items.size() && at.Pos + ItemLength(items[at.Index]) < state.Pos) {
            at.Pos += ItemLength(items[at.Index]);
            ++at.Index;
        }
        if (at.Index < items.size() && at.Pos + ItemLength(items[at.Index]) == state.Pos
            && IsMatch(items[at.Index])) {
            at.Pos = state.Pos;
            ++at.Index;
            met = true;
        }
        return met;
    };
    parse.Run(TLh5Parse::TState{from, false, 0, 0}, size, emit, meet);
    if (gaveUp)
        return false;
    end.Slides = parse.Slides();
    end.Window = parse.Window();
    end.Met = met;
    end.Segment = target;
    end.At = cursors[target];
    return true;
}

// The threads that work out bridges ahead of the join: bridges are about an
// eighth of the text, and the segments keep the other processors busy.
int BridgeThreads()
{
    const int processors = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return std::clamp(processors / 2, 1, 4);
}

} // namespace Lh5Parsing
