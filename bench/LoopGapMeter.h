#pragma once
// How long the event loop waited at the most while a benchmark ran: a 10 ms
// timer notes the longest time between two of its turns.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

class TLoopGapMeter
{
public:
    TLoopGapMeter()
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { maxGap_ = std::max(maxGap_, clock_.restart()); });
    }
    void Start()
    {
        maxGap_ = 0;
        clock_.start();
        timer_.start();
    }
    // The longest gap in milliseconds, the time since the last turn included.
    qint64 Stop()
    {
        timer_.stop();
        return std::max(maxGap_, clock_.elapsed());
    }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 maxGap_ = 0;
};

// The longest and the middle of the gaps of each iteration, as
// "max_gap_ms" and "median_gap_ms": on a loaded machine one late wake-up
// decides the longest alone.
inline void ReportGaps(benchmark::State &state, std::vector<qint64> gapsMs)
{
    if (gapsMs.empty())
        return;
    std::sort(gapsMs.begin(), gapsMs.end());
    state.counters["max_gap_ms"] = double(gapsMs.back());
    state.counters["median_gap_ms"] = double(gapsMs[gapsMs.size() / 2]);
}
