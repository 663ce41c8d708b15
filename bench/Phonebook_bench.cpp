// The contacts cache of a large phone: saving "PB.dat", loading it into an
// empty container (trusted, as at start-up) and merging the same contacts
// into a full container (untrusted, as an import does), at 1,000 and 10,000
// contacts. Contacts have about six fields; a third have non-Latin names and
// one in twenty a 10 KB picture. "per_contact" is the time per contact, which
// must stay flat from 1,000 to 10,000. The compression engine's share of the
// save is measured on its own (MakeCacheFileBytes of the same lines). The
// trusted load reads "PB.dat" as a save writes it (each record with its
// agreed digest) and as older saves wrote it (the load digests each contact):
// "inflate_ratio" is the load over an expansion of the file's bytes in the
// same run (target 1.5), "inflate_cpu_ratio" the same in the process's CPU
// time, which a busy machine moves less. The
// saves run on several threads: their CPU column is the whole process's
// time, beside the real time, so that what the work costs shows apart from
// how well the processors share it.

#include "BenchContacts.h"
#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookEntry.h"
#include "link/store/CacheFile.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <memory>
#include <vector>

namespace ZANDREL_BENCH_FILE {

using namespace BenchContacts;

const QByteArray KeyText = "5F4DCC3B5AA765D61D8327DEB882CF99";


// `count` contacts as the phone's cache holds them, each a record line.
const QByteArrayList &Records(int count)
{
    return MadeOnce<QByteArrayList>(count, [](int n) {
        QRandomGenerator random(2026);
        QByteArrayList records;
        records.reserve(n);
        for (int i = 0; i < n; ++i)
            records.append(MakeBenchContact(i, random)->SaveToString());
        return records;
    });
}

// A "PB.dat" of `count` contacts, made once per size.
QString CacheFile(int count)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("PB-%1.dat").arg(count));
    if (!QFile::exists(path)) {
        const QByteArrayList &records = Records(count);
        SaveStringListToCacheFile(&records, path, KeyText);
    }
    return path;
}

void FillTrusted(TSymbianPhonebook &book, int count)
{
    book.SetKeyText(KeyText);
    book.LoadFromFile(CacheFile(count), true);
}

// The same contacts as the container saves them now: each record keeps its
// agreed digest.
QString SavedCacheFile(int count)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("PB-%1.dat").arg(count));
    if (!QFile::exists(path)) {
        TSymbianPhonebook book;
        FillTrusted(book, count);
        book.SaveToFile(path);
    }
    return path;
}

// The CPU time of every thread of the process, in nanoseconds.
qint64 ProcessCpuNs()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

void PerContact(benchmark::State &state, int count)
{
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["per_contact"] =
        benchmark::Counter(double(state.iterations()) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SavePBDat(benchmark::State &state)
{
    const int count = int(state.range(0));
    TSymbianPhonebook book;
    FillTrusted(book, count);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("PB.dat"));
    for (auto _ : state) {
        if (!book.SaveToFile(path)) {
            state.SkipWithError("save failed");
            break;
        }
    }
    PerContact(state, count);
    state.counters["file_bytes"] = double(QFileInfo(path).size());
    qint64 text = 0;
    for (const QByteArray &record : Records(count))
        text += record.size() + 2;
    state.counters["text_bytes"] = double(text);
}
BENCHMARK(BM_SavePBDat)->Arg(1000)->Arg(10000)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

// The compression engine alone, on the lines the save writes.
void BM_SavePBDatCompression(benchmark::State &state)
{
    const int count = int(state.range(0));
    const QByteArrayList &records = Records(count);
    for (auto _ : state)
        benchmark::DoNotOptimize(MakeCacheFileBytes(records, KeyText));
    PerContact(state, count);
}
BENCHMARK(BM_SavePBDatCompression)->Arg(1000)->Arg(10000)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

// Second argument: 1 for the file as a save writes it now, 0 as older
// saves wrote it.
void BM_LoadPBDatTrusted(benchmark::State &state)
{
    const int count = int(state.range(0));
    const QString path = state.range(1) != 0 ? SavedCacheFile(count) : CacheFile(count);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("no cache file");
        return;
    }
    const QByteArray bytes = file.readAll();
    qint64 loadNs = 0;
    qint64 inflateNs = 0;
    qint64 loadCpuNs = 0;
    qint64 inflateCpuNs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        qint64 cpu = ProcessCpuNs();
        auto book = std::make_unique<TSymbianPhonebook>();
        book->SetKeyText(KeyText);
        book->LoadFromFile(path, true);
        loadNs += clock.nsecsElapsed();
        loadCpuNs += ProcessCpuNs() - cpu;
        state.PauseTiming(); // freeing the contacts is no part of the load
        if (book->Count() != count) {
            state.SkipWithError("contacts lost");
            break;
        }
        book.reset();
        // The expansion of the same bytes, beside each load.
        clock.restart();
        cpu = ProcessCpuNs();
        benchmark::DoNotOptimize(ReadCacheFileBytes(bytes, KeyText));
        inflateNs += clock.nsecsElapsed();
        inflateCpuNs += ProcessCpuNs() - cpu;
        state.ResumeTiming();
    }
    PerContact(state, count);
    if (inflateNs > 0 && inflateCpuNs > 0) {
        state.counters["inflate_ratio"] = double(loadNs) / double(inflateNs);
        state.counters["inflate_cpu_ratio"] = double(loadCpuNs) / double(inflateCpuNs);
        // The two sides of the ratio, so that a run shows which of them moved.
        const double iterations = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
        state.counters["load_cpu_ms"] = double(loadCpuNs) / iterations / 1e6;
        state.counters["inflate_cpu_ms"] = double(inflateCpuNs) / iterations / 1e6;
    }
}
BENCHMARK(BM_LoadPBDatTrusted)
    ->ArgsProduct({{1000, 10000}, {1, 0}})
    ->ArgNames({"contacts", "saved_now"})
    ->Unit(benchmark::kMillisecond);

// The expansion alone, for the load's share of the compression engine.
void BM_LoadPBDatExpansion(benchmark::State &state)
{
    const int count = int(state.range(0));
    const QByteArray bytes = MakeCacheFileBytes(Records(count), KeyText);
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadCacheFileBytes(bytes, KeyText));
    PerContact(state, count);
}
BENCHMARK(BM_LoadPBDatExpansion)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

std::vector<std::unique_ptr<TSymbianPhonebookEntry>> ReadContacts(int count)
{
    std::vector<std::unique_ptr<TSymbianPhonebookEntry>> contacts;
    contacts.reserve(size_t(count));
    for (const QByteArray &record : Records(count)) {
        auto entry = std::make_unique<TSymbianPhonebookEntry>();
        entry->LoadFromString(record);
        entry->Changed = false;
        contacts.push_back(std::move(entry));
    }
    return contacts;
}

// The load's share of the contact records: reading them into contacts.
void BM_LoadPBDatRecords(benchmark::State &state)
{
    const int count = int(state.range(0));
    Records(count);
    for (auto _ : state) {
        auto contacts = ReadContacts(count);
        state.PauseTiming();
        contacts.clear();
        state.ResumeTiming();
    }
    PerContact(state, count);
}
BENCHMARK(BM_LoadPBDatRecords)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The load's share of the container: adding the read contacts, trusted.
void BM_LoadPBDatAdding(benchmark::State &state)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto contacts = ReadContacts(count);
        auto book = std::make_unique<TSymbianPhonebook>();
        state.ResumeTiming();
        for (auto &entry : contacts)
            book->AddEntry(std::move(entry), true);
        state.PauseTiming();
        if (book->Count() != count) {
            state.SkipWithError("contacts lost");
            break;
        }
        book.reset();
        state.ResumeTiming();
    }
    PerContact(state, count);
}
BENCHMARK(BM_LoadPBDatAdding)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same contacts again, from outside: each merges into its namesake.
void BM_MergeUntrusted(benchmark::State &state)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto book = std::make_unique<TSymbianPhonebook>();
        FillTrusted(*book, count);
        auto incoming = ReadContacts(count);
        state.ResumeTiming();
        for (auto &entry : incoming)
            book->AddEntry(std::move(entry), false);
        state.PauseTiming();
        if (book->Count() != count) {
            state.SkipWithError("contacts were not merged");
            break;
        }
        book.reset();
        state.ResumeTiming();
    }
    PerContact(state, count);
}
BENCHMARK(BM_MergeUntrusted)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
