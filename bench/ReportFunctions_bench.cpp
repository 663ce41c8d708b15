// The report functions and the contact detail cursors at phone size: 10,000
// calls each of GetCA_Alarm and Get_SMS_FromText by identity over 10,000
// calendar entries and 10,000 messages (one iteration = all 20,000 calls;
// the identities are found through the index made at attach and the alarm
// texts never ask the time zone, so this stays below 50 ms), and the attach
// of the contacts cursor and its four detail cursors over 5,000 contacts of
// 10 fields each (one iteration = one attach of all five).

#include "BenchSmoke.h"
#include "exchange/reports/FastExportFunctions.h"
#include "exchange/reports/FastExportSections.h"
#include "exchange/reports/ReportTestPhone.h"

#include <benchmark/benchmark.h>

namespace ZANDREL_BENCH_FILE {

void BM_AlarmAndSenderByIdentity(benchmark::State &state)
{
    const int count = BenchSize(10000, 100);
    TReportTestPhone phone(ReportTestS60Model);
    TCalendarPhoneService &calendar = phone.Calendar();
    T7650Messages &messages = phone.Messages();
    calendar.DisableControls();
    for (int i = 0; i < count; ++i) {
        auto entry = calendar.CreateEntryByType(1);
        const TDateTime start = EncodeDateTime(QDate(2006, 1, 1).addDays(i % 365), QTime(9 + i % 8, 0));
        entry->SetText(QStringLiteral("Meeting %1").arg(i));
        entry->SetStartDate(start);
        entry->SetEndDate(start + 1.0 / 24);
        entry->SetAlarmDateTime(start - 1.0 / 96);
        entry->SetHasAlarm(true);
        entry->SetID(1000 + i);
        calendar.AddEntry(std::move(entry));
        AddReportMessage(messages, 50000 + i, msgInboxId, mekMessage, 0, "Someone");
    }
    TFastExportersList cursors;
    RegisterFastExporters(cursors);
    cursors.SetMobileAll(&phone);
    TFunctions functions(&cursors);
    // The identities the layouts pass: the cursors' Event and MSG fields.
    const auto identities = [&cursors](int section, const char *field) {
        TCustomFastExport &cursor = *cursors.FindBySection(section);
        cursor.BuildList({});
        QVariantList values;
        for (cursor.First(); !cursor.IsEof(); cursor.Next()) {
            QVariant value;
            cursor.GetValueByName(QString::fromLatin1(field), value);
            values.append(value);
        }
        return values;
    };
    const QVariantList entries = identities(4, "Event");
    const QVariantList senders = identities(7, "MSG");
    const QString alarm = QStringLiteral("GetCA_Alarm");
    const QString sender = QStringLiteral("Get_SMS_FromText");
    for (auto _ : state) {
        qsizetype length = 0;
        for (int i = 0; i < count; ++i) {
            length += functions.CallMethod(alarm, {entries.at((i * 7919) % count)}).toString().size();
            length += functions.CallMethod(sender, {senders.at((i * 7919) % count)}).toString().size();
        }
        benchmark::DoNotOptimize(length);
    }
    cursors.SetMobileAll(nullptr);
}
BENCHMARK(BM_AlarmAndSenderByIdentity)->Unit(benchmark::kMillisecond);

void BM_PrepareContactDetails(benchmark::State &state)
{
    TReportTestPhone phone(ReportTestS60Model);
    T7650Phonebook &phonebook = phone.Contacts();
    for (int i = 0; i < BenchSize(5000, 50); ++i) {
        AddReportContact(phonebook, i + 1,
                         {{FieldKind::FirstName, 0, "Given"},
                          {FieldKind::LastName, 0, "Surname"},
                          {FieldKind::Telephone, 0, "+4420700001"},
                          {FieldKind::Mobile, 1, "+4477000002"},
                          {FieldKind::Fax, 2, "+4420700003"},
                          {FieldKind::Email, 2, "given@example.org"},
                          {FieldKind::Note, 0, "A note"},
                          {FieldKind::Street, 1, "High Street 1"},
                          {FieldKind::City, 1, "London"},
                          {FieldKind::Country, 1, "United Kingdom"}});
    }
    TFastExportersList cursors;
    RegisterFastExporters(cursors);
    for (auto _ : state) {
        // As every attach runs: the contacts cursor first, which reads the
        // fields once for its details.
        for (const int section : {3, 9, 10, 11, 12})
            cursors.FindBySection(section)->SetMobile(&phone);
        benchmark::DoNotOptimize(cursors.FindBySection(11)->GetCount());
    }
    cursors.SetMobileAll(nullptr);
}
BENCHMARK(BM_PrepareContactDetails)->Unit(benchmark::kMillisecond);

} // namespace
