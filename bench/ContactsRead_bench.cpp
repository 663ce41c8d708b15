// Reading a phone's contacts (ReadFromPhone) from the simulated agent over a
// pseudo-terminal, with generated books of 2,000 and 10,000 contacts of five
// fields each.
//
// - BM_FullRead, paced (921600 baud, 10 bits a byte, both ways): the time
//   of a full read against the time its bytes need on the line. The line
//   carries both directions at once, and with requests in flight it is used
//   so: its limit is the longer direction. "request_line_ms" is every
//   request frame of the request log and "reply_line_ms" every reply frame,
//   each at the line's byte rate; "line_ms" is the longer of the two,
//   "overhead" the share by which the read is longer and "line_ratio" the
//   read over it (target: 1.1). "line_ratio_both_ways" is the read over both
//   directions added as if they took turns, the figure given before.
//   The 2,000-contact read also runs at 460800 baud, the speed the link
//   switches to.
// - BM_FullRead, unpaced: "us_per_contact" shows what each contact costs on
//   our side; it should stay flat from 2,000 to 10,000.
// - BM_SmartRead: a second read over a cached book; "header_per_contact"
//   and "end_per_contact" count 3/13 and 3/15 per contact and
//   "other_per_contact" every request besides them and the 3/11 pages.
// - "max_gap_ms": the longest pause a 10 ms timer saw during the read, that
//   is the longest the event loop waited.
// - "process_cpu_us_per_contact": the CPU time of the whole process (our
//   side and the simulator's thread) per contact, which tells our costs
//   from waits on a busy machine; "overhead_us_per_request" spreads a paced
//   read's time beyond the line's over its requests, and
//   "sim_passes_per_request" counts the simulator's I/O-loop turns.
// - "sim_late_us_per_request": how much later than the line the simulator
//   delivered each reply because its own thread woke late (a busy machine);
//   "line_ratio_sim_on_time" is the read without that time over the line
//   ("line_ms"), the program's own share of "line_ratio".
// - BM_WriteNothingDue, paced: a write of changed contacts that sends none
//   (each was changed on the handset too, so each is kept beside the
//   phone's copy): its look at every contact and the pauses it takes, over
//   the time its bytes need on the line ("line_ratio", target 1.5). The
//   write's own pauses stand (100 ms after each contact written, 5 s after
//   every 20): a write that stores nothing must not wait on them.

#include "contacts/phone/n7650pbk.h"
#include "link/phone/n7650sys.h"
#include "link/transport/AgentRequests.h"
#include "BenchSmoke.h"
#include "LineFigures.h"
#include "LoopGapMeter.h"
#include "phonesim/PhoneSim.h"

#include <QElapsedTimer>

#include <sys/resource.h>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace ZANDREL_BENCH_FILE {

constexpr int kPacedBaud = 921600;
// The fastest speed the agent link switches to.
constexpr int kHighSpeedBaud = 460800;
constexpr int kFieldsPerContact = 5;
// CPU time of every thread of the process, in microseconds.
qint64 ProcessCpuUs()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto us = [](const timeval &t) { return qint64(t.tv_sec) * 1000000 + t.tv_usec; };
    return us(usage.ru_utime) + us(usage.ru_stime);
}

struct TReadRig
{
    TReadRig(int contacts, int baud)
    {
        sim.WithPhone([contacts](PhoneDescription &phone) {
            SimContactsGeneration generation;
            generation.count = contacts;
            generation.fieldsPerContact = kFieldsPerContact;
            phone.contacts.Generate(generation);
        });
        sim.SetBaudRate(baud);
        ok = sim.Start(0) && link.OpenDevice(sim.SlavePath(), false);
        sys.Attach(&link);
        ok = ok && link.Active;
        sys.GetModelNumberByUID();
        book = MakeBook();
        ok = ok && sim.WaitForIdle(5000);
    }
    ~TReadRig()
    {
        sys.StopKeepAlive();
        sys.Attach(nullptr);
        book.reset();
        link.OnDisconnect = nullptr;
        link.Close();
        sim.Stop();
    }

    std::unique_ptr<T7650Phonebook> MakeBook()
    {
        auto made = std::make_unique<T7650Phonebook>();
        made->SetOwner(nullptr, &sys);
        made->AttachTransport(&link, sys.ModelNumber);
        return made;
    }

    qsizetype CountOf(TAgentRequest request) const
    {
        const QList<SimFrame> log = sim.Requests();
        return std::count_if(log.begin(), log.end(), [&](const SimFrame &f) { return f.Request() == request; });
    }

    PhoneSim sim;
    TCountingReader link;
    T7650System sys;
    std::unique_ptr<T7650Phonebook> book;
    bool ok = false;
};

void BM_FullRead(benchmark::State &state)
{
    const int contacts = BenchSize(int(state.range(0)), 50);
    const int baud = int(state.range(1));
    TReadRig rig(contacts, baud);
    if (!rig.ok) {
        state.SkipWithError("no link to the simulator");
        return;
    }
    TLoopGapMeter gaps;
    qint64 maxGap = 0;
    qint64 totalMs = 0;
    qint64 requestBytes = 0;
    qint64 replyBytes = 0;
    qint64 cpuUs = 0;
    qsizetype requests = 0;
    quint64 simPasses = 0;
    qint64 simLateUs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        rig.book = rig.MakeBook();
        rig.sim.ClearRequests();
        rig.link.ReplyBytes = 0;
        state.ResumeTiming();

        QElapsedTimer clock;
        clock.start();
        const qint64 cpuBefore = ProcessCpuUs();
        const quint64 passesBefore = rig.sim.LoopPasses();
        const auto lateBefore = rig.sim.PacingLateness();
        gaps.Start();
        const qint32 result = rig.book->ReadFromPhone(pbPhoneMemory, false);
        maxGap = std::max(maxGap, gaps.Stop());
        totalMs += clock.elapsed();
        simLateUs += (rig.sim.PacingLateness() - lateBefore).count();
        cpuUs += ProcessCpuUs() - cpuBefore;
        requests = rig.sim.RequestCount();
        simPasses = rig.sim.LoopPasses() - passesBefore;
        if (result != pbDone || rig.book->Count() != contacts) {
            state.SkipWithError("the read failed");
            return;
        }
        requestBytes = RequestLineBytes(rig.sim);
        replyBytes = rig.link.ReplyBytes;
    }
    const double iterations = double(state.iterations());
    const double readMs = double(totalMs) / iterations;
    state.counters["us_per_contact"] = readMs * 1000.0 / contacts;
    state.counters["process_cpu_us_per_contact"] = double(cpuUs) / iterations / contacts;
    state.counters["requests"] = double(requests);
    state.counters["sim_passes_per_request"] = double(simPasses) / double(requests);
    state.counters["max_gap_ms"] = double(maxGap);
    state.counters["line_bytes"] = double(requestBytes + replyBytes);
    if (baud > 0) {
        ReportLineFigures(state, readMs, requestBytes, replyBytes, baud, double(requests));
        const double lineMs = state.counters["line_ms"];
        const double simLateMs = double(simLateUs) / 1000.0 / iterations;
        state.counters["sim_late_us_per_request"] = simLateMs * 1000.0 / double(requests);
        state.counters["line_ratio_sim_on_time"] = (readMs - simLateMs) / lineMs;
    }
}

void BM_SmartRead(benchmark::State &state)
{
    const int contacts = BenchSize(int(state.range(0)), 50);
    TReadRig rig(contacts, 0);
    if (!rig.ok || rig.book->ReadFromPhone(pbPhoneMemory, false) != pbDone) {
        state.SkipWithError("no first read");
        return;
    }
    TLoopGapMeter gaps;
    qint64 maxGap = 0;
    for (auto _ : state) {
        state.PauseTiming();
        rig.sim.ClearRequests();
        state.ResumeTiming();
        gaps.Start();
        const qint32 result = rig.book->ReadFromPhone(pbPhoneMemory, true);
        maxGap = std::max(maxGap, gaps.Stop());
        if (result != pbDone || rig.book->Count() != contacts) {
            state.SkipWithError("the smart read failed");
            return;
        }
    }
    using namespace AgentRequest;
    const qsizetype headers = rig.CountOf(ReadContactHeader);
    const qsizetype ends = rig.CountOf(EndReadContact);
    const qsizetype pages = rig.CountOf(ReadContactIDs);
    const qsizetype others = rig.sim.RequestCount() - headers - ends - pages;
    state.counters["header_per_contact"] = double(headers) / contacts;
    state.counters["end_per_contact"] = double(ends) / contacts;
    state.counters["other_per_contact"] = double(others) / contacts;
    state.counters["other_requests"] = double(others);
    state.counters["pages"] = double(pages);
    state.counters["max_gap_ms"] = double(maxGap);
}

void BM_WriteNothingDue(benchmark::State &state)
{
    const int contacts = BenchSize(int(state.range(0)), 20);
    TReadRig rig(contacts, kPacedBaud);
    if (!rig.ok) {
        state.SkipWithError("no link to the simulator");
        return;
    }
    qint64 totalMs = 0;
    qint64 requestBytes = 0;
    qint64 replyBytes = 0;
    qsizetype requests = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Every contact edited here and changed on the handset since the read.
        rig.book = rig.MakeBook();
        if (rig.book->ReadFromPhone(pbPhoneMemory, false) != pbDone || rig.book->Count() != contacts) {
            state.SkipWithError("no first read");
            return;
        }
        for (int i = 0; i < rig.book->Count(); ++i)
            rig.book->GetEntry(i)->SetCompany(QStringLiteral("Edited"));
        rig.sim.WithPhone([](PhoneDescription &phone) {
            for (SimContact &contact : phone.contacts.entries)
                contact.modified = contact.modified.addDays(1);
        });
        rig.sim.ClearRequests();
        rig.link.ReplyBytes = 0;
        state.ResumeTiming();

        QElapsedTimer clock;
        clock.start();
        const qint32 written = rig.book->WriteContacts(true, pbPhoneMemory, true, {});
        totalMs += clock.elapsed();
        if (written != 0 || rig.book->ContactsWriteReport.Count(TCopyDone::KeptBeside) != contacts) {
            state.SkipWithError("the write sent a contact or kept none beside");
            return;
        }
        requests = rig.sim.RequestCount();
        requestBytes = RequestLineBytes(rig.sim);
        replyBytes = rig.link.ReplyBytes;
    }
    const double writeMs = double(totalMs) / double(state.iterations());
    state.counters["requests"] = double(requests);
    ReportLineFigures(state, writeMs, requestBytes, replyBytes, kPacedBaud, double(requests));
}

// A paced read of 10,000 contacts takes most of a minute on the line.
BENCHMARK(BM_FullRead)->Args({10000, kPacedBaud})->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRead)->Args({2000, kHighSpeedBaud})->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRead)->Args({2000, kPacedBaud})->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRead)->Args({2000, 0})->Iterations(BenchSize(3, 1))->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRead)->Args({10000, 0})->Iterations(BenchSize(3, 1))->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmartRead)->Arg(2000)->Iterations(BenchSize(3, 1))->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmartRead)->Arg(10000)->Iterations(BenchSize(3, 1))->UseRealTime()->Unit(benchmark::kMillisecond);
// Before its pauses followed what it wrote, the write of 1,000 waited 100 s.
BENCHMARK(BM_WriteNothingDue)->Arg(1000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
