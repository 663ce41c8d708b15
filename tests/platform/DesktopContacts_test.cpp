// The desktop contacts on a vCard folder: the store's folders and items, the
// property mapping through a save and a new reading, moves, failed writes,
// the chooser, the address book, and the written files read by a vCard
// reader of another make.

#include "platform/DesktopAddressBook.h"
#include "platform/DesktopContactStore.h"
#include "platform/DesktopContacts.h"
#include "platform/Registry.h"
#include "support/FileHandleLimit.h"
#include "support/TestFiles.h"

#include "DesktopFolderFakes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>


using namespace Zandrel;

namespace {

// Builds a minimal 3.0 card around a last name. The extra text goes in just before END:VCARD, so
// it has to be whole lines, each with its own CRLF; without the last one, END:VCARD would run on
// into the extra property. The name is put in unescaped, so a comma or semicolon in it would act
// as a separator.
QByteArray Card(const QByteArray &lastName, const QByteArray &extra = {})
{
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:" + lastName + "\r\nN:" + lastName + ";;;;\r\n" + extra + "END:VCARD\r\n";
}

// Collects the last names in folder order, so one comparison checks count, order and content
// together. A null folder gives an empty list instead of a crash, which lets callers pass the
// result of PickFolder or Selection straight in.
QStringList LastNames(IDesktopContactFolder *folder)
{
    QStringList names;
    // Folder items are counted from 1, up to and including Count(); the records of an address book
    // are counted from 0.
    for (int i = 1; folder && i <= folder->Count(); ++i)
        names.append(folder->Item(i)->Text(QStringLiteral("LastName")));
    return names;
}

// Points the configured contacts root at a temporary directory, so that OpenDesktopContactStore()
// and OpenDesktopAddressBook(QString()) both work on the test's own files. GoogleTest builds a new
// fixture for each test, so no test sees the cards of another.
class DesktopContactsTest : public ::testing::Test
{
protected:
    // Writes just the setting and does not create the contacts folder. A test that wants cards
    // writes them itself, and one that saves first relies on the save to make the folder.
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with an
        // unset root and works on some other contacts folder.
        ASSERT_TRUE(dir.isValid());
        Registry registry;
        ASSERT_TRUE(registry.OpenKey(QStringLiteral("Software\\Zandrel\\Desktop"), true));
        registry.WriteString(QStringLiteral("ContactsFolder"), Root());
    }
    // Undoes the two pieces of state that outlive a test. The chooser is a local variable of the
    // test body and is already destroyed here, so the registered pointer must be cleared before
    // anything asks it again. The registry key lies outside the temporary directory and is not
    // removed with it.
    void TearDown() override
    {
        SetDesktopFolderChooser(nullptr);
        Registry registry;
        registry.DeleteKey(QStringLiteral("Software\\Zandrel\\Desktop"));
    }

    // The root is one level below the temporary directory. This leaves room beside it for files
    // that lie outside the root, which the tests on escaping paths and on address-book files need.
    QString Root() const { return dir.filePath(QStringLiteral("contacts")); }
    // Without a file name this is the folder path with no trailing slash, so it can also serve as
    // the path of a plain file put in the folder's place.
    QString Default(const QString &file = {}) const
    {
        return file.isEmpty() ? Root() + QStringLiteral("/default") : Root() + QStringLiteral("/default/") + file;
    }
    // Hidden files are listed too, so a temporary file left behind by a save shows up in the
    // comparison even if its name starts with a dot.
    QStringList DefaultFiles() const { return QDir(Default()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    // Deletes the directory and all that is in it when the fixture is destroyed.
    QTemporaryDir dir;
};

} // namespace

// A usable root gives version 12 and a default folder, an unusable one gives 0 and no folder. The
// two must agree, since a caller may test either of them.
TEST_F(DesktopContactsTest, VersionTellsWhetherTheRootIsUsable)
{
    // A plain file standing where a directory is needed makes both itself and any path below it
    // unusable.
    WriteFile(dir.filePath(QStringLiteral("plain")), "x");
    const struct
    {
        QString root;
        int version;
    } rows[] = {
        {dir.path(), 12},                                     // there
        {dir.filePath(QStringLiteral("new/deeper")), 12},     // can be made
        {dir.filePath(QStringLiteral("plain")), 0},           // a file
        {dir.filePath(QStringLiteral("plain/contacts")), 0},  // below a file
        {QString(), 0},
    };
    for (const auto &row : rows) {
        TDesktopContactStore store(row.root);
        EXPECT_EQ(store.Version(), row.version) << row.root.toStdString();
        EXPECT_EQ(store.DefaultFolder() != nullptr, row.version > 0) << row.root.toStdString();
    }
    // Asking for the version of new/deeper answered 12 although neither level exists. The answer
    // must come from looking at the path, without creating it.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("new"))));
    // The configured root is the one the entry point opens.
    const auto store = OpenDesktopContactStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->Version(), 12);
    // Root() is reached through the concrete class, so the cast relies on the entry point
    // returning a TDesktopContactStore. The assertion above keeps a null pointer from getting this
    // far.
    EXPECT_EQ(static_cast<TDesktopContactStore *>(store.get())->Root(), Root());

    // A hand-edited value may start at the home folder; no value is the default.
    Registry registry;
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("Software\\Zandrel\\Desktop"), true));
    registry.WriteString(QStringLiteral("ContactsFolder"), QStringLiteral("~/cards"));
    EXPECT_EQ(TDesktopContactStore::ConfiguredRoot(), QDir::homePath() + QStringLiteral("/cards"));
    registry.DeleteValue(QStringLiteral("ContactsFolder"));
    EXPECT_TRUE(TDesktopContactStore::ConfiguredRoot().endsWith(QLatin1String("/contacts")));
}

TEST_F(DesktopContactsTest, ItemsComeInFileNameOrderAndUnfinishedFilesAreIgnored)
{
    WriteFile(Default(QStringLiteral("b.vcf")), Card("B"));
    WriteFile(Default(QStringLiteral("a.vcf")), Card("A"));
    WriteFile(Default(QStringLiteral("c.vcf.tmp")), Card("Tmp"));
    WriteFile(Default(QStringLiteral("README")), Card("Bare"));
    WriteFile(Default(QStringLiteral(".hidden.vcf")), Card("Hidden"));
    WriteFile(Default(QStringLiteral("d.vcf")), Card("D1") + Card("D2"));
    WriteFile(Default(QStringLiteral("e.vcf")), "not a card at all");
    const auto store = OpenDesktopContactStore();
    IDesktopContactFolder *folder = store->DefaultFolder();
    ASSERT_TRUE(folder);
    EXPECT_TRUE(folder->HoldsContacts());
    EXPECT_EQ(LastNames(folder), (QStringList{"A", "B", "D1", "D2"}));
    // Four items have the indices 1 to 4, so 0 and 5 are the nearest ones outside. Both give null
    // and not a neighbouring item.
    EXPECT_EQ(folder->Item(0), nullptr);
    EXPECT_EQ(folder->Item(5), nullptr);
}

// A name part may be a list: a 4.0 card's two given names are one given
// name; an escaped comma is the name's own, and the card is not rewritten.
TEST_F(DesktopContactsTest, AListOfGivenNamesReadsAsOneGivenName)
{
    // In the file the first name part reads Example\, Jr and the second Anna,Maria. The escaped
    // comma stays in the last name, giving "Example, Jr", while the bare one separates two values
    // that are joined with a space, giving "Anna Maria".
    const QByteArray card = "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Anna Maria Example\r\n"
                            "N:Example\\, Jr;Anna,Maria;;;\r\nEND:VCARD\r\n";
    WriteFile(Default(QStringLiteral("anna.vcf")), card);
    const auto store = OpenDesktopContactStore();
    IDesktopContactFolder *folder = store->DefaultFolder();
    ASSERT_TRUE(folder);
    ASSERT_EQ(folder->Count(), 1);
    EXPECT_EQ(folder->Item(1)->Text(QStringLiteral("FirstName")), QStringLiteral("Anna Maria"));
    EXPECT_EQ(folder->Item(1)->Text(QStringLiteral("LastName")), QStringLiteral("Example, Jr"));
    // Joining the two names happens in what is read out; the bytes on disk must still hold the
    // list form.
    EXPECT_EQ(ReadFile(Default(QStringLiteral("anna.vcf"))), card);
}

// Several cards share one file, and a save must replace the bytes of its own card and copy the
// rest as they are. The neighbours are written in ways a parse and rewrite would be likely to
// change, so comparing their exact bytes shows whether they were left alone.
TEST_F(DesktopContactsTest, AnUpdateRewritesOnlyItsOwnCardOfAFile)
{
    // Bare parameters such as TEL;HOME are the 2.1 form, and X-KEEP is an unknown property with an
    // unknown parameter. Any conversion of this card to 3.0 would break the startsWith checks
    // below.
    const QByteArray first = "BEGIN:VCARD\r\nVERSION:2.1\r\nN:One;;;;\r\nTEL;HOME:1\r\nX-KEEP;FOO:bar\r\nEND:VCARD\r\n";
    // The spaces around the value are part of it and would be lost if the card were trimmed or
    // written anew.
    const QByteArray third = Card("Three", "X-ODD:  spaced  \r\n");
    WriteFile(Default(QStringLiteral("m.vcf")), first + Card("Two") + third);
    const auto store = OpenDesktopContactStore();
    IDesktopContactFolder *folder = store->DefaultFolder();
    ASSERT_EQ(folder->Count(), 3);

    // The second card lies between the other two, so the save has to find both its start and its
    // end within the file.
    IDesktopContactItem *two = folder->Item(2);
    two->SetText(QStringLiteral("MobileTelephoneNumber"), QStringLiteral("+49 170"));
    ASSERT_TRUE(two->Save()) << two->ErrorString().toStdString();
    QByteArray bytes = ReadFile(Default(QStringLiteral("m.vcf")));
    EXPECT_TRUE(bytes.startsWith(first));
    EXPECT_TRUE(bytes.endsWith(third));

    // A second card of the same file saved later keeps the first change.
    folder->Item(3)->SetText(QStringLiteral("FirstName"), QStringLiteral("Tess"));
    // Item 3 was read before item 2 was saved, and since then card two has grown and moved card
    // three along. The save must therefore work on the file as it is now; writing from the first
    // reading would drop the mobile number again.
    ASSERT_TRUE(folder->Item(3)->Save());
    bytes = ReadFile(Default(QStringLiteral("m.vcf")));
    // Only the first card can be compared byte by byte here, as the third is the one just changed.
    EXPECT_TRUE(bytes.startsWith(first));

    // A new store reads from disk, so these checks see what was written and not what the first
    // store still holds in memory.
    const auto reopened = OpenDesktopContactStore();
    IDesktopContactFolder *again = reopened->DefaultFolder();
    ASSERT_EQ(again->Count(), 3);
    EXPECT_EQ(again->Item(1)->Text(QStringLiteral("HomeTelephoneNumber")), QStringLiteral("1"));
    EXPECT_EQ(again->Item(2)->Text(QStringLiteral("MobileTelephoneNumber")), QStringLiteral("+49 170"));
    EXPECT_EQ(again->Item(3)->Text(QStringLiteral("FirstName")), QStringLiteral("Tess"));
    // Two saves leave one file: no temporary file, no backup and no separate file for a changed
    // card.
    EXPECT_EQ(DefaultFiles(), QStringList{"m.vcf"});
}

// The UID of a card is foreign data and may look like a path. Saving the card must keep the file
// it came from, and a new item must get a name made by the store.
TEST_F(DesktopContactsTest, FileNamesNeverComeFromTheCardsData)
{
    WriteFile(Default(QStringLiteral("x.vcf")), Card("Evil", "UID:../../escaped\r\n"));
    const auto store = OpenDesktopContactStore();
    IDesktopContactItem *evil = store->DefaultFolder()->Item(1);
    evil->SetText(QStringLiteral("FirstName"), QStringLiteral("Eve"));
    ASSERT_TRUE(evil->Save());

    auto item = store->CreateItem();
    item->SetText(QStringLiteral("LastName"), QStringLiteral("New"));
    ASSERT_TRUE(item->Save()) << item->ErrorString().toStdString();
    const QStringList files = DefaultFiles();
    ASSERT_EQ(files.size(), 2);
    EXPECT_TRUE(files.contains(QStringLiteral("x.vcf")));
    // Taken from the default folder, ../../escaped leads to the temporary directory itself. The
    // next check covers the same name one level lower, directly in the contacts root.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("escaped"))));
    EXPECT_FALSE(QFileInfo::exists(Root() + QStringLiteral("/escaped")));
    // The new item's file is named by the UUID it was given as its UID.
    const QString made = files.at(files.at(0) == QLatin1String("x.vcf") ? 1 : 0);
    ASSERT_TRUE(made.endsWith(QLatin1String(".vcf")));
    // Removes the four characters of ".vcf". QUuid::fromString gives a null UUID for text that is
    // not one, so the next check fails for any other naming scheme.
    const QString uid = made.chopped(4);
    EXPECT_FALSE(QUuid::fromString(uid).isNull());
    // The line breaks on both sides make this a match of the whole line, with nothing before or
    // after the UID.
    EXPECT_TRUE(ReadFile(Default(made)).contains("\r\nUID:" + uid.toUtf8() + "\r\n"));
    EXPECT_TRUE(ReadFile(Default(made)).contains("\r\nREV:"));
    // The odd UID is still the card's identity and stays as it was through a save that changed
    // only the first name.
    EXPECT_TRUE(ReadFile(Default(QStringLiteral("x.vcf"))).contains("\r\nUID:../../escaped\r\n"));
}

// Each property is set in a card of its own and then the whole list is read back. A property that
// was set must return its exact text and the others must be empty, which catches two properties
// mapped to the same place in the card as well as one that is lost.
TEST_F(DesktopContactsTest, EveryItemPropertyComesBackAfterASave)
{
    const QStringList names{
        "FirstName", "LastName", "MiddleName", "Title", "Suffix", "NickName", "CompanyName", "JobTitle",
        "PrimaryTelephoneNumber", "MobileTelephoneNumber", "RadioTelephoneNumber", "CarTelephoneNumber",
        "HomeTelephoneNumber", "Home2TelephoneNumber", "BusinessTelephoneNumber", "Business2TelephoneNumber",
        "CompanyMainTelephoneNumber", "BusinessFaxNumber", "HomeFaxNumber", "OtherFaxNumber",
        "OtherTelephoneNumber", "PagerNumber", "Email1Address", "Email2Address", "Email3Address", "Body", "WebPage",
        "BusinessAddressPostOfficeBox", "BusinessAddressStreet", "BusinessAddressPostalCode", "BusinessAddressCity",
        "BusinessAddressState", "BusinessAddressCountry", "HomeAddressPostOfficeBox", "HomeAddressStreet",
        "HomeAddressPostalCode", "HomeAddressCity", "HomeAddressState", "HomeAddressCountry",
        "OtherAddressPostOfficeBox", "OtherAddressStreet", "OtherAddressPostalCode", "OtherAddressCity",
        "OtherAddressState", "OtherAddressCountry"};
    // A second number of a kind needs the first one before it.
    const QMap<QString, QString> before{{"Home2TelephoneNumber", "HomeTelephoneNumber"},
                                        {"Business2TelephoneNumber", "BusinessTelephoneNumber"},
                                        {"Email2Address", "Email1Address"},
                                        {"Email3Address", "Email2Address"}};
    const auto store = OpenDesktopContactStore();
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        // Starts each round with an empty folder so that the count of one below holds. The store
        // stays open across the rounds, so its save must create the default folder again each
        // time.
        QDir(Default()).removeRecursively();
        // Puts the required predecessors in front of the property. For Email3Address the list
        // grows to Email2Address, Email3Address and then to Email1Address, Email2Address,
        // Email3Address; Email1Address has no predecessor, which ends the loop.
        QStringList set{name};
        while (before.contains(set.first()))
            set.prepend(before.value(set.first()));
        auto item = store->CreateItem();
        // The value starts with the property's own name, so a mix-up shows where it came from. The
        // letter outside ASCII tests the encoding; the comma, semicolon and backslash have a
        // meaning in vCard values and come back whole only if they are escaped on writing and
        // unescaped on reading.
        for (const QString &each : set)
            item->SetText(each, each + QStringLiteral(" ж, ; \\ value"));
        ASSERT_TRUE(item->Save()) << item->ErrorString().toStdString();

        // Reads through a second store, so the values have to come from the file.
        const auto reopened = OpenDesktopContactStore();
        IDesktopContactFolder *folder = reopened->DefaultFolder();
        ASSERT_EQ(folder->Count(), 1);
        IDesktopContactItem *back = folder->Item(1);
        for (const QString &other : names)
            EXPECT_EQ(back->Text(other), set.contains(other) ? other + QStringLiteral(" ж, ; \\ value") : QString())
                << other.toStdString();
    }

    // The properties that are not plain text follow in one card together: a date, a list and
    // binary data.
    QDir(Default()).removeRecursively();
    auto item = store->CreateItem();
    const QByteArray jpeg = QByteArray::fromHex("ffd8ffe000104a46494600010100000100010000ffd9");
    item->SetBirthday(QDateTime(QDate(1969, 7, 20), QTime(0, 0)));
    // "Family" is given twice and comes back once, at its first place. "Work, Home" is one
    // category whose comma must be escaped, or it would return as two.
    item->SetCategories({"Family", "Work, Home", "Family", "Друзья"});
    item->SetPicture(jpeg);
    ASSERT_TRUE(item->Save());
    const auto reopened = OpenDesktopContactStore();
    IDesktopContactItem *back = reopened->DefaultFolder()->Item(1);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Birthday().date(), QDate(1969, 7, 20));
    EXPECT_EQ(back->Categories(), (QStringList{"Family", "Work, Home", "Друзья"}));
    EXPECT_EQ(back->Picture(), jpeg);
    // SetPicture is given only the bytes, yet the card must name the type as JPEG and mark the
    // value as base64, the 3.0 form for binary data.
    EXPECT_TRUE(ReadFile(Default(DefaultFiles().first())).contains("PHOTO;ENCODING=b;TYPE=JPEG:"));
    // Clearing removes them.
    back->SetBirthday(QDateTime());
    // An empty list, like the invalid date and the empty picture, means that the property goes
    // away altogether instead of being written without a value.
    back->SetCategories({});
    back->SetPicture({});
    ASSERT_TRUE(back->Save());
    const QByteArray cleared = ReadFile(Default(DefaultFiles().first()));
    // The leading line break limits the search to property names at the start of a line, whatever
    // parameters follow them.
    for (const char *gone : {"BDAY", "CATEGORIES", "PHOTO"})
        EXPECT_FALSE(cleared.contains(QByteArray("\n") + gone)) << gone;
}

// Writes a card through the item shape and reads it through the record shape. The names overlap
// without meaning the same: an item's Title is the name prefix, which a record calls NamePrefix,
// while a record's Title is the job title, which an item calls JobTitle.
TEST_F(DesktopContactsTest, BothShapesNameTheSameCardProperties)
{
    const struct
    {
        const char *item;
        const char *record;
    } rows[] = {
        {"FirstName", "GivenName"},
        {"LastName", "Surname"},
        {"MiddleName", "MiddleName"},
        {"Title", "NamePrefix"},
        {"JobTitle", "Title"},
        {"CompanyName", "CompanyName"},
        {"HomeTelephoneNumber", "HomeTelephoneNumber"},
        {"MobileTelephoneNumber", "MobileTelephoneNumber"},
        {"PagerNumber", "PagerTelephoneNumber"},
        {"HomeFaxNumber", "HomeFaxNumber"},
        {"BusinessTelephoneNumber", "BusinessTelephoneNumber"},
        {"BusinessFaxNumber", "BusinessFaxNumber"},
        {"HomeAddressCity", "HomeAddressCity"},
        {"HomeAddressCountry", "HomeAddressCountry"},
        {"HomeAddressPostalCode", "HomeAddressPostalCode"},
        {"HomeAddressState", "HomeAddressStateOrProvince"},
        {"BusinessAddressCity", "BusinessAddressCity"},
        {"BusinessAddressCountry", "BusinessAddressCountry"},
        {"BusinessAddressPostalCode", "BusinessAddressPostalCode"},
        {"BusinessAddressState", "BusinessAddressStateOrProvince"},
    };
    const auto store = OpenDesktopContactStore();
    auto item = store->CreateItem();
    // Each value carries the item's property name, so no two are equal and crossed mappings cannot
    // pass unnoticed. The record's Surname, for example, must read "v LastName".
    for (const auto &row : rows)
        item->SetText(QLatin1String(row.item), QStringLiteral("v ") + QLatin1String(row.item));
    item->SetText(QStringLiteral("Email1Address"), QStringLiteral("a@example.org"));
    item->SetText(QStringLiteral("Email2Address"), QStringLiteral("b@example.org"));
    item->SetText(QStringLiteral("Body"), QStringLiteral("one\ntwo"));
    item->SetText(QStringLiteral("HomeAddressStreet"), QStringLiteral("Home street"));
    // The item holds a street as one text with line breaks and the record as a list of lines, so
    // this value must come back as two entries.
    item->SetText(QStringLiteral("BusinessAddressStreet"), QStringLiteral("Work street\nFloor 2"));
    item->SetBirthday(QDateTime(QDate(2001, 2, 3), QTime(0, 0)));
    ASSERT_TRUE(item->Save());

    // An empty path opens the current address book, which is the default folder the item was just
    // saved to.
    auto book = OpenDesktopAddressBook(QString());
    ASSERT_TRUE(book->Active());
    ASSERT_EQ(book->Count(), 1);
    IDesktopAddressRecord *record = book->Record(0);
    for (const auto &row : rows)
        EXPECT_EQ(record->Text(QLatin1String(row.record)), QStringLiteral("v ") + QLatin1String(row.item)) << row.record;
    EXPECT_EQ(record->Lines(QStringLiteral("EmailAddresses")), (QStringList{"a@example.org", "b@example.org"}));
    EXPECT_EQ(record->Lines(QStringLiteral("Comment")), (QStringList{"one", "two"}));
    EXPECT_EQ(record->Lines(QStringLiteral("HomeAddressStreet")), QStringList{"Home street"});
    EXPECT_EQ(record->Lines(QStringLiteral("BusinessAddressStreet")), (QStringList{"Work street", "Floor 2"}));
    EXPECT_EQ(record->Birthday().date(), QDate(2001, 2, 3));
    // No display name was set. It is put together from the prefix, first, middle and last name in
    // that order, with single spaces.
    EXPECT_EQ(record->Text(QStringLiteral("DisplayName")), QStringLiteral("v Title v FirstName v MiddleName v LastName"));
    EXPECT_EQ(record->Text(QStringLiteral("Suffix")), QString()); // no such record property
}

// The record shape used for writing: records have no save of their own, and their changes reach
// the disk when the book is closed. A second book then has to read them back from the file.
TEST_F(DesktopContactsTest, RecordsComeBackAfterClose)
{
    auto book = OpenDesktopAddressBook(QString());
    ASSERT_TRUE(book->Active());
    // The default folder does not exist yet. That counts as an empty book that is active, not as a
    // failure.
    EXPECT_EQ(book->Count(), 0);
    IDesktopAddressRecord *record = book->AddRecord();
    record->SetText(QStringLiteral("GivenName"), QStringLiteral("Ann"));
    record->SetText(QStringLiteral("DisplayName"), QStringLiteral("Ann"));
    record->SetLines(QStringLiteral("EmailAddresses"), {"ann@example.org", "ann@work.example"});
    record->SetLines(QStringLiteral("Comment"), {"line 1", "line 2"});
    record->SetLines(QStringLiteral("HomeAddressStreet"), {"Road 1"});
    ASSERT_TRUE(book->Close()) << book->ErrorString().toStdString();
    // In a folder book the one added record becomes one file.
    ASSERT_EQ(DefaultFiles().size(), 1);

    auto again = OpenDesktopAddressBook(QString());
    ASSERT_EQ(again->Count(), 1);
    IDesktopAddressRecord *back = again->Record(0);
    EXPECT_EQ(back->Text(QStringLiteral("GivenName")), QStringLiteral("Ann"));
    EXPECT_EQ(back->Text(QStringLiteral("DisplayName")), QStringLiteral("Ann"));
    EXPECT_EQ(back->Lines(QStringLiteral("EmailAddresses")), (QStringList{"ann@example.org", "ann@work.example"}));
    EXPECT_EQ(back->Lines(QStringLiteral("Comment")), (QStringList{"line 1", "line 2"}));
    // Fewer addresses drop the rest; the first keeps its place.
    back->SetLines(QStringLiteral("EmailAddresses"), {"ann@new.example"});
    // Setting a list replaces the whole of it, so the shorter list must also remove the second
    // address from the card on disk.
    ASSERT_TRUE(again->Close());
    // The book is opened anew to read from disk. As a temporary it lives until the comparison is
    // finished, so the record taken from it can be used within this expression.
    EXPECT_EQ(OpenDesktopAddressBook(QString())->Record(0)->Lines(QStringLiteral("EmailAddresses")),
              QStringList{"ann@new.example"});
    // The item shape sees the same card.
    EXPECT_EQ(OpenDesktopContactStore()->DefaultFolder()->Item(1)->Text(QStringLiteral("HomeAddressStreet")),
              QStringLiteral("Road 1"));
}

// Taking values out of a list (an e-mail address, a web page) removes
// just their properties: the values left keep theirs, types and all.
TEST_F(DesktopContactsTest, ValuesTakenOutOfAListLeaveTheOthersAsTheyAre)
{
    WriteFile(Default(QStringLiteral("ann.vcf")),
              Card("Lee", "EMAIL;TYPE=WORK:ann@work.example\r\nEMAIL;TYPE=HOME:ann@home.example\r\n"
                          "URL:http://a.example\r\nURL;TYPE=HOME:http://home.example\r\n"
                          "URL:http://b.example\r\n"));
    {
        // The book lives in a block of its own, so it is closed and gone before the item shape
        // opens the same card.
        auto book = OpenDesktopAddressBook(QString());
        ASSERT_EQ(book->Count(), 1);
        book->Record(0)->SetLines(QStringLiteral("EmailAddresses"), {"ann@home.example"});
        ASSERT_TRUE(book->Close()) << book->ErrorString().toStdString();
    }
    const auto store = OpenDesktopContactStore();
    IDesktopContactItem *item = store->DefaultFolder()->Item(1);
    // Keeps the middle one of three web pages, so one is removed before it and one after it.
    item->SetLines(QStringLiteral("WebPages"), {"http://home.example"});
    ASSERT_TRUE(item->Save()) << item->ErrorString().toStdString();

    const QByteArray bytes = ReadFile(Default(QStringLiteral("ann.vcf")));
    // The line break before and the carriage return after make this a match of the full line, so
    // the type must still be there and nothing may have been added.
    EXPECT_TRUE(bytes.contains("\nEMAIL;TYPE=HOME:ann@home.example\r")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("\nURL;TYPE=HOME:http://home.example\r")) << bytes.constData();
    EXPECT_FALSE(bytes.contains("work.example")) << bytes.constData();
    EXPECT_FALSE(bytes.contains("a.example")) << bytes.constData();
    EXPECT_FALSE(bytes.contains("b.example")) << bytes.constData();
}

// A book on a single file maps its records to the cards in that file, skipping cards that are not
// persons. Changes stay in memory until Close; dropping the book discards them.
TEST_F(DesktopContactsTest, AnAddressBookFileOpensWithItsRecordsAndWritesOnlyAtClose)
{
    const QString path = dir.filePath(QStringLiteral("book.vcf"));
    // This N has just two of its parts. The missing ones count as empty, so Alpha is the surname
    // and Al the given name.
    const QByteArray first = "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Alpha;Al\r\nTEL;HOME:1\r\nEND:VCARD\r\n";
    const QByteArray group = "BEGIN:VCARD\r\nVERSION:4.0\r\nKIND:group\r\nFN:Team\r\nEND:VCARD\r\n";
    // The group lies between the two persons, so a record's index differs from its card's place in
    // the file: Record(1) is the third card.
    const QByteArray original = first + group + Card("Beta");
    WriteFile(path, original);

    {
        auto book = OpenDesktopAddressBook(path);
        ASSERT_TRUE(book->Active());
        ASSERT_EQ(book->Count(), 2); // the group card is no record
        EXPECT_EQ(book->Record(0)->Text(QStringLiteral("GivenName")), QStringLiteral("Al"));
        EXPECT_EQ(book->Record(1)->Text(QStringLiteral("Surname")), QStringLiteral("Beta"));
        // Records run from 0 to Count() - 1, so 2 and -1 are the nearest indices outside and give
        // null.
        EXPECT_EQ(book->Record(2), nullptr);
        EXPECT_EQ(book->Record(-1), nullptr);
        book->Record(1)->SetText(QStringLiteral("MobileTelephoneNumber"), QStringLiteral("555"));
        book->AddRecord()->SetText(QStringLiteral("Surname"), QStringLiteral("Gamma"));
        // Dropped without Close.
    }
    // Neither the changed number nor the added record may reach the file, which must be the same
    // byte for byte.
    EXPECT_EQ(ReadFile(path), original);

    // The same changes once more, this time ended with Close, so that Close is the only difference
    // between the two outcomes.
    auto book = OpenDesktopAddressBook(path);
    book->Record(1)->SetText(QStringLiteral("MobileTelephoneNumber"), QStringLiteral("555"));
    book->AddRecord()->SetText(QStringLiteral("Surname"), QStringLiteral("Gamma"));
    ASSERT_TRUE(book->Close()) << book->ErrorString().toStdString();
    const QByteArray written = ReadFile(path);
    // The cards before the changed one keep their bytes: the person in the 2.1 form and the group
    // that was not shown as a record.
    EXPECT_TRUE(written.startsWith(first + group));
    auto again = OpenDesktopAddressBook(path);
    ASSERT_EQ(again->Count(), 3);
    EXPECT_EQ(again->Record(1)->Text(QStringLiteral("MobileTelephoneNumber")), QStringLiteral("555"));
    EXPECT_EQ(again->Record(2)->Text(QStringLiteral("Surname")), QStringLiteral("Gamma"));
    // The file is replaced without leaving a second one beside it. The added record also went into
    // the book and not into a file of its own.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"book.vcf"});
}

// Covers a path with no file, a text without cards, an empty file and a directory that has a card
// file's name.
TEST_F(DesktopContactsTest, AnAddressBookThatCannotBeReadOpensInactive)
{
    WriteFile(dir.filePath(QStringLiteral("notes.txt")), "just some text\r\n");
    WriteFile(dir.filePath(QStringLiteral("empty.vcf")), "");
    QDir().mkpath(dir.filePath(QStringLiteral("folder.vcf")));
    for (const char *name : {"missing.vcf", "notes.txt", "empty.vcf", "folder.vcf"}) {
        auto book = OpenDesktopAddressBook(dir.filePath(QLatin1String(name)));
        // The opener returns an object even for these paths. The caller learns of the failure
        // through Active() and ErrorString(), and Close() reports false because there is nothing
        // it could write.
        ASSERT_TRUE(book) << name;
        EXPECT_FALSE(book->Active()) << name;
        EXPECT_EQ(book->Count(), 0);
        EXPECT_FALSE(book->ErrorString().isEmpty());
        EXPECT_FALSE(book->Close());
    }
    // Neither opening nor closing may create the file that was missing.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("missing.vcf"))));
    // The current address book on a root that cannot be made.
    WriteFile(dir.filePath(QStringLiteral("plain")), "x");
    Registry registry;
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("Software\\Zandrel\\Desktop"), true));
    registry.WriteString(QStringLiteral("ContactsFolder"), dir.filePath(QStringLiteral("plain/contacts")));
    // Closes the key before the address book and the store look up the changed root.
    registry.CloseKey();
    EXPECT_FALSE(OpenDesktopAddressBook(QString())->Active());
    EXPECT_EQ(OpenDesktopContactStore()->Version(), 0);
}

// Moving has two cases: a card alone in its file takes the file along, while a card that shares
// its file must be cut out of it and given a file in the target folder.
TEST_F(DesktopContactsTest, MoveTakesTheFileIntoTheOtherFolder)
{
    WriteFile(Default(QStringLiteral("single.vcf")), Card("Single"));
    WriteFile(Default(QStringLiteral("multi.vcf")), Card("M1") + Card("M2"));
    QDir().mkpath(Root() + QStringLiteral("/work"));
    FakeChooser chooser;
    // PickFolder returns the folder that this fake names, so the target is opened the way a user's
    // choice would be.
    chooser.answer = QStringLiteral("work");
    SetDesktopFolderChooser(&chooser);

    const auto store = OpenDesktopContactStore();
    IDesktopContactFolder *folder = store->DefaultFolder();
    IDesktopContactFolder *work = store->PickFolder();
    ASSERT_TRUE(work);
    // The order by file name puts multi.vcf before single.vcf. That fixes the indices used below:
    // item 1 is M1 and item 3 is Single.
    ASSERT_EQ(LastNames(folder), (QStringList{"M1", "M2", "Single"}));
    // Keeps the bytes from before the move, as the file is gone from this place afterwards.
    const QByteArray single = ReadFile(Default(QStringLiteral("single.vcf")));
    // The message after the assertion is evaluated only if the move fails, so the third item is
    // not asked for again once it has left the folder.
    ASSERT_TRUE(folder->Item(3)->Move(*work)) << folder->Item(3)->ErrorString().toStdString();
    EXPECT_EQ(ReadFile(Root() + QStringLiteral("/work/single.vcf")), single);
    EXPECT_FALSE(QFileInfo::exists(Default(QStringLiteral("single.vcf"))));

    // M1 shares its file with M2. Moving the whole file would take M2 along, and copying the card
    // alone would leave M1 in both folders; the checks that follow rule out both.
    ASSERT_TRUE(folder->Item(1)->Move(*work));
    EXPECT_EQ(LastNames(OpenDesktopContactStore()->DefaultFolder()), QStringList{"M2"});
    // Opens the target by its path, independent of the folder object that took part in the move.
    TDesktopContactFolder moved(Root() + QStringLiteral("/work"));
    QStringList names = LastNames(&moved);
    // The file name M1 gets in the target folder is not laid down here, so neither is its order;
    // sorting makes the comparison independent of it.
    names.sort();
    EXPECT_EQ(names, (QStringList{"M1", "Single"}));

    // A new item is saved into the default folder first, then moved.
    auto item = store->CreateItem();
    // An item that was not saved has no file to move, so this must report failure and leave the
    // item usable for the save below.
    EXPECT_FALSE(item->Move(*work));
    item->SetText(QStringLiteral("LastName"), QStringLiteral("Fresh"));
    ASSERT_TRUE(item->Save());
    ASSERT_TRUE(item->Move(*work));
    // The three files are Single's, M1's and the one of the new item.
    EXPECT_EQ(QDir(Root() + QStringLiteral("/work")).entryList(QDir::Files).size(), 3);
    EXPECT_EQ(LastNames(OpenDesktopContactStore()->DefaultFolder()), QStringList{"M2"});
}

// While NoFurtherFileHandles is in scope, files cannot be opened, which makes a write fail. The
// old file must survive in full, the failure must be reported, and the change must stay in the
// item so that the save can be repeated.
TEST_F(DesktopContactsTest, AFailedWriteKeepsTheOldFileAndSaysSo)
{
    WriteFile(Default(QStringLiteral("a.vcf")), Card("Kept") + Card("Other"));
    const QByteArray before = ReadFile(Default(QStringLiteral("a.vcf")));
    const auto store = OpenDesktopContactStore();
    IDesktopContactItem *item = store->DefaultFolder()->Item(1);
    item->SetText(QStringLiteral("FirstName"), QStringLiteral("Changed"));
    {
        // The block is kept as small as possible: reading the file for comparison needs a handle
        // too, so the limit has to be lifted first.
        NoFurtherFileHandles limit;
        ASSERT_TRUE(limit.Active());
        EXPECT_FALSE(item->Save());
    }
    // The error text must outlast the limit, since a caller asks for it after the failed call.
    EXPECT_FALSE(item->ErrorString().isEmpty());
    EXPECT_EQ(ReadFile(Default(QStringLiteral("a.vcf"))), before);
    // No half-written temporary file may remain, not even a hidden one.
    EXPECT_EQ(DefaultFiles(), QStringList{"a.vcf"});
    // Once writing works again the change goes through.
    ASSERT_TRUE(item->Save()) << item->ErrorString().toStdString();
    // The text was not set a second time, so the name found here is the change the item kept
    // through the failed save.
    EXPECT_EQ(OpenDesktopContactStore()->DefaultFolder()->Item(1)->Text(QStringLiteral("FirstName")),
              QStringLiteral("Changed"));

    // The address book's Close reports the same and leaves its file whole.
    const QString bookPath = dir.filePath(QStringLiteral("book.vcf"));
    WriteFile(bookPath, Card("Book"));
    auto book = OpenDesktopAddressBook(bookPath);
    book->Record(0)->SetText(QStringLiteral("GivenName"), QStringLiteral("New"));
    {
        NoFurtherFileHandles limit;
        EXPECT_FALSE(book->Close());
    }
    // As with the item, the reason stays available after the failed call.
    EXPECT_FALSE(book->ErrorString().isEmpty());
    EXPECT_EQ(ReadFile(bookPath), Card("Book"));

    // A default folder that is a plain file cannot take a new item.
    QDir(Default()).removeRecursively();
    // Puts a file at the path of the default folder while the store is already open, so the save
    // has to find out for itself that the folder cannot be used.
    WriteFile(Default(), "in the way");
    auto fresh = store->CreateItem();
    fresh->SetText(QStringLiteral("LastName"), QStringLiteral("Nowhere"));
    EXPECT_FALSE(fresh->Save());
    EXPECT_FALSE(fresh->ErrorString().isEmpty());
    // The obstacle must not be deleted or overwritten to make room for the folder.
    EXPECT_EQ(ReadFile(Default()), QByteArray("in the way"));
}

// The chooser supplies names only, and the store turns them into folders and items. The names are
// checked on the way: one that leads out of the root or names nothing gives no folder, or is left
// out of the selection.
TEST_F(DesktopContactsTest, PickedFolderAndSelectionComeFromTheChooser)
{
    WriteFile(Default(QStringLiteral("a.vcf")), Card("A"));
    WriteFile(Default(QStringLiteral("b.vcf")), Card("B"));
    WriteFile(Root() + QStringLiteral("/work/w.vcf"), Card("W"));
    // A folder with an .ics file is offered and can be picked, but does not hold contacts. The
    // next folder shows the same for one that has just a file named calendar.
    WriteFile(Root() + QStringLiteral("/diary/day.ics"), "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n");
    WriteFile(Root() + QStringLiteral("/tasks/calendar"), "");
    // This card really exists outside the root. A path leading to it is therefore refused for
    // where it leads, not because the file is missing.
    WriteFile(dir.filePath(QStringLiteral("outside/o.vcf")), Card("Outside"));
    const auto store = OpenDesktopContactStore();
    EXPECT_EQ(store->PickFolder(), nullptr); // no chooser
    EXPECT_EQ(store->Selection(), nullptr);

    FakeChooser chooser;
    SetDesktopFolderChooser(&chooser);
    EXPECT_EQ(store->PickFolder(), nullptr); // the user chose none
    // The chooser is offered the folders directly below the root, sorted by name, including those
    // that hold no contacts. The folder outside is not among them.
    EXPECT_EQ(chooser.offered, (QStringList{"default", "diary", "tasks", "work"}));

    const struct
    {
        const char *answer;
        bool found;
        bool contacts;
        QStringList names;
    } picks[] = {
        {"work", true, true, {"W"}},    {"diary", true, false, {}}, {"tasks", true, false, {}},
        {"../outside", false, false, {}}, {"nowhere", false, false, {}},
    };
    for (const auto &pick : picks) {
        chooser.answer = QLatin1String(pick.answer);
        IDesktopContactFolder *folder = store->PickFolder();
        EXPECT_EQ(folder != nullptr, pick.found) << pick.answer;
        // The rows without a folder end here, as there is nothing further to ask them.
        if (!folder)
            continue;
        EXPECT_EQ(folder->HoldsContacts(), pick.contacts) << pick.answer;
        EXPECT_EQ(LastNames(folder), pick.names) << pick.answer;
    }

    EXPECT_EQ(store->Selection(), nullptr); // no address-book window
    // Switches the fake to having an address-book window; before this the selection was null even
    // though a chooser was set.
    chooser.active = true;
    chooser.selectionFolder = QStringLiteral("default");
    // From the default folder, ../../outside/o.vcf leads to the existing card outside the root. It
    // is dropped like the missing file, and the other two keep the order of the selection, b
    // before a, and not the order of the names.
    chooser.selection = {"b.vcf", "../../outside/o.vcf", "a.vcf", "missing.vcf"};
    EXPECT_EQ(LastNames(store->Selection()), (QStringList{"B", "A"}));
    chooser.selection.clear();
    // An empty selection in an open window is a folder with no items, which differs from null, the
    // answer when there is no window.
    ASSERT_TRUE(store->Selection());
    EXPECT_EQ(store->Selection()->Count(), 0);
    chooser.selectionFolder = QStringLiteral("../outside");
    chooser.selection = {"o.vcf"};
    // Here the folder itself lies outside the root, so there is no selection at all, although
    // o.vcf exists in it.
    EXPECT_EQ(store->Selection(), nullptr);
}

// Reading the files back with the code that wrote them would hide a mistake made the same way on
// both sides. The vobject module for Python reads them instead and reports what it found as JSON.
TEST_F(DesktopContactsTest, AnotherReaderReadsEveryWrittenFile)
{
    // An empty result means that no Python with this module was found; the test is then skipped
    // and not failed, as the module is no part of the build.
    const QString python3 = PythonWithModule(QStringLiteral("vobject"));
    if (python3.isEmpty())
        GTEST_SKIP() << "python3-vobject is not installed";

    struct Row
    {
        QString first, last, body;
    };
    // The texts are chosen for folding and escaping. A vCard line should not exceed 75 octets, and
    // 40 emoji of 4 bytes each make 160, so the note must be folded without splitting a character.
    // The third row holds the separators, a backslash and a line break, and the last one 300
    // characters without a space to fold at.
    const Row rows[] = {
        {"Иван", "Константинопольский-Константинов", "Заметка, длинная; очень длинная строка с переносом"},
        {"张伟", "王", QString::fromUtf8("😀").repeated(40)},
        {"Ann", "O'Neil; Jr, Esq", "back\\slash\nnew line"},
        {"Ελένη", "Παπαδοπούλου", QString(300, QLatin1Char('x'))},
    };
    const auto store = OpenDesktopContactStore();
    for (const Row &row : rows) {
        auto item = store->CreateItem();
        item->SetText(QStringLiteral("FirstName"), row.first);
        item->SetText(QStringLiteral("LastName"), row.last);
        item->SetText(QStringLiteral("Body"), row.body);
        item->SetText(QStringLiteral("HomeAddressStreet"), row.first + QStringLiteral(" street 1"));
        item->SetText(QStringLiteral("CompanyMainTelephoneNumber"), QStringLiteral("+1 555 0100"));
        // The last name serves as a category too, so the commas and the semicolon of the third row
        // are tested in a list as well as in a name.
        item->SetCategories({row.last, QStringLiteral("a,b")});
        item->SetPicture(QByteArray::fromHex("ffd8ffe000104a464946ffd9"));
        item->SetBirthday(QDateTime(QDate(1990, 12, 31), QTime(0, 0)));
        ASSERT_TRUE(item->Save()) << item->ErrorString().toStdString();
    }
    // A multi-card address-book file: one record changed, one added, the
    // 2.1 card rewritten as 3.0.
    const QString bookPath = dir.filePath(QStringLiteral("book.vcf"));
    // The surname is given as quoted-printable UTF-8, and =D0=AF is the letter Я. The rewritten
    // card must hold the decoded letter, which is checked at the end.
    WriteFile(bookPath, "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=D0=AF;\r\nEND:VCARD\r\n");
    auto book = OpenDesktopAddressBook(bookPath);
    book->Record(0)->SetText(QStringLiteral("GivenName"), QStringLiteral("Юлия"));
    book->AddRecord()->SetText(QStringLiteral("Surname"), QStringLiteral("Müller"));
    ASSERT_TRUE(book->Close());

    QStringList files;
    for (const QString &name : QDir(Default()).entryList(QDir::Files, QDir::Name))
        files.append(Default(name));
    files.append(bookPath);
    // Prints one JSON object for each card. Opening with newline='' keeps the CRLF line ends as
    // they are in the file, and validate=True makes the reader raise an error for a card that
    // breaks its rules. A missing note or photo becomes an empty text or 0, since the cards of the
    // book have neither.
    const char *script = R"(
import json, sys, vobject
out = []
for path in sys.argv[1:]:
    with open(path, encoding='utf-8', newline='') as f:
        for card in vobject.readComponents(f.read(), validate=True):
            out.append({'fn': card.fn.value, 'given': card.n.value.given, 'family': card.n.value.family,
                        'note': card.note.value if hasattr(card, 'note') else '',
                        'photo': len(card.photo.value) if hasattr(card, 'photo') else 0})
print(json.dumps(out))
)";
    QProcess python;
    // With -c the first entry of sys.argv is "-c" itself, so the file paths begin at index 1,
    // where the script starts reading.
    python.start(python3, QStringList{"-c", QLatin1String(script)} + files);
    // Gives the reader up to 60 seconds. The result is also false if the process could not be
    // started.
    ASSERT_TRUE(python.waitForFinished(60000));
    // An exception in the script ends it with a code other than 0, and the traceback on the error
    // channel becomes the message.
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().constData();
    const QJsonArray cards = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    // One card for each of the four rows and two in the address-book file make six.
    ASSERT_EQ(cards.size(), std::size(rows) + 2);

    QStringList seen;
    for (const QJsonValue &value : cards) {
        const QJsonObject card = value.toObject();
        seen.append(card.value("family").toString());
        // Cards are matched to rows by family name, so the order of the files does not matter. The
        // two cards of the book match no row and pass through this loop unchecked.
        for (const Row &row : rows)
            if (card.value("family").toString() == row.last) {
                EXPECT_EQ(card.value("given").toString(), row.first);
                // The formatted name was not set by the test; it has to be first name, space, last
                // name, with the separators of the third row unescaped again.
                EXPECT_EQ(card.value("fn").toString(), row.first + QLatin1Char(' ') + row.last);
                EXPECT_EQ(card.value("note").toString(), row.body);
                // The picture set above is 12 bytes long, so this is the length after base64
                // decoding and not that of the encoded text.
                EXPECT_EQ(card.value("photo").toInt(), 12);
            }
    }
    // A card whose family name came out wrong would match no row and skip the checks above.
    // Requiring each name to have been seen closes that gap.
    for (const Row &row : rows)
        EXPECT_TRUE(seen.contains(row.last)) << row.last.toStdString();
    EXPECT_TRUE(seen.contains(QStringLiteral("Я")));
    EXPECT_TRUE(seen.contains(QStringLiteral("Müller")));
}

// A 4.0 card another program wrote, its person renamed here: the formatted
// name follows the new name (it was made from the old one), and the
// revision is a timestamp of the basic form, the only one 4.0 allows.
TEST_F(DesktopContactsTest, ARenamedFourCardKeepsItsFormAndItsRules)
{
    // The second card has no N, so the old first and last name can only come from FN. Setting the
    // last name must still keep Sabine and give the same formatted name as in the first row.
    const struct
    {
        const char *name;
        QByteArray card;
    } rows[] = {
        {"with N", "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:urn:uuid:s1\r\nFN:Sabine Lindqvist\r\n"
                   "N:Lindqvist;Sabine;;;\r\nREV:20240101T000000Z\r\nEND:VCARD\r\n"},
        {"FN alone", "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:urn:uuid:s1\r\nFN:Sabine Lindqvist\r\n"
                     "REV:20240101T000000Z\r\nEND:VCARD\r\n"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Clears the whole root, so that the second row does not find the file of the first.
        QDir(Root()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(Default(QString())));
        WriteFile(Default(QStringLiteral("s.vcf")), row.card);
        const auto store = OpenDesktopContactStore();
        IDesktopContactItem *item = store->DefaultFolder()->Item(1);
        ASSERT_NE(item, nullptr);
        item->SetText(QStringLiteral("LastName"), QStringLiteral("Berg"));
        ASSERT_TRUE(item->Save()) << item->ErrorString().toStdString();
        const QByteArray written = ReadFile(Default(QStringLiteral("s.vcf")));
        EXPECT_TRUE(written.contains("\r\nVERSION:4.0\r\n")) << written.constData();
        EXPECT_TRUE(written.contains("\r\nFN:Sabine Berg\r\n")) << written.constData();
        // The old name may remain neither in FN nor in N.
        EXPECT_FALSE(written.contains("Lindqvist")) << written.constData();
        // The text searched for is six characters long, a line break and "REV:", so the value
        // starts at rev + 6 and runs to the next line break. For REV:20240101T000000Z this gives
        // the 16 characters after the colon.
        const qsizetype rev = written.indexOf("\r\nREV:");
        ASSERT_GE(rev, 0) << written.constData();
        const QByteArray stamp = written.mid(rev + 6, written.indexOf("\r\n", rev + 6) - rev - 6);
        // Eight digits, T, six digits and Z. The extended form with dashes and colons, such as
        // 2024-01-01T00:00:00Z, does not match.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{8}T\\d{6}Z$")).match(QString::fromLatin1(stamp)).hasMatch())
            << stamp.constData();
    }
}

// The numbers of a kind after those a shape names, and the e-mail addresses
// after an item's third, are the kind's overflow, in both shapes: read in
// order, and set as a list where one taken out goes (the others keep their
// parameters), a new one comes with the kind's types, and one the card holds
// in another property is not added again.
TEST_F(DesktopContactsTest, TheValuesBeyondAShapesPropertiesAreItsOverflow)
{
    WriteFile(Default(QStringLiteral("ann.vcf")),
              Card("Lee", "TEL;TYPE=CELL:0171 1\r\nTEL;TYPE=HOME:030 1\r\nitem1.TEL;TYPE=CELL:0171 2\r\n"
                          "TEL;TYPE=HOME:030 2\r\nTEL;TYPE=HOME:030 3\r\nTEL;TYPE=CELL:0171 3\r\n"
                          "EMAIL:a@x\r\nEMAIL:b@x\r\nEMAIL:c@x\r\nEMAIL:d@x\r\n"));
    const auto store = OpenDesktopContactStore();
    IDesktopContactItem *item = store->DefaultFolder()->Item(1);
    ASSERT_NE(item, nullptr);
    // An item names one mobile number, so of the three the last two are overflow. It names two
    // home numbers, which leaves only 030 3, and three e-mail addresses, which leaves d@x. The
    // order is that of the card, even though the kinds are mixed there.
    EXPECT_EQ(item->Overflow(QStringLiteral("MobileTelephoneNumber")), QStringList({"0171 2", "0171 3"}));
    EXPECT_EQ(item->Overflow(QStringLiteral("HomeTelephoneNumber")), QStringList({"030 3"}));
    EXPECT_EQ(item->Overflow(QStringLiteral("Email1Address")), QStringList({"d@x"}));
    EXPECT_TRUE(item->Overflow(QStringLiteral("Home2TelephoneNumber")).isEmpty()) << "no kind's first property";
    // A property that is not the first of a kind with several values cannot take a list, and the
    // call says so instead of ignoring it.
    EXPECT_FALSE(item->SetOverflow(QStringLiteral("FirstName"), {"x"}));

    // The list does three things at once: 0171 2 stays, 0171 3 is missing from it and goes, and
    // 0171 4 is new. The number 030 1 is already the card's home number and must not appear a
    // second time as a mobile number.
    ASSERT_TRUE(item->SetOverflow(QStringLiteral("MobileTelephoneNumber"), {"0171 2", "030 1", "0171 4"}));
    ASSERT_TRUE(item->SetOverflow(QStringLiteral("Email1Address"), {"d@x", "e@x"}));
    ASSERT_TRUE(item->Save()) << item->ErrorString().toStdString();
    QByteArray bytes = ReadFile(Default(QStringLiteral("ann.vcf")));
    // The group prefix item1 ties a property to others with the same prefix, so a value that stays
    // must keep it.
    EXPECT_TRUE(bytes.contains("\nitem1.TEL;TYPE=CELL:0171 2\r")) << bytes.constData();
    EXPECT_FALSE(bytes.contains("0171 3")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("\nTEL;TYPE=CELL:0171 4\r")) << bytes.constData();
    EXPECT_EQ(bytes.count("030 1"), 1) << bytes.constData();
    EXPECT_TRUE(bytes.contains("\nEMAIL;TYPE=INTERNET:e@x\r")) << bytes.constData();

    // A record names one home number and no e-mail address one by one.
    auto book = OpenDesktopAddressBook(QString());
    ASSERT_EQ(book->Count(), 1);
    IDesktopAddressRecord *record = book->Record(0);
    // A record names only one home number, so 030 2, which the item read as its second, is
    // overflow here.
    EXPECT_EQ(record->Overflow(QStringLiteral("HomeTelephoneNumber")), QStringList({"030 2", "030 3"}));
    EXPECT_EQ(record->Overflow(QStringLiteral("MobileTelephoneNumber")), QStringList({"0171 2", "0171 4"}));
    // A record's EmailAddresses already holds all addresses, so there is no overflow beside it to
    // set.
    EXPECT_FALSE(record->SetOverflow(QStringLiteral("EmailAddresses"), {"x@x"}));
    // Leaves out 030 2. The number 030 1 is not in the list either, but it is the named home
    // number and not overflow, so it must stay.
    ASSERT_TRUE(record->SetOverflow(QStringLiteral("HomeTelephoneNumber"), {"030 3"}));
    ASSERT_TRUE(book->Close()) << book->ErrorString().toStdString();
    bytes = ReadFile(Default(QStringLiteral("ann.vcf")));
    EXPECT_FALSE(bytes.contains("030 2")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("030 1")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("030 3")) << bytes.constData();
}

// A number a card marks preferred and gives no other type is read by a
// record as its other number, as a number of no type is (a record names no
// primary number), and a change of it keeps the mark on the card; an item
// still reads it as its primary number.
TEST_F(DesktopContactsTest, ANumberMarkedOnlyPreferredIsARecordsOtherNumber)
{
    // The mark in three spellings: as a type, as a bare 2.1 parameter, and in lower case on a
    // property with a group. On writing, the bare one becomes TYPE=PREF, while the lower-case
    // value and the group prefix stay as they were.
    const struct
    {
        const char *Tel;
        const char *AfterChange;
    } cases[] = {
        {"TEL;TYPE=PREF:030 1", "\nTEL;TYPE=PREF:030 9\r"},
        {"TEL;PREF:030 1", "\nTEL;TYPE=PREF:030 9\r"},
        {"item1.TEL;type=pref:030 1", "\nitem1.TEL;TYPE=pref:030 9\r"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Tel);
        const QString file = Default(QStringLiteral("lee.vcf"));
        // Each round overwrites the same file, so the book holds exactly one card each time.
        WriteFile(file, Card("Lee", QByteArray(c.Tel) + "\r\n"));
        {
            const auto store = OpenDesktopContactStore();
            IDesktopContactItem *item = store->DefaultFolder()->Item(1);
            ASSERT_NE(item, nullptr);
            // Read before the record changes the number, to show that both shapes see the same
            // property under different names.
            EXPECT_EQ(item->Text(QStringLiteral("PrimaryTelephoneNumber")), QStringLiteral("030 1"));
        }
        auto book = OpenDesktopAddressBook(QString());
        ASSERT_EQ(book->Count(), 1);
        IDesktopAddressRecord *record = book->Record(0);
        EXPECT_EQ(record->Text(QStringLiteral("OtherTelephoneNumber")), QStringLiteral("030 1"));
        record->SetText(QStringLiteral("OtherTelephoneNumber"), QStringLiteral("030 9"));
        ASSERT_TRUE(book->Close()) << book->ErrorString().toStdString();
        const QByteArray bytes = ReadFile(file);
        EXPECT_TRUE(bytes.contains(c.AfterChange)) << bytes.constData();
        EXPECT_FALSE(bytes.contains("030 1")) << bytes.constData();
        // A single TEL shows that the number was changed in place and not added as a second one
        // beside the preferred one.
        EXPECT_EQ(bytes.count("TEL"), 1) << bytes.constData();
    }
}
