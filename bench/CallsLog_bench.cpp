// The event log with 5,000 events.
//
// - BM_CacheSave / BM_CacheLoad: "Callslog.dat" written to and read from a
//   file (atomic save included); "us_per_event" should stay flat.
//   "max_gap_ms" and "median_gap_ms" of the save: the longest the event
//   loop waited meanwhile, at most and in the middle save (the file is built
//   and written on the cache-save worker).
// - BM_ReadFromPhone, unpaced: a full read from the simulated agent over a
//   pseudo-terminal (nine requests an event); "us_per_event" is what each
//   event costs on our side.
// - BM_MergeRead: a second read over a cache of the same events, with 1,000
//   and 5,000 events: "us_per_event" stays flat when the merge is linear.
// - BM_ReadFromPhone, paced at 115200 baud (10 bits a byte, both ways): the
//   read against the time its bytes need on the line, whose busier
//   direction bounds it (LineFigures.h: "line_ratio", "overhead",
//   "line_ratio_both_ways", "overhead_us_per_request"). The line needs
//   about 35 ms an event, so the paced run uses 200 events to end in
//   seconds; they are also read at 460800 baud, the speed the link switches
//   to.
// - BM_LoadClaimingMoreThanItHolds: a file whose event count or text length
//   promises far more than it holds ends its load in the time of the bytes
//   it has, not of the 2^31 items it claims.

#include "BenchSmoke.h"
#include "LineFigures.h"
#include "LoopGapMeter.h"
#include "phonesim/PhoneSim.h"
#include "services/log/n7650log.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace ZANDREL_BENCH_FILE {

constexpr int kEvents = 5000;
constexpr int kPacedEvents = 200;
constexpr int kPacedBaud = 115200;
// The fastest speed the agent link switches to.
constexpr int kHighSpeedBaud = 460800;

const QDateTime kStart(QDate(2008, 3, 1), QTime(8, 0));

struct TLogRig
{
    TLogRig(int events, int baud)
    {
        sim.WithPhone([events](PhoneDescription &p) { p.logs.events = SimLog::Generate(events, kStart); });
        sim.SetBaudRate(baud);
        ok = sim.Start(0) && link.OpenDevice(sim.SlavePath(), false);
        log.SetTransport(&link);
    }
    ~TLogRig()
    {
        log.SetTransport(nullptr);
        link.Close();
        sim.Stop();
    }
    PhoneSim sim;
    TCountingReader link;
    T7650Log log;
    bool ok = false;
};

// A log of `count` events as a read from the generated phone would leave it.
void FillLog(T7650Log &log, int count)
{
    for (const SimLogEvent &e : SimLog::Generate(count, kStart)) {
        auto event = std::make_unique<TLogEventRecord>();
        event->EventId = qint32(e.id);
        event->FirstText = e.firstText;
        event->DirectionText = e.direction;
        event->Number = e.number;
        event->SubjectText = e.subject;
        event->Party = e.party;
        event->Duration = qint32(e.duration);
        event->BytesSent = qint32(e.id * 10);
        log.AddEvent(std::move(event));
    }
}

void BM_CacheSave(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Callslog.dat"));
    T7650Log log;
    FillLog(log, kEvents);
    TLoopGapMeter gaps;
    std::vector<qint64> gapsMs;
    for (auto _ : state) {
        gaps.Start();
        if (!log.SaveToFile(path)) {
            state.SkipWithError("the save failed");
            return;
        }
        gapsMs.push_back(gaps.Stop());
    }
    ReportGaps(state, gapsMs);
    state.counters["us_per_event"] =
        benchmark::Counter(double(kEvents), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["bytes"] = double(QFile(path).size());
}

// The file's counts and lengths beyond its data, as the log's tests load them.
QByteArray ClaimingMoreThanItHolds(int row, QString &label)
{
    const auto int32 = [](qint32 value) {
        QByteArray bytes(4, '\0');
        qToLittleEndian(value, bytes.data());
        return bytes;
    };
    const QByteArray empty = T7650Log().SaveToBytes();
    const QByteArray tag = empty.left(empty.size() - 4);
    T7650Log one;
    FillLog(one, 1);
    const QByteArray oneEvent = one.SaveToBytes().mid(tag.size() + 4);
    switch (row) {
    case 0:
        label = QStringLiteral("count 2^31");
        return tag + int32(std::numeric_limits<qint32>::min());
    case 1:
        label = QStringLiteral("count 2^31-1");
        return tag + int32(std::numeric_limits<qint32>::max()) + oneEvent;
    case 2:
        label = QStringLiteral("string length 2^31-1");
        return tag + int32(1) + int32(std::numeric_limits<qint32>::max()) + "0041";
    default:
        label = QStringLiteral("negative string length");
        return tag + int32(1) + int32(-4) + "0041";
    }
}

void BM_LoadClaimingMoreThanItHolds(benchmark::State &state)
{
    QString label;
    const QByteArray bytes = ClaimingMoreThanItHolds(int(state.range(0)), label);
    state.SetLabel(label.toStdString());
    for (auto _ : state) {
        T7650Log log;
        log.LoadFromBytes(bytes);
        if (!log.LoadError) {
            state.SkipWithError("the damaged file loaded");
            return;
        }
    }
}

void BM_CacheLoad(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Callslog.dat"));
    {
        T7650Log log;
        FillLog(log, kEvents);
        log.SaveToFile(path);
    }
    for (auto _ : state) {
        T7650Log log;
        if (!log.LoadFromFile(path) || log.LoadError || log.GetCount() != kEvents) {
            state.SkipWithError("the load failed");
            return;
        }
    }
    state.counters["us_per_event"] =
        benchmark::Counter(double(kEvents), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ReadFromPhone(benchmark::State &state)
{
    const int events = BenchSize(int(state.range(0)), 20);
    const int baud = int(state.range(1));
    TLogRig rig(events, baud);
    if (!rig.ok) {
        state.SkipWithError("no link to the simulator");
        return;
    }
    qint64 totalMs = 0;
    qint64 requestBytes = 0;
    qint64 replyBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        rig.log.ClearEvents();
        rig.sim.ClearRequests();
        rig.link.ReplyBytes = 0;
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        const bool done = rig.log.ReadFromPhone(true);
        totalMs += clock.elapsed();
        if (!done || rig.log.GetCount() != events) {
            state.SkipWithError("the read failed");
            return;
        }
        requestBytes = RequestLineBytes(rig.sim);
        replyBytes = rig.link.ReplyBytes;
    }
    const double readMs = double(totalMs) / double(state.iterations());
    state.counters["us_per_event"] = readMs * 1000.0 / events;
    state.counters["requests_per_event"] = double(rig.sim.RequestCount()) / events;
    if (baud > 0)
        ReportLineFigures(state, readMs, requestBytes, replyBytes, baud, double(rig.sim.RequestCount()));
}

void BM_MergeRead(benchmark::State &state)
{
    const int events = BenchSize(int(state.range(0)), 50);
    TLogRig rig(events, 0);
    if (!rig.ok || !rig.log.ReadFromPhone(true)) {
        state.SkipWithError("no first read");
        return;
    }
    qint64 totalMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const bool done = rig.log.ReadFromPhone(false);
        totalMs += clock.elapsed();
        if (!done || rig.log.GetCount() != events) {
            state.SkipWithError("the read failed");
            return;
        }
    }
    state.counters["us_per_event"] = double(totalMs) * 1000.0 / double(state.iterations()) / events;
}


BENCHMARK(BM_CacheSave)->Iterations(BenchSize(30, 1))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CacheLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadClaimingMoreThanItHolds)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadFromPhone)->Args({kEvents, 0})->Args({kPacedEvents, kPacedBaud})->Args({kPacedEvents, kHighSpeedBaud})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergeRead)->Arg(1000)->Arg(kEvents)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
