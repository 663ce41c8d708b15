// Reading a phone's calendar (ReadAll) from the simulated agent over a
// pseudo-terminal, with 500 to 2,000 generated appointments (a third of them
// repeating weekly, notes of 200 characters), through both command sets:
// the older one (entry IDs, model 6600) and the newer one (UIDs, model 6120).
//
// - paced (115200 baud, 10 bits a byte, both ways): the time of the read
//   against the time its bytes need on the line, whose busier direction
//   bounds it (LineFigures.h: "line_ratio", the target is 1.1). 500
//   entries are also read at 460800 baud, the speed the link switches to,
//   where "overhead_us_per_request" is the time beyond the line a request;
//   "sim_late_us_per_request" is the part of it the simulator added by
//   waking late (a busy machine) and "line_ratio_sim_on_time" the read
//   without that part over the line.
// - unpaced: "us_per_entry" is what each entry costs on our side; it should
//   stay flat from 500 to 2,000.
// - "max_gap_ms": the longest the event loop waited during the read (the
//   target is below 50).

#include "link/phone/n7650sys.h"
#include "BenchSmoke.h"
#include "LineFigures.h"
#include "LoopGapMeter.h"
#include "phonesim/PhoneSim.h"
#include "services/calendar/phone/n7650agn.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace ZANDREL_BENCH_FILE {

constexpr int kPacedBaud = 115200;
// The fastest speed the agent link switches to.
constexpr int kHighSpeedBaud = 460800;
constexpr int kNotesLength = 200;
constexpr qint32 kOlderModel = 6600;
constexpr qint32 kNewerModel = 6120;
struct TReadRig
{
    TReadRig(int entries, int baud)
    {
        sim.WithPhone([entries](PhoneDescription &phone) {
            SimCalendarGeneration generation;
            generation.count = entries;
            generation.notesLength = kNotesLength;
            phone.calendar.Generate(generation);
        });
        sim.SetBaudRate(baud);
        ok = sim.Start(0) && link.OpenDevice(sim.SlavePath(), false);
        sys.Attach(&link);
        sys.StopKeepAlive();
        ok = ok && link.Active && sim.WaitForIdle(5000);
    }
    ~TReadRig()
    {
        sys.Attach(nullptr);
        link.OnDisconnect = nullptr;
        link.Close();
        sim.Stop();
    }

    std::unique_ptr<T7650Calendar> MakeCalendar(qint32 model)
    {
        auto made = std::make_unique<T7650Calendar>(nullptr);
        made->ModelNumber = model;
        made->UpdateModelFlags();
        made->SetTransport(&link);
        return made;
    }

    PhoneSim sim;
    TCountingReader link;
    T7650System sys;
    bool ok = false;
};

void BM_CalendarRead(benchmark::State &state)
{
    const int entries = int(state.range(0));
    const int baud = int(state.range(1));
    const qint32 model = state.range(2) ? kNewerModel : kOlderModel;
    TReadRig rig(entries, baud);
    if (!rig.ok) {
        state.SkipWithError("no link to the simulator");
        return;
    }
    TLoopGapMeter gaps;
    qint64 maxGap = 0;
    qint64 totalMs = 0;
    qint64 requestBytes = 0;
    qint64 replyBytes = 0;
    qsizetype requests = 0;
    qint64 simLateUs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<T7650Calendar> calendar = rig.MakeCalendar(model);
        rig.sim.ClearRequests();
        rig.link.ReplyBytes = 0;
        state.ResumeTiming();

        QElapsedTimer clock;
        clock.start();
        const auto lateBefore = rig.sim.PacingLateness();
        gaps.Start();
        const qint32 result = calendar->ReadAll(0, clAllTypes, true);
        maxGap = std::max(maxGap, gaps.Stop());
        totalMs += clock.elapsed();
        simLateUs += (rig.sim.PacingLateness() - lateBefore).count();
        requests = rig.sim.RequestCount();
        if (result != clDone || calendar->GetCount() != entries) {
            state.SkipWithError("the read failed");
            return;
        }
        requestBytes = RequestLineBytes(rig.sim);
        replyBytes = rig.link.ReplyBytes;
    }
    const double readMs = double(totalMs) / double(state.iterations());
    state.counters["us_per_entry"] = readMs * 1000.0 / entries;
    state.counters["requests"] = double(requests);
    state.counters["max_gap_ms"] = double(maxGap);
    state.counters["line_bytes"] = double(requestBytes + replyBytes);
    if (baud > 0) {
        ReportLineFigures(state, readMs, requestBytes, replyBytes, baud, double(requests));
        const double lineMs = state.counters["line_ms"];
        const double simLateMs = double(simLateUs) / 1000.0 / double(state.iterations());
        state.counters["sim_late_us_per_request"] = simLateMs * 1000.0 / double(requests);
        state.counters["line_ratio_sim_on_time"] = (readMs - simLateMs) / lineMs;
    }
}

// Arguments: entries, baud (0 unpaced), command set (0 older, 1 newer). A
// paced read of 2,000 entries takes a few minutes on the line: one run each.
BENCHMARK(BM_CalendarRead)
    ->ArgsProduct({{500, 1000, 2000}, {0}, {0, 1}})
    ->Iterations(BenchSize(2, 1))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalendarRead)
    ->ArgsProduct({{2000}, {kPacedBaud}, {0, 1}})
    ->Args({500, kHighSpeedBaud, 0})
    ->Args({500, kHighSpeedBaud, 1})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
