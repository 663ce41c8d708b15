// The record code of the contacts cache on its own, without the file and the
// compression engine: writing and reading contact records (about six fields,
// a third non-Latin, one in twenty with a 10 KB picture) at 1,000 and 10,000
// contacts, one field record, and the Base64 and hex coders they rest on.

#include "contacts/PhoneNumber.h"
#include "contacts/PhonebookEntry.h"
#include "link/core/Base64.h"
#include "link/core/Converters.h"

#include <QByteArray>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

namespace {

using Contacts = std::vector<std::unique_ptr<TSymbianPhonebookEntry>>;

QByteArray RandomBytes(QRandomGenerator &random, qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

Contacts MakeContacts(int count)
{
    static const char *const names[] = {"Anna", "Bernd", "Карла", "Ελένη", "美咲", "Jonas"};
    QRandomGenerator random(2026);
    Contacts contacts;
    contacts.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        auto entry = std::make_unique<TSymbianPhonebookEntry>();
        entry->SetFirstName(QString::fromUtf8(names[i % 6]));
        entry->SetLastName(QStringLiteral("Name%1").arg(i));
        entry->SetCompany(QStringLiteral("Company"));
        TSymbianPhoneNumberList &fields = entry->Fields();
        fields.AddNewField(-1, QString(), QStringLiteral("+4917%1").arg(random.bounded(10000000, 99999999)), 0,
                           FieldKind::Mobile, FieldLocation::General, false, 0);
        fields.AddNewField(-1, QString(), QStringLiteral("+4930%1").arg(random.bounded(1000000, 9999999)), 0,
                           FieldKind::Telephone, FieldLocation::Business, false, 0);
        fields.AddNewField(-1, QString(), QStringLiteral("user%1@mail.example").arg(i), 0, FieldKind::Email,
                           FieldLocation::Home, false, 0);
        if (i % 20 == 0) {
            auto field = std::make_unique<TSymbianPhoneNumber>();
            field->SetKind(FieldKind::Picture);
            field->SetValueData(RandomBytes(random, 10 * 1024));
            fields.AddField(std::move(field), 0);
        }
        entry->SetID(i + 1);
        entry->Changed = false;
        contacts.push_back(std::move(entry));
    }
    return contacts;
}

const Contacts &SharedContacts(int count)
{
    static std::map<int, Contacts> made;
    auto at = made.find(count);
    if (at == made.end())
        at = made.emplace(count, MakeContacts(count)).first;
    return at->second;
}

const QByteArrayList &SharedRecords(int count)
{
    static std::map<int, QByteArrayList> made;
    auto at = made.find(count);
    if (at == made.end()) {
        QByteArrayList records;
        for (const auto &entry : SharedContacts(count))
            records.append(entry->SaveToString());
        at = made.emplace(count, records).first;
    }
    return at->second;
}

void BM_WriteContactRecords(benchmark::State &state)
{
    const Contacts &contacts = SharedContacts(int(state.range(0)));
    for (auto _ : state) {
        for (const auto &entry : contacts)
            benchmark::DoNotOptimize(entry->SaveToString());
    }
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
    const QByteArray hex = WideStrToHex(QString::fromUtf8("Παπαδοπούλου Ελένη +49 30 1234567"));
    for (auto _ : state)
        benchmark::DoNotOptimize(HexToWideStr(hex));
}
BENCHMARK(BM_HexToWideStr);

} // namespace
