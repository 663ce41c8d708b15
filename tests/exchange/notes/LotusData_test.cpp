// The Notes storage: the sections it builds from in-memory sessions (one
// table of sessions), the stages it reports, the names it takes from the
// Notes settings, its error log, and the whole build over the sample Notes
// data folder.

#include "exchange/notes/LotusData.h"
#include "link/core/TraceLog.h"
#include "platform/NotesFolder.h"
#include "platform/Registry.h"
#include "support/Golden.h"
#include "support/TestFiles.h"
#include "support/TestText.h"

#include "LotusFakeSession.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using Zandrel::TNotesArrayKind;

namespace {

// Title of a calendar whose database has an empty server name, which stands for this machine; one
// on a server has the server's name in its place.
const QString LotusLocalTitle = S("\"Local machine\" calendar");
// Logged by each build whose session leaves BooksKind at its default, so rows that set no address
// books expect it as well.
const QString LotusNoBooks = S("TLotusStorage.InitSections : Object \"Lotus.Addressbooks\" is NULL");

// A session with a reachable mail server that holds nothing, so that only
// this machine's databases count.
std::shared_ptr<LotusFakeSession> LotusSession()
{
    auto session = std::make_shared<LotusFakeSession>();
    // Abbreviated to hub/Example, which is the server name a test must use to add a database on
    // the mail server.
    session->Environment[S("MailServer")] = S("CN=hub/O=Example");
    session->Environment[S("MailFile")] = S("mail\\jdoe.nsf");
    return session;
}

// Each entry of `views` is one view, true for a calendar view. The build makes a section for each
// true entry, so {true, false, true, true} gives three. The empty server name puts the database on
// this machine.
std::shared_ptr<LotusFakeDatabase> LotusMailDatabase(LotusFakeSession &session, QList<bool> views = {true})
{
    auto mail = session.AddDatabase(QString(), S("jdoe.nsf"), S("John Doe"));
    mail->CalendarViews = views;
    return mail;
}

// A storage on the session, with Notes taken as installed.
std::unique_ptr<TLotusStorage> LotusStorageOn(std::shared_ptr<LotusFakeSession> session)
{
    auto storage = std::make_unique<TLotusStorage>([session] { return session; });
    // Replaces what the constructor found out about this machine, so the result does not depend on
    // its registry.
    storage->NotesInstalled = true;
    return storage;
}

// Collects the titles of one kind in index order, so comparing the list checks the number and the
// order of the sections together.
QStringList LotusTitles(const TLotusStorage &storage, int kind)
{
    QStringList titles;
    for (int i = 0; i < storage.GetSectionCount(kind); ++i)
        titles << storage.GetSection(kind, i)->GetTitle();
    return titles;
}

// One session and what the build must make of it. `setUp` changes the session from LotusSession
// before the build; the three lists are compared whole, so an extra section or an extra log line
// fails the row too.
struct LotusBuildRow
{
    const char *name;
    std::function<void(LotusFakeSession &)> setUp;
    QStringList books;
    QStringList calendars;
    QStringList errors;
};

// GoogleTest finds this by argument lookup and prints the row's name in a failure instead of the
// raw bytes of the struct.
void PrintTo(const LotusBuildRow &row, std::ostream *out)
{
    *out << row.name;
}

// Holds no state: each row makes its own session and storage in the test body, so no row can
// affect another.
class LotusBuild : public ::testing::TestWithParam<LotusBuildRow>
{
};

TEST_P(LotusBuild, FindsTheSectionsOfTheSession)
{
    auto session = LotusSession();
    // Has to come before InitSections, which reads the session's settings, books and databases.
    GetParam().setUp(*session);
    const auto storage = LotusStorageOn(session);
    storage->InitSections();
    EXPECT_TRUE(storage->Initialized);
    EXPECT_EQ(LotusTitles(*storage, lskAddressBook), GetParam().books);
    EXPECT_EQ(LotusTitles(*storage, lskCalendar), GetParam().calendars);
    EXPECT_EQ(storage->Errors, GetParam().errors);
    // One slot per section, numbered in the order of creation.
    ASSERT_EQ(storage->Collections.size(), qsizetype(storage->Sections.size()));
    for (size_t i = 0; i < storage->Sections.size(); ++i) {
        const TLotusSectionEntry &entry = storage->Sections[i];
        // The index runs through both kinds without starting again. With two books and one
        // calendar the slots are 0, 1 and 2, and each line joins the section's kind to its slot.
        EXPECT_EQ(entry.Object->CollectionIndex, int(i));
        EXPECT_EQ(entry.Line, S("%1=%2").arg(entry.Object->Kind).arg(i));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, LotusBuild,
    ::testing::Values(
        LotusBuildRow{"NoAddressBooksFindsTheOneInTheDirectory",
                      [](LotusFakeSession &s) {
                          // No list of address books comes from the session here, so the build
                          // falls back to the databases of the directory and still finds this one.
                          s.AddDatabase(QString(), S("names.nsf"), S("Directory book"), 10);
                          LotusMailDatabase(s);
                      },
                      {S("Directory book")}, {LotusLocalTitle}, {LotusNoBooks}},
        LotusBuildRow{"AddressBooksNotAnArray",
                      [](LotusFakeSession &s) {
                          // A list of the wrong type is logged with its own message and then
                          // treated like a missing one: the directory is searched instead.
                          s.BooksKind = TNotesArrayKind::NotAnArray;
                          // Present so that a build which read the list in spite of its type would
                          // show this title among the books.
                          s.Books << std::make_shared<LotusFakeDatabase>(S("x.nsf"), S("never taken"), 10);
                          s.AddDatabase(QString(), S("names.nsf"), S("Directory book"), 10);
                      },
                      {S("Directory book")}, {},
                      {S("TLotusStorage.InitSections : Object \"Lotus.Addressbooks\" is not an array!")}},
        LotusBuildRow{"TwoAddressBooksAndNoneFromTheDirectory",
                      [](LotusFakeSession &s) {
                          s.BooksKind = TNotesArrayKind::Array;
                          s.Books << std::make_shared<LotusFakeDatabase>(S("names.nsf"), S("Book A"), 10)
                                  << std::make_shared<LotusFakeDatabase>(S("pub.nsf"), S("Book B"), 10);
                          // Would be taken as a book if the directory were searched; it stays out
                          // because the session's own list already gave two.
                          s.AddDatabase(QString(), S("other.nsf"), S("Directory book"), 10);
                      },
                      {S("Book A"), S("Book B")}, {}, {}},
        LotusBuildRow{"ThreeCalendarViewsGiveThreeSections",
                      [](LotusFakeSession &s) { LotusMailDatabase(s, {true, false, true, true}); },
                      {}, {LotusLocalTitle, LotusLocalTitle, LotusLocalTitle}, {LotusNoBooks}},
        LotusBuildRow{"AnOldBuildIsNotAskedForTheType",
                      [](LotusFakeSession &s) {
                          // This row and the next pin the limit from both sides: at 190 the same
                          // database is not recognised as an address book, at 191 it is.
                          s.BuildVersion = 190;
                          s.AddDatabase(QString(), S("names.nsf"), S("Directory book"), 10);
                      },
                      {}, {}, {LotusNoBooks}},
        LotusBuildRow{"TheFirstNewerBuildIsAsked",
                      [](LotusFakeSession &s) {
                          s.BuildVersion = 191;
                          s.AddDatabase(QString(), S("names.nsf"), S("Directory book"), 10);
                      },
                      {S("Directory book")}, {}, {LotusNoBooks}},
        LotusBuildRow{"AServerThatCannotBeReachedIsLogged",
                      [](LotusFakeSession &s) {
                          s.Environment[S("MailServer")] = S("CN=mail01/O=Example");
                          // Unreachable holds the abbreviated name, since that is the form the
                          // build asks for: CN=mail01/O=Example becomes mail01/Example. The
                          // calendar on this machine must still be found after the failure.
                          s.Unreachable << S("mail01/Example");
                          LotusMailDatabase(s);
                      },
                      {}, {LotusLocalTitle},
                      {LotusNoBooks,
                       S("TLotusStorage.InitSections : Object \"dbDir\" with \"mail01/Example\" is not exists")}},
        LotusBuildRow{"TheMailServersReplicaIsNamed",
                      [](LotusFakeSession &s) {
                          // Added before the local database, yet expected second: this machine's
                          // calendars come first whatever the order of adding. Both files have the
                          // same name, so only the server tells the two sections apart.
                          s.AddDatabase(S("hub/Example"), S("jdoe.nsf"), S("John Doe"))->CalendarViews = {true};
                          LotusMailDatabase(s);
                      },
                      {}, {LotusLocalTitle, S("\"hub/Example\" calendar")}, {LotusNoBooks}},
        // Without a mail server the mail file is this machine's only: its
        // calendar is offered once, and a book of the folder once.
        LotusBuildRow{"AnEmptyMailServerListsThisMachinesCalendarOnce",
                      [](LotusFakeSession &s) {
                          // Without the setting the server name is empty, the same name that
                          // stands for this machine. Walking both directories would then list
                          // every section twice.
                          s.Environment.remove(S("MailServer"));
                          LotusMailDatabase(s);
                      },
                      {}, {LotusLocalTitle}, {LotusNoBooks}},
        LotusBuildRow{"AnEmptyMailServerListsTheFoldersBookOnce",
                      [](LotusFakeSession &s) {
                          s.Environment.remove(S("MailServer"));
                          s.AddDatabase(QString(), S("names.nsf"), S("Directory book"), 10);
                          LotusMailDatabase(s);
                      },
                      {S("Directory book")}, {LotusLocalTitle}, {LotusNoBooks}},
        LotusBuildRow{"TheMailBaseMatchesCaseAndAllButTheExtension",
                      [](LotusFakeSession &s) {
                          // JDOE differs from jdoe in case and is left out, while jdoe.ntf has the
                          // same base and is taken although its extension differs. Exactly one
                          // calendar must remain.
                          s.AddDatabase(QString(), S("JDOE.nsf"), S("other case"))->CalendarViews = {true};
                          s.AddDatabase(QString(), S("jdoe.ntf"), S("same base"))->CalendarViews = {true};
                      },
                      {}, {LotusLocalTitle}, {LotusNoBooks}},
        // Kept safe: a database that Notes cannot read is logged and passed
        // over, and one address book that fails costs only its own section.
        LotusBuildRow{"ADamagedDatabaseIsLoggedAndPassedOver",
                      [](LotusFakeSession &s) {
                          // The damage text comes back in the log behind the method's name. The
                          // healthy mail database is added after this one and must still give its
                          // calendar.
                          s.AddDatabase(QString(), S("broken.nsf"), QString())->Damage = S("Database is damaged");
                          LotusMailDatabase(s);
                      },
                      {}, {LotusLocalTitle}, {LotusNoBooks, S("TLotusStorage.InitSections : Database is damaged")}},
        LotusBuildRow{"ADamagedAddressBookCostsItsSectionOnly",
                      [](LotusFakeSession &s) {
                          s.BooksKind = TNotesArrayKind::Array;
                          // Placed first in the list, so Book B is found only if the loop goes on
                          // after the failure.
                          auto broken = std::make_shared<LotusFakeDatabase>(S("a.nsf"), S("Book A"), 10);
                          broken->Damage = S("Book A is damaged");
                          s.Books << broken << std::make_shared<LotusFakeDatabase>(S("b.nsf"), S("Book B"), 10);
                      },
                      {S("Book B")}, {}, {S("TLotusStorage.InitSections : Book A is damaged")}}),
    [](const ::testing::TestParamInfo<LotusBuildRow> &info) { return std::string(info.param.name); });

// With the flag off, InitSections must not even ask for a session. It still sets Initialized and
// reports the end, so a caller waiting for the last stage is not left hanging.
TEST(LotusStorage, WithoutNotesNothingIsBuiltAndOnlyTheEndIsReported)
{
    bool asked = false;
    TLotusStorage storage([&asked] {
        asked = true;
        return std::shared_ptr<Zandrel::INotesSession>();
    });
    storage.NotesInstalled = false;
    QList<QList<int>> stages;
    storage.OnProcess = [&](const TLotusObject *, int stage, int position, int maximum, const QString &) {
        stages << QList<int>{stage, position, maximum};
    };
    storage.InitSections();
    EXPECT_FALSE(asked);
    EXPECT_TRUE(storage.Initialized);
    // A single report with position equal to maximum, so a progress bar ends up full.
    EXPECT_EQ(stages, (QList<QList<int>>{{6, 5, 5}}));
    EXPECT_EQ(storage.GetSectionCount(lskCalendar), 0);
    EXPECT_EQ(storage.GetSection(lskCalendar, 0), nullptr);
    EXPECT_TRUE(storage.Errors.isEmpty());
}

// Builds once with a session, then again without one. The second call must log the failure and
// leave the sections of the first in place.
TEST(LotusStorage, ASessionThatCannotBeMadeIsLoggedAndKeepsTheEarlierBuild)
{
    auto session = LotusSession();
    LotusMailDatabase(*session);
    bool available = true;
    // Captures by reference, so changing `available` later decides what the next build gets.
    TLotusStorage storage([&] { return available ? session : nullptr; });
    storage.NotesInstalled = true;
    storage.InitSections();
    ASSERT_EQ(storage.GetSectionCount(lskCalendar), 1);
    // The first build logged the missing address books; without this the exact comparison below
    // would see that line as well.
    storage.Errors.clear();

    available = false;
    // The first build set this to true. Clearing it lets the check after the second call see what
    // that call leaves behind.
    storage.Initialized = false;
    QList<QList<int>> stages;
    storage.OnProcess = [&](const TLotusObject *, int stage, int position, int maximum, const QString &) {
        stages << QList<int>{stage, position, maximum};
    };
    storage.InitSections();
    EXPECT_FALSE(storage.Initialized);
    EXPECT_EQ(storage.Errors,
              QStringList{S("TLotusStorage.InitSections : Object \"Notes.NotesSession\" can not be created")});
    // The start is reported and then the end straight away, so a failed build also closes its
    // progress.
    EXPECT_EQ(stages, (QList<QList<int>>{{5, 0, 5}, {6, 5, 5}}));
    EXPECT_EQ(storage.GetSectionCount(lskCalendar), 1);
}

// Stage 5 opens the build, 4 follows once a list is known, 1 stands for a book, 2 for a calendar
// view and 6 for the end. The position goes up by one with each report, except that the end jumps
// to the maximum: in the second row from 4 to 6. The maximum is not fixed either; it grows from 5
// to 6 with the list of two books, or when the directory yields its book.
TEST(LotusStorage, ReportsItsStagesWithRunningPositionsAndMaxima)
{
    struct Row
    {
        const char *name;
        std::function<void(LotusFakeSession &)> setUp;
        QList<QList<int>> stages;
    } rows[] = {
        {"two books, one calendar view",
         [](LotusFakeSession &s) {
             s.BooksKind = TNotesArrayKind::Array;
             s.Books << std::make_shared<LotusFakeDatabase>(S("a.nsf"), S("A"), 10)
                     << std::make_shared<LotusFakeDatabase>(S("b.nsf"), S("B"), 10);
             LotusMailDatabase(s);
         },
         {{5, 0, 5}, {4, 1, 6}, {1, 2, 6}, {1, 3, 6}, {4, 4, 6}, {2, 5, 6}, {6, 6, 6}}},
        {"a book from the directory, two calendar views",
         [](LotusFakeSession &s) {
             s.AddDatabase(QString(), S("names.nsf"), S("N"), 10);
             LotusMailDatabase(s, {true, true});
         },
         {{5, 0, 5}, {4, 1, 5}, {1, 2, 6}, {2, 3, 6}, {2, 4, 6}, {6, 6, 6}}},
    };
    for (const Row &row : rows) {
        auto session = LotusSession();
        row.setUp(*session);
        const auto storage = LotusStorageOn(session);
        QList<QList<int>> stages;
        storage->OnProcess = [&](const TLotusObject *sender, int stage, int position, int maximum, const QString &) {
            // Progress of the build names the storage itself as the sender, not the section being
            // made.
            EXPECT_EQ(sender, storage.get());
            stages << QList<int>{stage, position, maximum};
        };
        storage->InitSections();
        EXPECT_EQ(stages, row.stages) << row.name;
    }
}

// Three calendar views of one database give three sections but one shared database object.
// Counting the calls to open and close shows that the build opens only what it keeps.
TEST(LotusStorage, SectionsOfOneMailDatabaseShareItAndGiveItsAppointments)
{
    auto session = LotusSession();
    const auto mail = LotusMailDatabase(*session, {true, true, true});
    mail->Documents = 12;
    session->BooksKind = TNotesArrayKind::Array;
    // Neither an address book nor named like the mail file, so the walk has to pass over it.
    const auto other = session->AddDatabase(QString(), S("other.nsf"), S("Other"));
    auto book = std::make_shared<LotusFakeDatabase>(S("names.nsf"), S("Book"), 10);
    book->Documents = 3;
    session->Books << book;
    const auto storage = LotusStorageOn(session);
    storage->InitSections();
    ASSERT_EQ(storage->GetSectionCount(lskCalendar), 3);
    for (int i = 0; i < 3; ++i) {
        const TLotusValue slot = storage->GetSection(lskCalendar, i)->GetSectionObject();
        // Asserted first, because std::get throws when the variant holds another type.
        ASSERT_TRUE(std::holds_alternative<std::shared_ptr<Zandrel::INotesDatabase>>(slot));
        EXPECT_EQ(std::get<std::shared_ptr<Zandrel::INotesDatabase>>(slot), mail);
    }
    // Opened once, and the other database of the walk is closed again.
    EXPECT_EQ(mail->Opened, 1);
    // Passed over without being opened, but still closed once.
    EXPECT_EQ(other->Opened, 0);
    EXPECT_EQ(other->Closed, 1);
    EXPECT_EQ(book->Opened, 1);

    // Any of the three sections would do, as they share the database; the last one shows that
    // sharing works beyond the first.
    const auto appointments = storage->GetSection(lskCalendar, 2)->Collection();
    ASSERT_TRUE(appointments);
    EXPECT_EQ(appointments->Count(), 12);
    // The cast holds because the fake session hands out fake collections. The formula is compared
    // as text, so a change of quotes or spacing in it fails here.
    EXPECT_EQ(static_cast<LotusFakeCollection &>(*appointments).Formula, S("form=\"Appointment\""));

    auto *addressBook = static_cast<TLotusAddressBook *>(storage->GetSection(lskAddressBook, 0));
    const auto people = addressBook->Collection();
    ASSERT_TRUE(people);
    EXPECT_EQ(static_cast<LotusFakeCollection &>(*people).Formula, S("type=\"Person\""));
    // Titles and item names are two lists of equal length; entries 11 and 26 are spot checks that
    // pin the exact spelling.
    EXPECT_EQ(addressBook->FieldTitles.size(), LotusFieldCount);
    EXPECT_EQ(addressBook->FieldItems.size(), LotusFieldCount);
    EXPECT_EQ(addressBook->FieldTitles.at(11), S("Departament"));
    EXPECT_EQ(addressBook->FieldItems.at(26), S("persPager"));
    EXPECT_TRUE(storage->Errors.isEmpty());
}

// An empty view list and one that is no array each log their own message, while a proper list
// without a calendar view gives no documents and logs nothing. The last part covers a calendar
// that never got a database.
TEST(LotusStorage, ACalendarWithoutUsableViewsGivesNoDocumentsAndSaysWhy)
{
    const struct
    {
        TNotesArrayKind kind;
        QList<bool> views;
        QStringList errors;
    } rows[] = {
        {TNotesArrayKind::Empty, {}, {S("TCustomLotusSection.Collection : object \"views\" is empty.")}},
        {TNotesArrayKind::NotAnArray, {}, {S("TCustomLotusSection.Collection : object \"views\" is not an array.")}},
        {TNotesArrayKind::Array, {false}, {}},
    };
    for (const auto &row : rows) {
        auto session = LotusSession();
        const auto mail = LotusMailDatabase(*session);
        const auto storage = LotusStorageOn(session);
        storage->InitSections();
        // Drops the line about missing address books, so that only messages from Collection are
        // compared.
        storage->Errors.clear();
        ASSERT_EQ(storage->GetSectionCount(lskCalendar), 1);
        // Changed only after the build, which needed a calendar view to create the section at all.
        // Collection therefore has to look at the views afresh.
        mail->ViewsKind = row.kind;
        mail->CalendarViews = row.views;
        EXPECT_FALSE(storage->GetSection(lskCalendar, 0)->Collection());
        EXPECT_EQ(storage->Errors, row.errors);
    }

    TLotusStorage storage([] { return std::shared_ptr<Zandrel::INotesSession>(); });
    // Made directly on the storage and not by InitSections, so no database is attached: Collection
    // logs that, and the title is empty.
    TLotusCalendar calendar(storage, lskCalendar);
    EXPECT_FALSE(calendar.Collection());
    EXPECT_EQ(storage.Errors, QStringList{S("TCustomLotusSection.Collection : object \"db\" is empty.")});
    EXPECT_EQ(calendar.GetTitle(), QString());
}

// With two calendars the valid indices are 0 and 1, so -1 and 2 lie just outside. The count goes
// by kind: index 0 of the address books is null as well, since the session has none.
TEST(LotusStorage, GetSectionOutsideTheRangeIsNil)
{
    auto session = LotusSession();
    LotusMailDatabase(*session, {true, true});
    const auto storage = LotusStorageOn(session);
    storage->InitSections();
    ASSERT_EQ(storage->GetSectionCount(lskCalendar), 2);
    EXPECT_EQ(storage->GetSection(lskCalendar, -1), nullptr);
    EXPECT_EQ(storage->GetSection(lskCalendar, 2), nullptr);
    EXPECT_EQ(storage->GetSection(lskAddressBook, 0), nullptr);
    EXPECT_NE(storage->GetSection(lskCalendar, 1), storage->GetSection(lskCalendar, 0));
}

// Both handlers throw on every call, one a standard exception and the other a Zandrel::Exception,
// so both families must be caught. The build still has to finish with its calendar section.
TEST(LotusStorage, FailingHandlersAreLoggedAndTheBuildGoesOn)
{
    auto session = LotusSession();
    LotusMailDatabase(*session);
    const auto storage = LotusStorageOn(session);
    int calls = 0;
    storage->OnProcess = [&](const TLotusObject *, int, int, int, const QString &) {
        ++calls;
        throw std::runtime_error("handler failed");
    };
    QStringList told;
    storage->OnError = [&](const QString &text) {
        // Noted before the throw, so `told` is complete although the handler fails each time.
        told << text;
        throw Zandrel::Exception(S("error handler failed"));
    };
    storage->InitSections();
    EXPECT_TRUE(storage->Initialized);
    EXPECT_EQ(storage->GetSectionCount(lskCalendar), 1);
    // Start, list known, the calendar view, the end.
    EXPECT_EQ(calls, 4);
    const QString wrong = S("Wrong operations in \"onProcess event handler\"!");
    // Four failed progress calls give four of these lines. The missing address books are logged
    // between the first and the second report, which fixes the place of that line.
    EXPECT_EQ(storage->Errors, (QStringList{wrong, LotusNoBooks, wrong, wrong, wrong}));
    // A failing error handler adds no entry of its own to Errors; otherwise the two lists would
    // differ.
    EXPECT_EQ(told, storage->Errors);
    // What the handlers raised stays in the trace.
    const QList<QByteArray> trace = CallLogger.Lines();
    const auto traced = [&](const QByteArray &line) {
        // Only the end of a line is compared, and any line may match, so text in front of the
        // message or other entries in the trace do no harm.
        return std::any_of(trace.begin(), trace.end(), [&](const QByteArray &each) { return each.endsWith(line); });
    };
    EXPECT_TRUE(traced("Notes storage: the progress handler failed: handler failed"));
    EXPECT_TRUE(traced("Notes storage: the error handler failed: error handler failed"));
}

// Follows a handler set on the calendar to the storage, which calls it with the calendar as the
// sender. Then checks the bookkeeping of export events and the filling of a date range.
TEST(LotusStorage, ProgressOfTheCalendarGoesToTheStoragesHandler)
{
    auto session = LotusSession();
    LotusMailDatabase(*session);
    const auto storage = LotusStorageOn(session);
    storage->InitSections();
    auto *calendar = static_cast<TLotusCalendar *>(storage->GetSection(lskCalendar, 0));
    const TLotusObject *seen = nullptr;
    // Set on the calendar but called through the storage's DoProcess below: the calendar hands its
    // handler on and keeps none apart.
    calendar->SetProcessHandler([&](const TLotusObject *sender, int, int, int, const QString &) { seen = sender; });
    storage->DoProcess(calendar, lpsCalendarStep, 0, 1);
    EXPECT_EQ(seen, calendar);

    TExportLotusEvent *first = calendar->NewExportEvent();
    TExportLotusEvent *second = calendar->NewExportEvent();
    // The index is the position in the calendar's export list, counted from 0. Each event also
    // gets its own identity of 32 characters when it is made.
    EXPECT_EQ(first->Index, 0);
    EXPECT_EQ(second->Index, 1);
    EXPECT_EQ(first->Calendar, calendar);
    EXPECT_EQ(first->UNID.size(), 32);
    EXPECT_NE(first->UNID, second->UNID);
    EXPECT_EQ(first->UNID, first->UNID.toUpper());
    // The checks on both events have to come before this, as their pointers must not be used once
    // the list is cleared.
    calendar->ClearExportEvents();
    EXPECT_TRUE(calendar->ExportEvents.empty());

    LotusDateRange range;
    // Start and end keep both day and time, also when they fall on different days.
    MakeLotusDateRange(range, QDateTime(QDate(2030, 1, 1), QTime(8, 0)), QDateTime(QDate(2030, 1, 2), QTime(9, 0)));
    EXPECT_EQ(range.Start, QDateTime(QDate(2030, 1, 1), QTime(8, 0)));
    EXPECT_EQ(range.End, QDateTime(QDate(2030, 1, 2), QTime(9, 0)));
}

// Two tables of a setting and its short form. For the server, each part between slashes loses
// everything up to its first equals sign, and a part without one stays as it is. For the mail
// file, the folder goes first and then the last extension.
TEST(LotusNames, TheMailServerIsAbbreviatedAndTheMailFileReducedToItsBase)
{
    const struct
    {
        const char *setting;
        // In a=b=c/d the first part a=b=c becomes b=c, since only the first equals sign counts,
        // and d stays, which gives b=c/d.
        const char *server;
    } servers[] = {
        {"CN=server/O=org", "server/org"},
        {"CN=mail01/OU=Sales/O=Example", "mail01/Sales/Example"},
        {"mailhub", "mailhub"},
        {"a=b=c/d", "b=c/d"},
        {"", ""},
    };
    for (const auto &row : servers)
        EXPECT_EQ(LotusAbbreviatedServer(S(row.setting)), S(row.server)) << row.setting;

    const struct
    {
        const char *setting;
        // mail/j.doe.nsf loses mail/ and then .nsf, leaving j.doe: earlier dots belong to the
        // name. A drive prefix such as C: goes with the folder.
        const char *base;
    } files[] = {
        {"mail\\jdoe.nsf", "jdoe"},
        {"jdoe.nsf", "jdoe"},
        {"mail/j.doe.nsf", "j.doe"},
        {"jdoe", "jdoe"},
        // Kept safe: nothing of a folder survives, also not a climb out of one.
        {"..\\..\\etc\\jdoe.nsf", "jdoe"},
        {"C:jdoe.nsf", "jdoe"},
        {"", ""},
    };
    for (const auto &row : files)
        EXPECT_EQ(LotusMailBase(S(row.setting)), S(row.base)) << row.setting;
}

// The storage over the sample data folder, found where the registry says.
class LotusSampleFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Also run before the test, so that a key left by a run that broke off cannot point the
        // storage at another folder.
        Clean();
        const QDir sample(QDir::cleanPath(TestDataPath(S("../../tools/notes-sample"))));
        // Works on a copy, since the tests below add and remove files. Only plain files are taken,
        // no subfolders.
        for (const QString &name : sample.entryList(QDir::Files))
            WriteFile(dir.filePath(name), ReadFile(sample.filePath(name)));
        Zandrel::Registry user(Zandrel::HKEY_CURRENT_USER);
        // The second argument lets the key be created, as Clean has just deleted it. If this
        // fails, GoogleTest skips the test body.
        ASSERT_TRUE(user.OpenKey(S("\\Software\\Lotus\\Notes\\Installer\\"), true));
        user.WriteString(S("PROGDIR"), dir.path());
    }
    // Runs before `dir` is destroyed, so the registry never names a folder that is already gone.
    void TearDown() override { Clean(); }
    static void Clean()
    {
        Zandrel::Registry user(Zandrel::HKEY_CURRENT_USER);
        user.DeleteKey(S("Software\\Lotus"));
    }

    QTemporaryDir dir;
};

// Uses the default constructor, so the way from the registry through notes.ini to the database
// files is covered as a whole.
TEST_F(LotusSampleFolder, FindsTheCalendarAndTheAddressBook)
{
    ASSERT_TRUE(TLotusStorage::IsNotesInstalled());
    TLotusStorage storage;
    EXPECT_TRUE(storage.NotesInstalled);
    storage.InitSections();
    EXPECT_TRUE(storage.Initialized);
    EXPECT_EQ(LotusTitles(storage, lskCalendar), QStringList{LotusLocalTitle});
    EXPECT_EQ(LotusTitles(storage, lskAddressBook), QStringList{S("John Doe's Address Book")});
    // The sample names a mail server that cannot be found. That costs one log line, and the
    // calendar and the address book still come from the folder.
    EXPECT_EQ(storage.Errors,
              QStringList{S("TLotusStorage.InitSections : Object \"dbDir\" with \"mail01/Example\" is not exists")});
    // Both counts belong to the sample folder, so adding a document of either kind there means
    // changing them here.
    EXPECT_EQ(storage.GetSection(lskCalendar, 0)->Collection()->Count(), 23);
    EXPECT_EQ(storage.GetSection(lskAddressBook, 0)->Collection()->Count(), 3);

    // No Notes program here: the icon stays as it was.
    QString program;
    storage.GetNotesProgramPath(program);
    EXPECT_EQ(program, QString());
    // Two bytes are enough, because the path is returned for a file of this name without its
    // content being run.
    WriteFile(dir.filePath(S("NLNotes.exe")), "MZ");
    storage.GetNotesProgramPath(program);
    EXPECT_EQ(program, dir.filePath(S("NLNotes.exe")));
}

TEST_F(LotusSampleFolder, ADamagedDatabaseFileIsLoggedAndTheRestIsFound)
{
    // The closing brace is left out, so the text breaks off as a half-written file would.
    WriteFile(dir.filePath(S("broken.json")), "{\"FileName\": \"broken.nsf\"");
    TLotusStorage storage;
    storage.InitSections();
    EXPECT_EQ(storage.GetSectionCount(lskCalendar), 1);
    EXPECT_EQ(storage.GetSectionCount(lskAddressBook), 1);
    // One line for the damaged file and one for the unreachable mail server. Asserted because the
    // next check indexes the list.
    ASSERT_EQ(storage.Errors.size(), 2);
    EXPECT_TRUE(storage.Errors[0].startsWith(S("TLotusStorage.InitSections : The Notes database \"broken.json\" is "
                                                "damaged")))
        << storage.Errors[0].toStdString();
}

// The registry still names the folder, so this shows that the key alone does not count as an
// installation.
TEST_F(LotusSampleFolder, WithoutNotesIniNotesIsNotInstalled)
{
    ASSERT_TRUE(QFile::remove(dir.filePath(S("notes.ini"))));
    EXPECT_FALSE(TLotusStorage::IsNotesInstalled());
    // Made after the file is removed, since the constructor is what sets NotesInstalled.
    TLotusStorage storage;
    EXPECT_FALSE(storage.NotesInstalled);
    storage.InitSections();
    // True although nothing was built: the flag says that the build ran to its end, not that
    // sections exist.
    EXPECT_TRUE(storage.Initialized);
    EXPECT_EQ(storage.GetSectionCount(lskCalendar), 0);
    EXPECT_EQ(storage.GetSection(lskCalendar, 0), nullptr);
}

} // namespace
