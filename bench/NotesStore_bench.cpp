// The Notes data folder that stands in for a Notes client, with a mail
// database of 5,000 appointments (a third of them repeating, with their
// items as the calendar exchange reads them): opening the folder, finding
// the mail database and searching its appointments, as a build of the Notes
// storage does before every exchange; and the same with every appointment's
// items read once, as reading the calendar does. "per_item" is the time per
// appointment.

#include "BenchSmoke.h"
#include "platform/NotesDatabaseFile.h"
#include "platform/NotesFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace ZANDREL_BENCH_FILE {

// Times the Notes objects directly, from session to directory, database and documents, with no
// calendar storage above them. Folder() makes one data folder on first use and both benchmarks
// share it; they only read, so neither disturbs the other. In each pass OpenAndSearch opens a new
// session and returns the appointments found, and the second benchmark goes on to read items from
// each of them. PerItem then turns the run into the time per appointment and has to be called
// after the loop, when the iteration count is final.
const int AppointmentCount = BenchSize(5000, 50);

Zandrel::TNotesItemData Item(const QString &name, Zandrel::TNotesValues values)
{
    return {name, std::move(values)};
}

std::shared_ptr<Zandrel::TNotesDocumentData> Appointment(int index)
{
    // Day, hour and minute all follow from the index, so every run has the same data: index 100
    // starts on 11 April 2030 at 08:40, from 700 % 60 minutes.
    const QDateTime start(QDate(2030, 1, 1).addDays(index % 365), QTime(8 + index % 10, (index * 7) % 60));
    auto document = std::make_shared<Zandrel::TNotesDocumentData>();
    document->UniversalID = QStringLiteral("%1").arg(index, 32, 16, QLatin1Char('0')).toUpper();
    document->Items = {
        Item(QStringLiteral("Form"), {QStringLiteral("Appointment")}),
        Item(QStringLiteral("AppointmentType"), {QStringLiteral("0")}),
        Item(QStringLiteral("Subject"), {QStringLiteral("Meeting %1 Встреча").arg(index)}),
        Item(QStringLiteral("Location"), {QStringLiteral("Room %1").arg(index % 40)}),
        Item(QStringLiteral("Body"), {QStringLiteral("Agenda of meeting %1").arg(index)}),
        Item(QStringLiteral("StartDateTime"), {start}),
        Item(QStringLiteral("EndDateTime"), {start.addSecs(3600)}),
        Item(QStringLiteral("ApptUNID"), {document->UniversalID}),
        Item(QStringLiteral("$Alarm"), {qint32(1)}),
        Item(QStringLiteral("$AlarmOffset"), {qint32(-15)}),
    };
    if (index % 3 == 0) {
        Zandrel::TNotesValues dates;
        // Four weekly dates, at 0, 7, 14 and 21 days; RepeatUntil below is the last of them and
        // has to move with this count.
        for (int week = 0; week < 4; ++week)
            dates << start.addDays(7 * week);
        document->Items << Item(QStringLiteral("Repeats"), {QStringLiteral("1")})
                        << Item(QStringLiteral("RepeatUnit"), {QStringLiteral("W")})
                        << Item(QStringLiteral("RepeatHow"), {QStringLiteral("U")})
                        << Item(QStringLiteral("RepeatUntil"), {start.addDays(21)})
                        << Item(QStringLiteral("RepeatAdjust"), {QStringLiteral("1"), QStringLiteral("3")})
                        << Item(QStringLiteral("RepeatDates"), dates);
    }
    return document;
}

// The data folder with notes.ini, an address book and the mail database;
// made once.
class NotesBenchFolder
{
public:
    NotesBenchFolder()
    {
        QFile ini(Dir.filePath(QStringLiteral("notes.ini")));
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[Notes]\r\nMailServer=\r\nMailFile=mail\\jdoe.nsf\r\n");
        Zandrel::TNotesDatabaseData book;
        book.FileName = QStringLiteral("names.nsf");
        book.Type = Zandrel::NotesAddressBookType;
        // The address book has no documents. It gives the directory a second database, so the mail
        // database has to be picked out by its file name.
        Write(QStringLiteral("names.nsf.json"), book);
        Zandrel::TNotesDatabaseData mail;
        mail.FileName = QStringLiteral("jdoe.nsf");
        mail.Title = QStringLiteral("John Doe");
        mail.Views = {{QStringLiteral("($Calendar)"), true}};
        for (int i = 0; i < AppointmentCount; ++i)
            mail.Documents << Appointment(i);
        Write(QStringLiteral("jdoe.nsf.json"), mail);
    }

    // The file is closed on return, so the database is complete on disk before anything opens the
    // folder. If it cannot be opened, nothing is written.
    void Write(const QString &name, const Zandrel::TNotesDatabaseData &database)
    {
        QFile file(Dir.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            Zandrel::WriteNotesDatabase(file, database);
    }

    QTemporaryDir Dir;
};

NotesBenchFolder &Folder()
{
    // Built on the first call and kept until the program ends, when its temporary directory is
    // removed.
    static NotesBenchFolder folder;
    return folder;
}

// The session, directory and database are local here, so the returned collection must stay usable
// after this function has let go of them.
std::shared_ptr<Zandrel::INotesDocumentCollection> OpenAndSearch()
{
    const auto session = Zandrel::OpenNotesDataFolder(Folder().Dir.path());
    const auto directory = session->GetDbDirectory(QString());
    // The directory keeps the position of the walk: GetNextDatabase goes on from where
    // GetFirstDatabase began, and a null database ends it.
    for (auto db = directory->GetFirstDatabase(Zandrel::NotesDatabaseAny); db; db = directory->GetNextDatabase()) {
        if (db->FileName() == QLatin1String("jdoe.nsf")) {
            db->Open(QString(), QString());
            // The date object is a temporary that is held until the whole statement ends, so the
            // raw pointer is good for the length of the search.
            return db->Search(QStringLiteral("form=\"Appointment\""), session->CreateDateTime(QString()).get(), 0);
        }
    }
    // Reached when the walk meets no such database; both callers test for null.
    return nullptr;
}

void PerItem(benchmark::State &state)
{
    state.SetItemsProcessed(state.iterations() * AppointmentCount);
    // A plain rate does not multiply by the iterations, so the total is given here. Ten passes
    // over 5,000 appointments in 5 s are 10,000 a second, inverted to 0.0001 s each.
    state.counters["per_item"] = benchmark::Counter(double(state.iterations()) * AppointmentCount,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_NotesOpenAndSearch(benchmark::State &state)
{
    // Makes the folder before the loop; otherwise the first pass would be charged for writing it.
    Folder();
    for (auto _ : state) {
        const auto found = OpenAndSearch();
        if (!found || found->Count() != AppointmentCount)
            state.SkipWithError("the appointments were not all found");
        benchmark::DoNotOptimize(found);
    }
    PerItem(state);
}
// Real time also becomes the base of the per_item and items-per-second rates, in place of CPU
// time.
BENCHMARK(BM_NotesOpenAndSearch)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_NotesOpenSearchAndReadItems(benchmark::State &state)
{
    Folder();
    const QStringList names = {QStringLiteral("Subject"), QStringLiteral("StartDateTime"),
                               QStringLiteral("EndDateTime"), QStringLiteral("Repeats"),
                               QStringLiteral("RepeatDates"), QStringLiteral("$AlarmOffset")};
    for (auto _ : state) {
        const auto found = OpenAndSearch();
        qsizetype values = 0;
        // Documents are numbered from 1, so the last one is Count() itself. With no collection the
        // loop does not run.
        for (int i = 1; found && i <= found->Count(); ++i) {
            const auto document = found->GetNthDocument(i);
            for (const QString &name : names)
                values += document->GetItemValue(name).size();
        }
        benchmark::DoNotOptimize(values);
    }
    PerItem(state);
}
BENCHMARK(BM_NotesOpenSearchAndReadItems)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
