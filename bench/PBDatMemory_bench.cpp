// The memory a save of "PB.dat" holds beside the contacts: a phone book of
// 10,000 and 50,000 contacts (those of the PB.dat bench) is made as a read
// from the phone makes it, one contact at a time, and saved by path as the
// phone saves it. "rss_before_mb" is the resident size once the contacts are
// in, "peak_mb" the most the process held during the save and "peak_ratio"
// the one over the other (the goal: at most 1.25).
//
// The peak is the kernel's high-water mark (VmHWM of /proc/self/status),
// reset just before the save by writing "5" to /proc/self/clear_refs, so it
// sees every thread's memory and every moment, not samples of it. The heap
// is trimmed before the resident size is read, so that what the making of
// the contacts left free is not counted as the contacts' own.

#include "BenchContacts.h"
#include "BenchSmoke.h"
#include "contacts/model/Phonebook.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>

namespace ZANDREL_BENCH_FILE {

using namespace BenchContacts;

// A line of /proc/self/status in megabytes; -1 when it cannot be read.
double StatusMegabytes(const QByteArray &name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

bool ResetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

void BM_SavePBDatMemory(benchmark::State &state)
{
    const int count = BenchSize(int(state.range(0)), 100);
    QTemporaryDir folder;
    double before = 0;
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto book = std::make_unique<TSymbianPhonebook>();
        book->SetKeyText("5F4DCC3B5AA765D61D8327DEB882CF99");
        QRandomGenerator random(2026);
        for (int i = 0; i < count; ++i)
            book->AddEntry(MakeBenchContact(i, random), true);
        malloc_trim(0);
        before = StatusMegabytes("VmRSS");
        if (!ResetPeak()) {
            state.SkipWithError("the peak cannot be reset here");
            break;
        }
        state.ResumeTiming();
        if (!book->SaveToFolder(folder.path())) {
            state.SkipWithError("save failed");
            break;
        }
        state.PauseTiming();
        peak = StatusMegabytes("VmHWM");
        book.reset();
        malloc_trim(0);
        state.ResumeTiming();
    }
    state.counters["rss_before_mb"] = before;
    state.counters["peak_mb"] = peak;
    state.counters["peak_ratio"] = before > 0 ? peak / before : 0;
}
BENCHMARK(BM_SavePBDatMemory)->Arg(10000)->Arg(50000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
