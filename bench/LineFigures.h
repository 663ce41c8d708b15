#pragma once
// A paced read against the time its bytes need on the line. The line
// carries both directions at once, and with requests in flight it is used
// so: its limit is the busier direction. The counting link adds up every
// reply frame a read took, one request at a time or in a series; the
// simulator's request log gives the other direction.

#include "CountingReader.h"
#include "phonesim/PhoneSim.h"

#include <benchmark/benchmark.h>

#include <algorithm>

// Every request frame the simulator has logged since its last clear.
inline qint64 RequestLineBytes(const PhoneSim &sim)
{
    qint64 bytes = 0;
    for (const SimFrame &frame : sim.Requests())
        bytes += SimFrameOverhead + frame.payload.size();
    return bytes;
}

// "request_line_ms" and "reply_line_ms": each direction at the line's byte
// rate (10 bits a byte); "line_ms" the busier of the two; "line_ratio" the
// read over it (the target is 1.1) and "overhead" the share beyond it;
// "line_ratio_both_ways" the read over both directions added as if they
// took turns; "overhead_us_per_request" the time beyond the line a request.
inline void ReportLineFigures(benchmark::State &state, double readMs, qint64 requestBytes, qint64 replyBytes,
                              int baud, double requests)
{
    const auto msOnLine = [baud](qint64 bytes) { return double(bytes) * 10.0 * 1000.0 / baud; };
    const double requestLineMs = msOnLine(requestBytes);
    const double replyLineMs = msOnLine(replyBytes);
    const double lineMs = std::max(requestLineMs, replyLineMs);
    state.counters["request_line_ms"] = requestLineMs;
    state.counters["reply_line_ms"] = replyLineMs;
    state.counters["line_ms"] = lineMs;
    state.counters["overhead"] = readMs / lineMs - 1.0;
    state.counters["line_ratio"] = readMs / lineMs;
    state.counters["line_ratio_both_ways"] = readMs / (requestLineMs + replyLineMs);
    if (requests > 0)
        state.counters["overhead_us_per_request"] = (readMs - lineMs) * 1000.0 / requests;
}
