// The record code of the contacts cache on its own, without the file and the
// compression engine: writing and reading contact records (about six fields,
// a third non-Latin, one in twenty with a 10 KB picture) at 1,000 and 10,000
// contacts, one field record, and the Base64 and hex coders they rest on.

#include "BenchContacts.h"
#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhoneNumber.h"
#include "link/core/Base64.h"
#include "link/core/Converters.h"

#include <QByteArray>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

namespace ZANDREL_BENCH_FILE {

using namespace BenchContacts;

using Contacts = std::vector<std::unique_ptr<TSymbianPhonebookEntry>>;

// Times saving and loading of contact and field records and the Base64 and hex coders, with the
// input made ahead of each measured loop. SharedContacts builds the entries and SharedRecords
// saves those same entries, so the read benchmarks load what SaveToString writes. Both go through
// MadeOnce and hand out const references, so the benchmarks must leave the shared data as it is.
// Random input starts from fixed seeds, which keeps runs comparable.
QByteArray RandomBytes(QRandomGenerator &random, qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // The array starts with undefined contents, so every byte has to be set here; bounded(256)
    // yields 0 to 255.
    for (char &byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

const Contacts &SharedContacts(int count)
{
    return MadeOnce<Contacts>(count, [](int n) {
        QRandomGenerator random(2026);
        Contacts contacts;
        contacts.reserve(size_t(n));
        for (int i = 0; i < n; ++i)
            contacts.push_back(MakeBenchContact(i, random));
        return contacts;
    });
}

const QByteArrayList &SharedRecords(int count)
{
    return MadeOnce<QByteArrayList>(count, [](int n) {
        QByteArrayList records;
        for (const auto &entry : SharedContacts(n))
            records.append(entry->SaveToString());
        return records;
    });
}

void BM_WriteContactRecords(benchmark::State &state)
{
    const Contacts &contacts = SharedContacts(int(state.range(0)));
    for (auto _ : state) {
        for (const auto &entry : contacts)
            benchmark::DoNotOptimize(entry->SaveToString());
    }
    // Counts contacts, not passes: 10 iterations over 1,000 contacts report 10,000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WriteContactRecords)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ReadContactRecords(benchmark::State &state)
{
    const QByteArrayList &records = SharedRecords(int(state.range(0)));
    for (auto _ : state) {
        Contacts contacts;
        contacts.reserve(size_t(records.size()));
        for (const QByteArray &record : records) {
            auto entry = std::make_unique<TSymbianPhonebookEntry>();
            entry->LoadFromString(record);
            contacts.push_back(std::move(entry));
        }
        state.PauseTiming(); // freeing the contacts is no part of the read
        // Destroys the entries while the clock is stopped; the vector keeps its own buffer, which
        // is freed only after timing resumes, at the end of the pass.
        contacts.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadContactRecords)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A text field (a phone number), the most common record.
void BM_WriteFieldRecord(benchmark::State &state)
{
    const TSymbianPhoneNumber *field = SharedContacts(1000)[1]->Fields().GetField(3);
    for (auto _ : state)
        benchmark::DoNotOptimize(field->SaveToString());
}
BENCHMARK(BM_WriteFieldRecord);

void BM_ReadFieldRecord(benchmark::State &state)
{
    const QByteArray record = SharedContacts(1000)[1]->Fields().GetField(3)->SaveToString();
    // One object takes every load, so its construction is not timed, and from the second pass on
    // the load meets an already filled field.
    TSymbianPhoneNumber field;
    for (auto _ : state)
        field.LoadFromString(record);
}
BENCHMARK(BM_ReadFieldRecord);

void BM_Base64Encode(benchmark::State &state)
{
    QRandomGenerator random(7);
    const QByteArray bytes = RandomBytes(random, state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(Base64Encode(bytes));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Base64Encode)->Arg(64)->Arg(10 * 1024);

void BM_Base64Decode(benchmark::State &state)
{
    QRandomGenerator random(7);
    const QByteArray text = Base64Encode(RandomBytes(random, state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(Base64Decode(text));
    // Counts the decoded bytes, not the characters read, so the rate compares directly with
    // BM_Base64Encode: 64 bytes make about 88 characters of text, since Base64 spends four on
    // every three bytes.
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Base64Decode)->Arg(64)->Arg(10 * 1024);

void BM_WideStrToHex(benchmark::State &state)
{
    const QString text = QString::fromUtf8("Παπαδοπούλου Ελένη +49 30 1234567");
    for (auto _ : state)
        benchmark::DoNotOptimize(WideStrToHex(text));
}
BENCHMARK(BM_WideStrToHex);

void BM_HexToWideStr(benchmark::State &state)
{
    // The hex comes from WideStrToHex on the same text as in BM_WideStrToHex, so both directions
    // handle the same string.
    const QByteArray hex = WideStrToHex(QString::fromUtf8("Παπαδοπούλου Ελένη +49 30 1234567"));
    for (auto _ : state)
        benchmark::DoNotOptimize(HexToWideStr(hex));
}
BENCHMARK(BM_HexToWideStr);

} // namespace
