// The Notes stand-in: the sample data folder seen through the session
// interface, where the registry says the folder is, refused database files,
// documents written back atomically, and the stored form of a database.

#include "platform/AtomicFile.h"
#include "platform/NotesDatabaseFile.h"
#include "platform/NotesFolder.h"
#include "platform/Registry.h"
#include "support/FailDevice.h"
#include "support/Golden.h"
#include "support/TestFiles.h"
#include "support/TestText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Zandrel;

namespace {

QString NotesSampleFolder()
{
    // cleanPath folds the two ".." steps away, so the sample is looked for in a tools folder two
    // levels above the test data.
    return QDir::cleanPath(TestDataPath(S("../../tools/notes-sample")));
}

// A copy of the sample folder that a test may change.
class NotesFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no test works on a folder that
        // could not be made. Copying file by file leaves the sample itself alone while the tests
        // add, damage and delete files.
        ASSERT_TRUE(dir.isValid());
        const QDir sample(NotesSampleFolder());
        for (const QString &name : sample.entryList(QDir::Files))
            WriteFile(dir.filePath(name), ReadFile(sample.filePath(name)));
    }

    // The file on disk ends in .json, while the FileName stored inside it is jdoe.nsf. Find goes
    // by the stored name; the comparisons of bytes go by this path.
    QString MailPath() const { return dir.filePath(S("jdoe.nsf.json")); }

    // The database of that file name, by the directory's walk.
    static std::shared_ptr<INotesDatabase> Find(INotesSession &session, const QString &fileName)
    {
        // The directory object holds the place of the walk, so GetFirstDatabase must come before
        // GetNextDatabase on the same object. FileName() throws for a database that cannot be
        // read, which would end this search as well; the test with damaged files therefore walks
        // the directory itself. Without a match the result is null.
        const auto directory = session.GetDbDirectory(QString());
        for (auto db = directory->GetFirstDatabase(NotesDatabaseAny); db; db = directory->GetNextDatabase()) {
            if (db->FileName() == fileName)
                return db;
        }
        return nullptr;
    }

    static int Appointments(INotesDatabase &db)
    {
        // A limit of 0 means no limit, where a limit of 5 stops at five documents. Instance
        // documents carry the same form as their main document, so they are counted too.
        return db.Search(S("form=\"Appointment\""), nullptr, 0)->Count();
    }

    QTemporaryDir dir;
};

TEST_F(NotesFolderTest, TheSampleFolderHoldsAMailDatabaseAndAnAddressBook)
{
    // This test only reads, so it opens the sample itself and not the copy: the counts below are
    // those of the sample data.
    const auto session = OpenNotesDataFolder(NotesSampleFolder());
    ASSERT_TRUE(session);
    EXPECT_EQ(session->GetEnvironmentString(S("MailServer"), true), S("CN=mail01/O=Example"));
    EXPECT_EQ(session->GetEnvironmentString(S("MailFile"), true), S("mail\\jdoe.nsf"));
    // A missing setting is no error. QString takes null and empty as equal, so this does not tell
    // which of the two comes back.
    EXPECT_EQ(session->GetEnvironmentString(S("NoSuchSetting"), true), QString());

    const TNotesArray<INotesDatabase> books = session->AddressBooks();
    ASSERT_EQ(books.Kind, TNotesArrayKind::Array);
    ASSERT_EQ(books.Items.size(), 1);
    EXPECT_EQ(books.Items[0]->Title(), S("John Doe's Address Book"));
    EXPECT_EQ(books.Items[0]->Search(S("type=\"Person\""), nullptr, 0)->Count(), 3);
    EXPECT_EQ(books.Items[0]->Search(S("form=\"Person\""), nullptr, 0)->Count(), 3);

    const auto mail = Find(*session, S("jdoe.nsf"));
    ASSERT_TRUE(mail);
    // Thirteen appointments and the ten instance documents of three of them;
    // the memo is no appointment.
    EXPECT_EQ(Appointments(*mail), 23);
    const TNotesArray<INotesView> views = mail->Views();
    ASSERT_EQ(views.Items.size(), 2);
    EXPECT_FALSE(views.Items[0]->IsCalendar());
    EXPECT_TRUE(views.Items[1]->IsCalendar());

    // GetNthDocument counts from 1, so this is the first appointment in the order of the database.
    const auto first = mail->Search(S("form=\"Appointment\""), nullptr, 0)->GetNthDocument(1);
    EXPECT_EQ(first->GetItemValue(S("subject")), TNotesValues{S("Dentist")});
    // The kind of a value is part of the comparison: -15 has to come back as a 32-bit integer, and
    // the same number held as a double would not be equal.
    EXPECT_EQ(first->GetItemValue(S("$AlarmOffset")), TNotesValues{qint32(-15)});
    EXPECT_EQ(first->GetItemValue(S("StartDateTime")), TNotesValues{QDateTime(QDate(2030, 3, 4), QTime(9, 0))});
    EXPECT_TRUE(first->GetItemValue(S("NoSuchItem")).isEmpty());
}

TEST_F(NotesFolderTest, OnlyTheFormulasTheProgramSendsAreUnderstood)
{
    const auto session = OpenNotesDataFolder(dir.path());
    const auto mail = Find(*session, S("jdoe.nsf"));
    ASSERT_TRUE(mail);
    // Neither letter case nor the spaces around the parts matter: this finds the same 23 documents
    // as the plain spelling.
    EXPECT_EQ(mail->Search(S(" FORM = \"appointment\" "), nullptr, 0)->Count(), 23);
    EXPECT_EQ(mail->Search(S("form=\"Appointment\""), nullptr, 5)->Count(), 5);
    // A formula that is not understood throws and does not find nothing, so a caller cannot take
    // it for an empty result. The second one is refused although each half of it alone is a plain
    // form comparison.
    EXPECT_THROW(mail->Search(S("@IsAvailable(Form)"), nullptr, 0), ENotesAutomationError);
    EXPECT_THROW(mail->Search(S("form=\"Appointment\" | form=\"Memo\""), nullptr, 0), ENotesAutomationError);
}

TEST_F(NotesFolderTest, ANamedServerHasNoDirectory)
{
    const auto session = OpenNotesDataFolder(dir.path());
    // Asking for a server's directory succeeds; the error comes when the walk starts. A try block
    // stands here in place of EXPECT_THROW because the message has to name the server in quotes.
    const auto directory = session->GetDbDirectory(S("mail01/Example"));
    try {
        directory->GetFirstDatabase(NotesDatabaseAny);
        FAIL() << "a server was reached";
    } catch (const ENotesAutomationError &error) {
        EXPECT_TRUE(error.Message().contains(S("\"mail01/Example\""))) << error.Message().toStdString();
    }
}

TEST_F(NotesFolderTest, TheRegistryNamesTheFolderAndNotesIniMakesItOne)
{
    // The registry is not part of the fixture's folder, so a key left by another test would decide
    // the lookups below. The keys are deleted before the first check and again at the end.
    const auto clean = [] {
        Registry user(HKEY_CURRENT_USER);
        user.DeleteKey(S("Software\\Lotus"));
        Registry machine(HKEY_LOCAL_MACHINE);
        machine.DeleteKey(S("Software\\Lotus"));
    };
    clean();
    EXPECT_EQ(NotesProgramFolder(), QString());
    // The first pair of brackets makes the factory, the second runs it: with no folder registered
    // it gives no session and does not throw.
    EXPECT_FALSE(NotesFolderSessionFactory()());

    {
        Registry machine(HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(machine.OpenKey(S("Software\\Lotus\\Notes"), true));
        // The value ends in a slash and dir.path() does not, so the lookup has to drop the slash
        // for the next comparison to hold.
        machine.WriteString(S("Path"), dir.path() + S("/"));
    }
    EXPECT_EQ(NotesProgramFolder(), dir.path());
    EXPECT_TRUE(NotesFolderSessionFactory()());

    // The user's installer key wins, also when it names no folder.
    {
        Registry user(HKEY_CURRENT_USER);
        // The key now exists without a PROGDIR value, and the machine's Path is still set. The
        // empty answer shows that the presence of this key alone ends the lookup.
        ASSERT_TRUE(user.OpenKey(S("Software\\Lotus\\Notes\\Installer"), true));
    }
    EXPECT_EQ(NotesProgramFolder(), QString());
    {
        Registry user(HKEY_CURRENT_USER);
        ASSERT_TRUE(user.OpenKey(S("Software\\Lotus\\Notes\\Installer"), true));
        // A PROGDIR that is a number counts as no folder, and again there is no falling back to
        // the machine's key.
        user.WriteInteger(S("PROGDIR"), 7);
    }
    EXPECT_EQ(NotesProgramFolder(), QString());

    EXPECT_TRUE(IsNotesDataFolder(dir.path()));
    // Only notes.ini goes and the database files stay, yet the folder no longer counts as a data
    // folder. Opening it then gives null, not an exception.
    ASSERT_TRUE(QFile::remove(dir.filePath(S("notes.ini"))));
    EXPECT_FALSE(IsNotesDataFolder(dir.path()));
    EXPECT_FALSE(OpenNotesDataFolder(dir.path()));
    clean();
}

TEST_F(NotesFolderTest, ADamagedOrHugeDatabaseIsAnErrorOfThatDatabaseAlone)
{
    // The text breaks off inside the Documents array. Although it has already given broken.nsf as
    // its FileName, the error names broken.json, the file on disk.
    WriteFile(dir.filePath(S("broken.json")), "{\"FileName\": \"broken.nsf\", \"Documents\": [");
    {
        // The block closes the file before the session looks at the folder. The size is computed
        // in 64 bits because 2 * 1024 * 1024 * 1024 is 2147483648, one more than a 32-bit int can
        // hold.
        QFile huge(dir.filePath(S("huge.json")));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        // A sparse file: its size is claimed, nothing is written.
        ASSERT_TRUE(huge.resize(qint64(2) * 1024 * 1024 * 1024));
    }
    const auto session = OpenNotesDataFolder(dir.path());
    // The address books are still found.
    EXPECT_EQ(session->AddressBooks().Items.size(), 1);

    const auto directory = session->GetDbDirectory(QString());
    QStringList seen;
    // The catch is inside the loop, so an error of one database does not end the walk and each
    // database leaves one entry, its name or its error. They come in the order of the file names:
    // broken, huge, then the two good ones.
    for (auto db = directory->GetFirstDatabase(NotesDatabaseAny); db; db = directory->GetNextDatabase()) {
        try {
            seen << db->FileName();
        } catch (const ENotesAutomationError &error) {
            seen << error.Message();
        }
    }
    // Fatal, because the indexes below would run past the end of a shorter list.
    ASSERT_EQ(seen.size(), 4);
    EXPECT_TRUE(seen[0].startsWith(S("The Notes database \"broken.json\" is damaged"))) << seen[0].toStdString();
    EXPECT_TRUE(seen[1].startsWith(S("The Notes database \"huge.json\" is refused"))) << seen[1].toStdString();
    EXPECT_EQ(seen.mid(2), (QStringList{S("jdoe.nsf"), S("names.nsf")}));
}

TEST(NotesDatabaseFile, DamagedFormsAreRefusedWithTheirReason)
{
    // Each row is well-formed JSON that breaks one rule, going from the outermost value inwards.
    // For integers, 1.5 has a fraction, and 4294967296 is 2^32, which would turn into 0 if it were
    // merely cut to 32 bits. The number 1 in a text item is refused, not converted.
    const struct
    {
        const char *json;
        const char *reason;
    } cases[] = {
        {"[]", "no database object"},
        {"{\"Documents\": {}}", "no array"},
        {"{\"Documents\": [7]}", "a document is no object"},
        {"{\"Documents\": [{\"Items\": [{\"Type\": \"text\", \"Values\": []}]}]}", "an item has no name"},
        {"{\"Documents\": [{\"Items\": [{\"Name\": \"A\", \"Type\": \"rich\", \"Values\": []}]}]}", "no known type"},
        {"{\"Documents\": [{\"Items\": [{\"Name\": \"A\", \"Type\": \"text\"}]}]}", "no value array"},
        {"{\"Documents\": [{\"Items\": [{\"Name\": \"A\", \"Type\": \"integer\", \"Values\": [1.5]}]}]}",
         "no 32-bit integer"},
        {"{\"Documents\": [{\"Items\": [{\"Name\": \"A\", \"Type\": \"integer\", \"Values\": [4294967296]}]}]}",
         "no 32-bit integer"},
        {"{\"Documents\": [{\"Items\": [{\"Name\": \"A\", \"Type\": \"datetime\", \"Values\": [\"May\"]}]}]}",
         "no date-time"},
        {"{\"Documents\": [{\"Items\": [{\"Name\": \"A\", \"Type\": \"text\", \"Values\": [1]}]}]}", "no text"},
    };
    for (const auto &row : cases) {
        try {
            ParseNotesDatabase(row.json, S("x.json"));
            ADD_FAILURE() << row.json << " was taken";
        } catch (const ENotesAutomationError &error) {
            EXPECT_TRUE(error.Message().contains(S(row.reason))) << row.json << ": " << error.Message().toStdString();
        }
    }
}

TEST_F(NotesFolderTest, SavedDocumentsReachTheFileAndAFailedSaveLeavesItWhole)
{
    {
        const auto session = OpenNotesDataFolder(dir.path());
        const auto mail = Find(*session, S("jdoe.nsf"));
        // New documents go to the end of the database: main becomes number 24 and instance number
        // 25. The fixed UniversalID is set before MakeResponse, so that it is the one instance
        // reports as its parent.
        const auto main = mail->CreateDocument();
        EXPECT_EQ(main->UniversalID().size(), 32);
        main->SetUniversalID(S("0123456789ABCDEF0123456789ABCDEF"));
        main->AppendItemValue(S("Form"), {S("Appointment")});
        main->AppendItemValue(S("RepeatDates"), {QDateTime(QDate(2031, 1, 1), QTime(8, 0)),
                                                 QDateTime(QDate(2031, 1, 2), QTime(8, 0))});
        // An item holds values of one kind, since the stored form has a single Type for the whole
        // list.
        EXPECT_THROW(main->AppendItemValue(S("Mixed"), {S("a"), qint32(1)}), ENotesAutomationError);
        EXPECT_TRUE(main->Save(true, false, true));
        const auto instance = mail->CreateDocument();
        instance->MakeResponse(*main);
        instance->AppendItemValue(S("Form"), {S("Appointment")});
        EXPECT_TRUE(instance->Save(true, false, true));
        EXPECT_TRUE(instance->IsResponse());
        EXPECT_EQ(instance->ParentDocumentUNID(), S("0123456789ABCDEF0123456789ABCDEF"));
    }
    // Taken after both saves: these are the exact bytes that the failing removals below must leave
    // on the disk.
    const QByteArray saved = ReadFile(MailPath());
    {
        // A new session reads what was written.
        const auto session = OpenNotesDataFolder(dir.path());
        const auto mail = Find(*session, S("jdoe.nsf"));
        const auto found = mail->Search(S("form=\"Appointment\""), nullptr, 0);
        // The 23 appointments of the sample and the two saved above.
        ASSERT_EQ(found->Count(), 25);
        const auto main = found->GetNthDocument(24);
        EXPECT_EQ(main->UniversalID(), S("0123456789ABCDEF0123456789ABCDEF"));
        EXPECT_EQ(main->GetItemValue(S("RepeatDates")).size(), 2);
        EXPECT_EQ(main->Responses()->Count(), 1);
        // A number past the last document gives null, not an exception.
        EXPECT_FALSE(found->GetNthDocument(26));
    }

    // The disk fills under the atomic save: the error is Notes' error, the
    // old file stays whole and no temporary file is left.
    const auto full = [](QIODevice &file, const QByteArray &bytes, QString *reason) {
        // The session calls this function to write the bytes of a save. With a FailDevice between
        // WriteAllTo and the file the write breaks off, and that failure has to reach the caller
        // of Remove as ENotesAutomationError.
        FailDevice disk(20, &file);
        return WriteAllTo(disk, bytes, reason);
    };
    // The names before the failure, so that a leftover temporary file shows up as a difference.
    const QStringList files = QDir(dir.path()).entryList(QDir::Files);
    const auto session = OpenNotesDataFolder(dir.path(), full);
    const auto mail = Find(*session, S("jdoe.nsf"));
    const auto found = mail->Search(S("form=\"Appointment\""), nullptr, 0);
    EXPECT_THROW(found->GetNthDocument(24)->Remove(true), ENotesAutomationError);
    // Document 24 is fetched again after its removal failed, so it must still be reachable, with
    // its responses, in the same session.
    EXPECT_THROW(found->GetNthDocument(24)->Responses()->RemoveAll(true), ENotesAutomationError);
    EXPECT_EQ(ReadFile(MailPath()), saved);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), files);
    // The session shows what the disk holds, not the change that failed.
    EXPECT_EQ(Appointments(*mail), 25);

    // Removing goes through when the disk takes it.
    const auto again = OpenNotesDataFolder(dir.path());
    const auto main = Find(*again, S("jdoe.nsf"))->Search(S("form=\"Appointment\""), nullptr, 0)->GetNthDocument(24);
    // The response goes first, then main. Removing main a second time gives false and no
    // exception. The last count is read from the disk by a new session: 25 less these two is 23.
    main->Responses()->RemoveAll(true);
    EXPECT_TRUE(main->Remove(true));
    EXPECT_FALSE(main->Remove(true));
    EXPECT_EQ(Appointments(*Find(*OpenNotesDataFolder(dir.path()), S("jdoe.nsf"))), 23);
}

TEST_F(NotesFolderTest, AnUpdateBracketWritesTheDatabaseOnceOrNotAtAll)
{
    int writes = 0;
    bool fail = false;
    // Everything is captured by reference, so the loop can switch the failure and reset the count
    // while the session keeps this one function. The count goes up first, so a failed attempt
    // counts as a write too.
    const auto counted = [&](QIODevice &file, const QByteArray &bytes, QString *reason) {
        ++writes;
        if (!fail)
            return WriteAllTo(file, bytes, reason);
        FailDevice disk(20, &file);
        return WriteAllTo(disk, bytes, reason);
    };
    const QByteArray before = ReadFile(MailPath());
    const auto session = OpenNotesDataFolder(dir.path(), counted);
    const auto mail = Find(*session, S("jdoe.nsf"));
    // The failing round comes first, on the same session and database as the good one. The second
    // round thus also shows that a failed bracket leaves both usable, with the count back at 23.
    for (bool failing : {true, false}) {
        fail = failing;
        writes = 0;
        // Brackets nest: two begins need two ends, and only the outer end writes. Three documents
        // are added and one is removed inside, so a successful round ends at 23 + 3 - 1 = 25.
        mail->BeginUpdate();
        mail->BeginUpdate();
        for (int i = 0; i < 3; ++i) {
            const auto document = mail->CreateDocument();
            document->AppendItemValue(S("Form"), {S("Appointment")});
            EXPECT_TRUE(document->Save(true, false, true));
        }
        EXPECT_TRUE(mail->Search(S("form=\"Appointment\""), nullptr, 0)->GetNthDocument(1)->Remove(true));
        mail->EndUpdate();
        EXPECT_EQ(writes, 0);
        if (failing) {
            // The error comes from the outer end. The Save and Remove calls inside have already
            // returned true, so within a bracket their result does not say that anything is on the
            // disk.
            EXPECT_THROW(mail->EndUpdate(), ENotesAutomationError);
            // Every change of the bracket is gone with the failed write.
            EXPECT_EQ(ReadFile(MailPath()), before);
            EXPECT_EQ(Appointments(*mail), 23);
        } else {
            mail->EndUpdate();
            // Counted by a new session, so that the number comes from the file and not from what
            // mail holds in memory.
            EXPECT_EQ(Appointments(*Find(*OpenNotesDataFolder(dir.path()), S("jdoe.nsf"))), 25);
        }
        // One write in either round: a failed one is not tried again.
        EXPECT_EQ(writes, 1);
    }
    // Without changes the end of a bracket writes nothing.
    writes = 0;
    mail->BeginUpdate();
    mail->EndUpdate();
    EXPECT_EQ(writes, 0);
}

// The stored form: each database file of the folder is read and written
// again, so the reference shows how every kind of value is kept.
class NotesDatabaseGolden : public GoldenTest
{
};

TEST_P(NotesDatabaseGolden, ReadsAndWritesTheStoredForm)
{
    // The data passes through both the reader and the writer, so a change in either shows as a
    // difference from the reference. The text is made in memory and the input file is not written.
    const TNotesDatabaseData database = ReadNotesDatabaseFile(GetParam().input);
    EXPECT_TRUE(MatchesGoldenFile(GetParam(), NotesDatabaseJson(database), GoldenForm::Text));
}

ZANDREL_GOLDEN_ROWS(NotesDatabaseGolden, "platform/notes", "*.json");

} // namespace
