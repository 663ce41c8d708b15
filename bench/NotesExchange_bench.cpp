// The Notes calendar exchange over the Notes data folder stand-in: reading
// a mail database of 5,000 appointments (a third of them repeating with 20
// instance dates) into events, and writing 1,000 export events that replace
// earlier copies of themselves. "per_item" is the time per appointment;
// "max_gap_ms" the longest the event loop waited, with a progress handler
// that serves it at every step as the calendar window's does.

#include "BenchSmoke.h"
#include "LoopGapMeter.h"

#include "exchange/notes/LotusData.h"
#include "platform/NotesDatabaseFile.h"
#include "platform/NotesFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace ZANDREL_BENCH_FILE {

// Times the calendar section of a Notes storage in both directions over a temporary data folder.
// ExchangeAppointment makes each document from its index alone, ExchangeFolder writes them out as
// the mail database, and Storage() opens that folder as a storage from which ExchangeCalendar
// takes the calendar. BM_LoadEvents reads one folder again and again, each pass with a new
// storage. BM_SaveEventsReplacing makes a new folder per pass, loads it, turns what was read into
// export events and times their saving. A folder has to outlive the storages opened on it.
const int ReadCount = BenchSize(5000, 50);
const int WriteCount = BenchSize(1000, 20);

Zandrel::TNotesItemData ExchangeItem(const QString &name, Zandrel::TNotesValues values)
{
    return {name, std::move(values)};
}

QString ExchangeUnid(int index)
{
    // The index in upper-case hexadecimal, padded with zeros to 32 digits, so different indexes
    // give different IDs: 255 becomes thirty zeros and "FF".
    return QStringLiteral("%1").arg(index, 32, 16, QLatin1Char('0')).toUpper();
}

std::shared_ptr<Zandrel::TNotesDocumentData> ExchangeAppointment(int index)
{
    // Starts spread over the 365 days of 2030, between 8:00 and 17:59. Index 10 gives 11 January
    // at 08:10 (70 % 60 minutes); index 365 is back on 1 January, but at 13:35.
    const QDateTime start(QDate(2030, 1, 1).addDays(index % 365), QTime(8 + index % 10, (index * 7) % 60));
    auto document = std::make_shared<Zandrel::TNotesDocumentData>();
    document->UniversalID = ExchangeUnid(index);
    document->Items = {
        ExchangeItem(QStringLiteral("Form"), {QStringLiteral("Appointment")}),
        ExchangeItem(QStringLiteral("AppointmentType"), {QStringLiteral("0")}),
        ExchangeItem(QStringLiteral("Subject"), {QStringLiteral("Meeting %1 Встреча").arg(index)}),
        ExchangeItem(QStringLiteral("Location"), {QStringLiteral("Room %1").arg(index % 40)}),
        ExchangeItem(QStringLiteral("Body"), {QStringLiteral("Agenda of meeting %1").arg(index)}),
        ExchangeItem(QStringLiteral("StartDateTime"), {start}),
        ExchangeItem(QStringLiteral("EndDateTime"), {start.addSecs(3600)}),
        ExchangeItem(QStringLiteral("ApptUNID"), {document->UniversalID}),
        ExchangeItem(QStringLiteral("$Alarm"), {qint32(1)}),
        ExchangeItem(QStringLiteral("$AlarmOffset"), {qint32(-15)}),
    };
    // Indexes 0, 3, 6 and so on repeat, which makes 1,667 of 5,000.
    if (index % 3 == 0) {
        Zandrel::TNotesValues dates;
        for (int week = 0; week < 20; ++week)
            dates << start.addDays(7 * week);
        // The series ends on its last instance: 133 days is 7 * 19, the offset of the twentieth
        // date above. A change to the number of weeks has to change RepeatUntil as well.
        document->Items << ExchangeItem(QStringLiteral("Repeats"), {QStringLiteral("1")})
                        << ExchangeItem(QStringLiteral("RepeatUnit"), {QStringLiteral("W")})
                        << ExchangeItem(QStringLiteral("RepeatHow"), {QStringLiteral("U")})
                        << ExchangeItem(QStringLiteral("RepeatUntil"), {start.addDays(133)})
                        << ExchangeItem(QStringLiteral("RepeatAdjust"), {QStringLiteral("1"), QStringLiteral("3")})
                        << ExchangeItem(QStringLiteral("RepeatDates"), dates);
    }
    return document;
}

// A data folder whose mail database holds `count` appointments.
class ExchangeFolder
{
public:
    // Both files are local objects, so they are flushed and closed by the time the constructor
    // returns and a storage opened afterwards finds them complete.
    explicit ExchangeFolder(int count)
    {
        QFile ini(Dir.filePath(QStringLiteral("notes.ini")));
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[Notes]\r\nMailServer=\r\nMailFile=mail\\jdoe.nsf\r\n");
        Zandrel::TNotesDatabaseData mail;
        mail.FileName = QStringLiteral("jdoe.nsf");
        mail.Views = {{QStringLiteral("($Calendar)"), true}};
        for (int i = 0; i < count; ++i)
            mail.Documents << ExchangeAppointment(i);
        QFile file(Dir.filePath(QStringLiteral("jdoe.nsf.json")));
        if (file.open(QIODevice::WriteOnly))
            file.write(Zandrel::NotesDatabaseJson(mail));
    }

    // A storage on the folder with its calendar section built.
    std::unique_ptr<TLotusStorage> Storage() const
    {
        // The opener holds its own copy of the path rather than a reference to this object. The
        // directory behind the path still goes away with Dir.
        const QString folder = Dir.path();
        auto storage = std::make_unique<TLotusStorage>([folder] { return Zandrel::OpenNotesDataFolder(folder); });
        storage->NotesInstalled = true;
        storage->InitSections();
        return storage;
    }

    QTemporaryDir Dir;
};

// The cast is unchecked, so the storage must have had InitSections called, as Storage() does. The
// callers use the pointer only while the storage lives and do not delete it.
TLotusCalendar *ExchangeCalendar(TLotusStorage &storage)
{
    auto *calendar = static_cast<TLotusCalendar *>(storage.GetSection(lskCalendar, 0));
    calendar->SetProcessHandler(
        [](const TLotusObject *, int, int, int, const QString &) { QCoreApplication::processEvents(); });
    return calendar;
}

void BM_LoadEvents(benchmark::State &state)
{
    // Made once outside the loop, as loading leaves the documents to be read again by the next
    // pass.
    const ExchangeFolder folder(ReadCount);
    TLoopGapMeter gaps;
    qint64 maxGap = 0;
    for (auto _ : state) {
        // A new session each time, as every exchange of the window builds one.
        const auto storage = folder.Storage();
        TLotusCalendar *calendar = ExchangeCalendar(*storage);
        // The gap covers the load alone, while the benchmark's own time also includes building the
        // storage.
        gaps.Start();
        calendar->LoadEvents();
        maxGap = std::max(maxGap, gaps.Stop());
        // A repeating appointment counts as one event however many instance dates it has, so the
        // two numbers must be equal.
        if (calendar->GetEventCount() != ReadCount) {
            state.SkipWithError("not every appointment was read");
            break;
        }
    }
    state.counters["max_gap_ms"] = double(maxGap);
    // The library multiplies the count by the iterations, divides by the time and inverts the
    // result: 2 passes over 5,000 appointments in 4 s give 0.0004 s each.
    state.counters["per_item"] =
        benchmark::Counter(double(ReadCount), benchmark::Counter::kIsIterationInvariantRate |
                                                  benchmark::Counter::kInvert);
}
BENCHMARK(BM_LoadEvents)->Unit(benchmark::kMillisecond);

void BM_SaveEventsReplacing(benchmark::State &state)
{
    TLoopGapMeter gaps;
    qint64 maxGap = 0;
    for (auto _ : state) {
        // Making the folder, loading it and preparing the export events stay off the clock.
        state.PauseTiming();
        const ExchangeFolder folder(WriteCount);
        const auto storage = folder.Storage();
        TLotusCalendar *calendar = ExchangeCalendar(*storage);
        calendar->LoadEvents();
        // The loop ends only because export events are not counted by GetEventCount; they are kept
        // apart from the events that were read.
        for (int i = 0; i < calendar->GetEventCount(); ++i) {
            const TLotusEvent &read = *calendar->GetEvent(i);
            TExportLotusEvent &event = *calendar->NewExportEvent();
            read.CopyTo(event, true);
            // The ID ties the export event to the document it was read from, so that the save
            // replaces that document.
            event.UNID = read.UNID;
        }
        state.ResumeTiming();
        gaps.Start();
        if (!calendar->SaveEvents()) {
            state.SkipWithError("the events were not written");
            break;
        }
        maxGap = std::max(maxGap, gaps.Stop());
    }
    state.counters["max_gap_ms"] = double(maxGap);
    state.counters["per_item"] =
        benchmark::Counter(double(WriteCount), benchmark::Counter::kIsIterationInvariantRate |
                                                   benchmark::Counter::kInvert);
}
// One fixed pass, since the library would otherwise repeat the body to gather enough time, and the
// untimed preparation with it.
BENCHMARK(BM_SaveEventsReplacing)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
