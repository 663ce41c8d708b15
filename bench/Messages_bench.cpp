// The messages service on one folder of SMS with 160-character bodies.
//
// - BM_MessagesSaveToDisk / BM_MessagesLoadFromDisk: "Messages.dat" of 5,000 messages;
//   "us_per_message" should stay far below a second for the whole file;
//   "max_gap_ms" and "median_gap_ms" of the save: the longest the event
//   loop waited meanwhile, at most and in the middle save (the file is
//   built and written on the cache-save worker).
// - BM_ReadFolder, unpaced, 1,000 and 5,000 messages: "us_per_message"
//   should stay flat from one size to the other (the tree's id index keeps
//   every lookup constant).
// - BM_ReadFolder, paced at 115200 baud: the read against the time its
//   bytes need on the line, whose busier direction bounds it (LineFigures.h:
//   "line_ratio", "overhead", "overhead_us_per_request"). A paced
//   5,000-message read takes minutes on the line alone, so it runs on 100
//   messages; 500 are read at 460800 baud, the speed the link switches to
//   ("sim_late_us_per_request"
//   is the part of it the simulator added by waking late, and
//   "line_ratio_sim_on_time" the read without that part over the line).
// - "max_gap_ms": the longest the event loop waited during a read.
// - BM_ReadAllMessagesInfo: "All messages info" over 1,000 short messages in
//   the Inbox, unpaced: the folder tree, then every folder of the local
//   service, as the messages window reads them. "requests" counts what
//   reached the agent; "header_and_details_per_message" the entry header
//   (6/5) and details (6/7) requests per message, which should be 2: each
//   asked once, the folder's count and its walk sharing them.

#include "BenchMessages.h"
#include "BenchSmoke.h"
#include "LineFigures.h"
#include "LoopGapMeter.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace ZANDREL_BENCH_FILE {

constexpr int kBodyLength = 160;
constexpr int kPacedBaud = 115200;
// The fastest speed the agent link switches to.
constexpr int kHighSpeedBaud = 460800;
void FillFolder(T7650Messages &messages, int count)
{
    BenchMessages::FillInbox(messages, count, kBodyLength, QStringLiteral("+358000"));
}

void BM_MessagesSaveToDisk(benchmark::State &state)
{
    QTemporaryDir dir;
    T7650Messages messages;
    messages.DataDir = dir.path();
    FillFolder(messages, int(state.range(0)));
    const QString file = dir.filePath(QStringLiteral("Messages/Messages.dat"));
    TLoopGapMeter gaps;
    std::vector<qint64> gapsMs;
    for (auto _ : state) {
        gaps.Start();
        if (!messages.SaveToDisk(file)) {
            state.SkipWithError("the file could not be written");
            break;
        }
        gapsMs.push_back(gaps.Stop());
    }
    ReportGaps(state, gapsMs);
    state.counters["us_per_message"] =
        benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}
BENCHMARK(BM_MessagesSaveToDisk)->Arg(5000)->Iterations(BenchSize(30, 1))->Unit(benchmark::kMillisecond);

void BM_MessagesLoadFromDisk(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Messages/Messages.dat"));
    {
        T7650Messages messages;
        messages.DataDir = dir.path();
        FillFolder(messages, int(state.range(0)));
        messages.SaveToDisk(file);
    }
    T7650Messages messages;
    messages.DataDir = dir.path();
    for (auto _ : state) {
        messages.LoadFromDisk(file);
        benchmark::DoNotOptimize(messages.GetCount());
    }
    state.counters["us_per_message"] =
        benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}
BENCHMARK(BM_MessagesLoadFromDisk)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_ReadFolder(benchmark::State &state)
{
    const int count = BenchSize(int(state.range(0)), 10);
    const int baud = int(state.range(1));
    PhoneDescription phone;
    phone.messages.Synthesize(msgInboxId, count, kBodyLength);
    BenchMessages::TSimLink<TCountingReader> simLink(std::move(phone));
    PhoneSim &sim = simLink.sim;
    TCountingReader &link = simLink.link;
    sim.SetBaudRate(baud);
    if (!simLink.Open()) {
        state.SkipWithError("no link to the simulator");
        return;
    }
    QTemporaryDir dir;
    TLoopGapMeter gaps;
    qint64 maxGap = 0;
    qint64 totalMs = 0;
    qint64 requestBytes = 0;
    qint64 replyBytes = 0;
    qint64 simLateUs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        T7650Messages messages;
        messages.ModelNumber = 6620;
        messages.DataDir = dir.path();
        messages.System = &simLink.sys;
        messages.SetTransport(&link);
        messages.CreateStandardFolders();
        sim.ClearRequests();
        link.ReplyBytes = 0;
        state.ResumeTiming();

        QElapsedTimer clock;
        clock.start();
        const auto lateBefore = sim.PacingLateness();
        gaps.Start();
        bool cancelled = false;
        if (!messages.ReadFolder(msgInboxId, nullptr, cancelled) || messages.GetCount() < count) {
            state.SkipWithError("the folder read failed");
            break;
        }
        maxGap = std::max(maxGap, gaps.Stop());
        totalMs += clock.elapsed();
        simLateUs += (sim.PacingLateness() - lateBefore).count();

        state.PauseTiming();
        sim.WaitForIdle(5000);
        requestBytes += RequestLineBytes(sim);
        replyBytes += link.ReplyBytes;
        state.ResumeTiming();
    }
    simLink.Close();

    const double iterations = double(state.iterations());
    state.counters["us_per_message"] = 1000.0 * double(totalMs) / iterations / count;
    state.counters["max_gap_ms"] = double(maxGap);
    state.counters["requests_per_message"] = double(sim.RequestCount()) / count;
    if (baud > 0) {
        const double requests = double(sim.RequestCount()) / iterations;
        ReportLineFigures(state, double(totalMs) / iterations, qint64(double(requestBytes) / iterations),
                          qint64(double(replyBytes) / iterations), baud, requests);
        const double lineMs = state.counters["line_ms"];
        const double simLateMs = double(simLateUs) / 1000.0 / iterations;
        state.counters["sim_late_us_per_request"] = simLateMs * 1000.0 / requests;
        state.counters["line_ratio_sim_on_time"] = (double(totalMs) / iterations - simLateMs) / lineMs;
    }
}
BENCHMARK(BM_ReadFolder)
    ->Args({1000, 0})
    ->Args({5000, 0})
    ->Args({100, kPacedBaud})
    ->Args({500, kHighSpeedBaud})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_ReadAllMessagesInfo(benchmark::State &state)
{
    const int count = BenchSize(int(state.range(0)), 10);
    PhoneDescription phone;
    phone.messages.Synthesize(msgInboxId, count, kBodyLength);
    BenchMessages::TSimLink<> simLink(std::move(phone));
    PhoneSim &sim = simLink.sim;
    if (!simLink.Open()) {
        state.SkipWithError("no link to the simulator");
        return;
    }
    QTemporaryDir dir;
    qint64 totalMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        T7650Messages messages;
        messages.ModelNumber = 6620;
        messages.DataDir = dir.path();
        messages.System = &simLink.sys;
        messages.SetTransport(&simLink.link);
        messages.CreateStandardFolders();
        sim.WaitForIdle(5000);
        sim.ClearRequests();
        state.ResumeTiming();

        QElapsedTimer clock;
        clock.start();
        QList<qint32> folders;
        bool ok = messages.ReadFolderTree(folders);
        for (qint32 folder : std::as_const(folders)) {
            bool cancelled = false;
            ok = ok && messages.ReadFolder(folder, nullptr, cancelled);
        }
        if (!ok || messages.CountFolderMessages(msgInboxId, false) != count) {
            state.SkipWithError("the read failed");
            break;
        }
        totalMs += clock.elapsed();
        state.PauseTiming();
        sim.WaitForIdle(5000);
        state.ResumeTiming();
    }
    simLink.Close();

    qsizetype entryRequests = 0;
    for (const SimFrame &frame : sim.Requests()) {
        entryRequests += frame.Request() == AgentRequest::ReadMessageEntryHeader
                         || frame.Request() == AgentRequest::ReadMessageEntryInfo;
    }
    const double iterations = double(state.iterations());
    state.counters["requests"] = double(sim.RequestCount()) / iterations;
    state.counters["header_and_details_per_message"] = double(entryRequests) / iterations / count;
    state.counters["ms"] = double(totalMs) / iterations;
}
BENCHMARK(BM_ReadAllMessagesInfo)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
