// The section cursors at phone size: building and sorting a list of 20,000
// items on two keys (a text and a number, values fetched afresh for every
// comparison), and walking a 5,000-contact master whose numbers detail (two
// or three numbers a contact, 12,500 in all) is rebuilt at every move, as a
// contacts report does. "per_item" is the time per listed or walked item.

#include "exchange/reports/FastExporter.h"

#include <QString>

#include <benchmark/benchmark.h>

namespace ZANDREL_BENCH_FILE {

struct TBenchRecord
{
    int Id;
    int Group;
    QString Name;
};

class TBenchRecordCursor : public TCustomFastExport
{
public:
    std::vector<TBenchRecord> Records;

    const void *GetItem(const void *, int index) const override { return &Records[size_t(index)]; }
    void AttachPhone(IPhone *phone, int) override
    {
        SetDataObject(phone ? &Records : nullptr);
        SetFieldNames({QStringLiteral("Id"), QStringLiteral("Group"), QStringLiteral("Name")});
    }
    int GetCount() const override { return DataObject() ? int(Records.size()) : 0; }
    void GetFieldValue(const void *item, int field, QVariant &value) const override
    {
        const auto &record = *static_cast<const TBenchRecord *>(item);
        switch (field) {
        case 0: value = record.Id; break;
        case 1: value = record.Group; break;
        case 2: value = record.Name; break;
        default: break;
        }
    }
};

IPhone *const BenchPhone = reinterpret_cast<IPhone *>(0x1000);

QString BenchName(int i)
{
    // Names that share long prefixes, as surnames do.
    return QStringLiteral("Surname %1, Given %2").arg((i * 7919) % 997).arg(i % 13);
}

void BM_BuildListTwoKeys(benchmark::State &state)
{
    TFastExportersList list;
    auto &cursor = list.RegisterFastExporter<TBenchRecordCursor>(TSectionDataKind::Phonebook);
    const int count = 20000;
    for (int i = 0; i < count; ++i)
        cursor.Records.push_back({i, (i * 31) % 17, BenchName(i)});
    cursor.SetMobile(BenchPhone);
    for (auto _ : state) {
        cursor.BuildList({1, 2});
        benchmark::DoNotOptimize(cursor.Items().data());
    }
    state.counters["per_item"] = benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate |
                                                                    benchmark::Counter::kInvert);
}
BENCHMARK(BM_BuildListTwoKeys)->Unit(benchmark::kMillisecond);

void BM_WalkMasterWithDetail(benchmark::State &state)
{
    TFastExportersList list;
    auto &contacts = list.RegisterFastExporter<TBenchRecordCursor>(TSectionDataKind::Phonebook);
    auto &numbers = list.RegisterFastExporter<TBenchRecordCursor>(TSectionDataKind::ContactNumbers);
    const int count = 5000;
    for (int i = 0; i < count; ++i) {
        contacts.Records.push_back({i, 0, BenchName(i)});
        for (int n = 0; n < 2 + i % 2; ++n)
            numbers.Records.push_back({i, n, QStringLiteral("+4470%1").arg(i * 10 + n)});
    }
    numbers.AddMasterDetail(TSectionDataKind::Phonebook, 0, 0);
    list.SetMobileAll(BenchPhone);
    contacts.BuildList({2});
    numbers.BuildList({1});
    for (auto _ : state) {
        qsizetype listed = 0;
        for (contacts.First(); !contacts.IsEof(); contacts.Next())
            listed += numbers.Items().size();
        benchmark::DoNotOptimize(listed);
    }
    state.counters["per_item"] = benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate |
                                                                    benchmark::Counter::kInvert);
}
BENCHMARK(BM_WalkMasterWithDetail)->Unit(benchmark::kMillisecond);

} // namespace
