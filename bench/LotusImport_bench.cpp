// The Notes import into the calendar window's calendar:
// - one daily appointment whose instance dates list only its first and its
//   last day, the given number of years apart: every day between becomes an
//   exception of the entry (about 3,650 a decade). The time should grow with
//   the days, as a walk of them does; sixty years stay well under 100 ms.
// - 2,000 appointments imported and written to the phone, then imported
//   again as they were (0) or each moved by an hour in Notes (1): every
//   entry stays, or takes the new time in place. "per_item" is the time per
//   appointment, reading the mail database included.

#include "BenchSmoke.h"
#include "exchange/notes/CalendarLotusExchange.h"
#include "exchange/notes/FakeLotusContext.h"
#include "platform/NotesDatabaseFile.h"
#include "platform/NotesFolder.h"
#include "services/calendar/model/Calendar.h"
#include "services/calendar/model/CalendarEntry.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace ZANDREL_BENCH_FILE {

TLotusEvent SparseDailyAppointment(int years)
{
    const QDateTime start(QDate(2030, 5, 15), QTime(10, 0));
    const QDateTime last = start.addYears(years);
    TLotusEvent event;
    event.UNID = "BENCH";
    event.Subject = QStringLiteral("Stand-up");
    event.Start = start;
    event.End = last.addSecs(3600);
    event.StartTime = start;
    event.EndTime = start.addSecs(3600);
    event.RepeatRule.RepeatType = lrtDaily;
    event.RepeatRule.Interval = 1;
    event.Dates << LotusDateRange{start, start.addSecs(3600)} << LotusDateRange{last, last.addSecs(3600)};
    return event;
}

void BM_LotusImportSparseInstances(benchmark::State &state)
{
    TLotusEvent event = SparseDailyAppointment(int(state.range(0)));
    TSymbianCalendar calendar;
    TFakeLotusContext context;
    context.Target = &calendar;
    context.Choice = 0;
    TLotusStorage storage([] { return std::shared_ptr<Zandrel::INotesSession>(); });
    TCalendarLotusExchange exchange(context, storage);
    qint64 exceptions = 0;
    for (auto _ : state) {
        state.PauseTiming();
        calendar.Clear();
        state.ResumeTiming();
        exchange.ImportLotusEvent(0, 1, event);
        exceptions = calendar.GetEntry(0)->Exceptions.Count();
    }
    state.counters["exceptions"] = double(exceptions);
}

const int ReimportCount = BenchSize(2000, 50);

// The mail database of a Notes data folder with `count` single
// appointments, each `hour` o'clock on a day of its own.
void WriteReimportFolder(const QTemporaryDir &dir, int count, int hour)
{
    QFile ini(dir.filePath(QStringLiteral("notes.ini")));
    if (ini.open(QIODevice::WriteOnly))
        ini.write("[Notes]\r\nMailFile=mail\\jdoe.nsf\r\n");
    Zandrel::TNotesDatabaseData mail;
    mail.FileName = QStringLiteral("jdoe.nsf");
    mail.Views = {{QStringLiteral("($Calendar)"), true}};
    for (int i = 0; i < count; ++i) {
        const QDateTime start(QDate(2030, 1, 1).addDays(i), QTime(hour, 0));
        auto document = std::make_shared<Zandrel::TNotesDocumentData>();
        document->UniversalID = QStringLiteral("%1").arg(i, 32, 16, QLatin1Char('0'));
        document->Items = {
            {QStringLiteral("Form"), {QStringLiteral("Appointment")}},
            {QStringLiteral("Subject"), {QStringLiteral("Meeting %1").arg(i)}},
            {QStringLiteral("StartDateTime"), {start}},
            {QStringLiteral("EndDateTime"), {start.addSecs(3600)}},
            {QStringLiteral("ApptUNID"), {document->UniversalID}},
        };
        mail.Documents << document;
    }
    QFile file(dir.filePath(QStringLiteral("jdoe.nsf.json")));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(Zandrel::NotesDatabaseJson(mail));
}

void BM_LotusReimport(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    TLotusStorage storage([folder] { return Zandrel::OpenNotesDataFolder(folder); });
    storage.NotesInstalled = true;
    TSymbianCalendar calendar;
    TFakeLotusContext context;
    context.Target = &calendar;
    context.Choice = 0;
    TCalendarLotusExchange exchange(context, storage);
    for (auto _ : state) {
        state.PauseTiming();
        calendar.Clear();
        WriteReimportFolder(dir, ReimportCount, 10);
        exchange.ImportAll();
        for (int i = 0; i < calendar.GetCount(); ++i) {
            calendar.GetEntry(i)->SetID(i + 1);
            calendar.GetEntry(i)->SetChanged(false);
        }
        WriteReimportFolder(dir, ReimportCount, 10 + int(state.range(0)));
        state.ResumeTiming();
        exchange.ImportAll();
        if (calendar.GetCount() != ReimportCount) {
            state.SkipWithError("the import did not keep one entry per appointment");
            break;
        }
    }
    state.counters["per_item"] = benchmark::Counter(
        double(ReimportCount), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}


BENCHMARK(BM_LotusReimport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LotusImportSparseInstances)->Arg(10)->Arg(30)->Arg(60)->Unit(benchmark::kMillisecond);

} // namespace
