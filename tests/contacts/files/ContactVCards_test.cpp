/*
 * Builds contacts in memory, writes them as card text or card files and checks the exact lines. It
 * also reads card files back into a fresh or already filled phonebook and compares the fields,
 * names and returned count. Contacts are made apart, moved into a book and then saved through the
 * pointer the book gives back. Failing devices and an impossible folder check that a save that
 * fails leaves the earlier file as it was. Field strings such as "2/0 +1 555" give kind, place and
 * value, so they also pin the order of the fields.
 */
#include "contacts/files/ContactVCards.h"

#include "contacts/model/CallerGroups.h"
#include "contacts/model/FieldLabels.h"
#include "contacts/phone/n7650pbk.h"
#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookEntry.h"
#include "platform/AnsiCodec.h"
#include "platform/AtomicFile.h"
#include "support/FailDevice.h"
#include "support/TestFiles.h"

#include "PhonebookTestContacts.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using PhonebookTest::FieldsOf;

// Gives text rather than bytes, so that a test can encode the same card in more than one character
// set. END:VCARD is joined directly to the body, so the body must end with its own line break.
QString Card(const char *body)
{
    return S("BEGIN:VCARD\r\nVERSION:2.1\r\n") + S(body) + S("END:VCARD\r\n");
}

// ---- writing ---------------------------------------------------------------

// Each number with its kind and place, each place's address: nothing is
// left out for want of room.
TEST(ContactVCards, TheCardKeepsEveryTelephoneAndEveryAddress)
{
    TSymbianPhonebook book;
    auto contact = PhonebookTest::MakeContact({1, 0, "Ann", "Lee"});
    AddField(contact.get(), FieldKind::Telephone, S("1"));
    AddField(contact.get(), FieldKind::Email, S("ann@example.com"));
    AddField(contact.get(), FieldKind::Mobile, S("2"), FieldLocation::Business);
    AddField(contact.get(), FieldKind::Fax, S("3"), FieldLocation::Home);
    AddField(contact.get(), FieldKind::Pager, S("4"));
    AddField(contact.get(), FieldKind::Street, S("Work St 2"), FieldLocation::Business);
    AddField(contact.get(), FieldKind::Street, S("Home St 1"), FieldLocation::Home);
    AddField(contact.get(), FieldKind::City, S("Town"), FieldLocation::General);
    // The move leaves contact empty, so its fields are added first; from here on the book owns the
    // entry and held only points to it.
    TSymbianPhonebookEntry *held = book.AddEntry(std::move(contact), true);

    const QStringList lines = GetVCardText(*held).split(S("\r\n"));
    QStringList numbers;
    QStringList addresses;
    for (const QString &line : lines) {
        if (line.startsWith(S("TEL")))
            numbers.append(line);
        else if (line.startsWith(S("ADR")))
            addresses.append(line);
    }
    // Telephones come in the order they were added. A place adds its word at the end, and a field
    // of no place adds none: the business mobile gets VOICE,CELL,WORK, the pager only PAGER.
    EXPECT_EQ(numbers, (QStringList{S("TEL;TYPE=VOICE:1"), S("TEL;TYPE=VOICE,CELL,WORK:2"), S("TEL;TYPE=FAX,HOME:3"),
                                    S("TEL;TYPE=PAGER:4")}));
    // Addresses come by place (general, home, business), though they were added the other way
    // round. The position in the value tells the part: two semicolons before a street, three
    // before a city.
    EXPECT_EQ(addresses, (QStringList{S("ADR:;;;Town;;;"), S("ADR;TYPE=HOME:;;Home St 1;;;;"),
                                      S("ADR;TYPE=WORK:;;Work St 2;;;;")}));
}

TEST(ContactVCards, ACyrillicContactRoundTripsThroughItsCardFile)
{
    QTemporaryDir dir;
    TSymbianPhonebook book;
    auto contact = PhonebookTest::MakeContact({1, 0, "Иван", "Петров", "Сергеевич", "ООО «Ромашка»"});
    AddField(contact.get(), FieldKind::Mobile, S("+7 900 1"));
    AddField(contact.get(), FieldKind::Street, S("ул. Ленина 1"), FieldLocation::Home);
    // The semicolon and the quotes are there to show that such characters neither split nor
    // shorten the value on its way through the file.
    AddField(contact.get(), FieldKind::Note, S("Заметка; \"важно\""));
    TSymbianPhonebookEntry *held = book.AddEntry(std::move(contact), true);
    held->SetJobTitle(S("Директор"));
    // The new temporary directory has no "cards" folder, so the save has to make it.
    const QString path = dir.path() + S("/cards/Иван.vcf");
    QString error;
    ASSERT_TRUE(SaveEntryToVCardFile(*held, path, &error)) << error.toStdString();
    // Version 3.0 is UTF-8 throughout: no property names a character set.
    EXPECT_TRUE(FileBytes(path).contains("VERSION:3.0\r\n"));
    EXPECT_TRUE(FileBytes(path).contains(S("ORG:ООО «Ромашка»").toUtf8()));
    EXPECT_FALSE(FileBytes(path).contains("CHARSET"));

    TSymbianPhonebook back;
    ASSERT_EQ(ImportVCardFile(path, back, 0), 1);
    const TSymbianPhonebookEntry *read = back.GetEntry(0);
    EXPECT_EQ(read->GetFirstName(), S("Иван"));
    EXPECT_EQ(read->GetLastName(), S("Петров"));
    EXPECT_EQ(read->GetMiddleName(), S("Сергеевич"));
    EXPECT_EQ(read->GetCompany(), S("ООО «Ромашка»"));
    EXPECT_EQ(read->GetJobTitle(), S("Директор"));
    // The street was added after the mobile but is expected before it: the string follows the
    // order of the fields after reading, not that of the contact written.
    EXPECT_EQ(FieldsOf(read), "9/0 Иван; 10/0 Петров; 26/0 Сергеевич; 11/0 ООО «Ромашка»; 12/0 Директор; "
                              "16/1 ул. Ленина 1; 2/0 +7 900 1; 7/0 Заметка; \"важно\"");
    EXPECT_TRUE(read->Changed);
    EXPECT_LT(read->ID(), 0);
}

TEST(ContactVCards, ARefusedWriteIsReportedAndKeepsTheOldFile)
{
    TSymbianPhonebook book;
    auto contact = PhonebookTest::MakeContact({1, 0, "Ann", "Lee"});
    AddField(contact.get(), FieldKind::Mobile, S("+49 170 123456"));
    TSymbianPhonebookEntry *held = book.AddEntry(std::move(contact), true);

    FailDevice full(20);
    QString error;
    EXPECT_FALSE(SaveEntryToVCardFile(*held, full, &error));
    EXPECT_TRUE(full.Failed());
    EXPECT_FALSE(error.isEmpty());

    QTemporaryDir dir;
    const QString path = dir.filePath(S("Ann.vcf"));
    const QByteArray old = "BEGIN:VCARD\r\nN:Old;One\r\nEND:VCARD\r\n";
    WriteFile(path, old);
    // The device handed in by the atomic save is wrapped, so the failure strikes while the
    // replacement is being written, before it could take the old file's place.
    const auto write = [held](QIODevice &file, QString *why) {
        FailDevice disk(20, &file);
        return SaveEntryToVCardFile(*held, disk, why);
    };
    EXPECT_EQ(Zandrel::SaveFileAtomically(path, write), Zandrel::SaveResult::NotWritten);
    EXPECT_EQ(FileBytes(path), old);
    // The old card is the only file listed, so the failed save left no partial file beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{S("Ann.vcf")});

    // A folder that cannot be made: a file stands where it should be.
    EXPECT_FALSE(SaveEntryToVCardFile(*held, path + S("/Ann.vcf"), &error));
    EXPECT_EQ(FileBytes(path), old);
    // The same contact and path now succeed, which shows that the refusals above came from the
    // device and the folder, not from the card.
    ASSERT_TRUE(SaveEntryToVCardFile(*held, path, &error)) << error.toStdString();
    EXPECT_TRUE(FileBytes(path).contains("+49 170 123456"));
}

// ---- reading ---------------------------------------------------------------

TEST(ContactVCards, AFileOfCardsAddsEveryCardThatGivesAField)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(S("cards.vcf"));
    // Text between cards, a card in lower case (names of the form are
    // without case), a card of no field, blanks around the frame lines, and
    // a last card that never ends.
    WriteFile(path, "Exported contacts\r\n"
                    "BEGIN:VCARD\r\nN:Lee;Ann\r\nTEL;CELL:+1 555\r\nEND:VCARD\r\n"
                    "-- separator --\n"
                    "begin:vcard\nN:Lower;Case\nend:vcard\n"
                    "BEGIN:VCARD\r\nVERSION:2.1\r\nN:;;;;\r\nNOTE:\r\nEND:VCARD\r\n"
                    "  BEGIN:VCARD \rN:Kim;Bo\rEMAIL:bo@example.com\r  END:VCARD\r"
                    "BEGIN:VCARD\nN:Last;Open\n");

    T7650Phonebook book;
    book.CallerGroupList().NewGroup(7, S("Friends"), true);
    // Five cards begin in the file, but the one with only empty values makes no contact, so four
    // are added.
    EXPECT_EQ(ImportVCardFile(path, book, 7), 4);
    ASSERT_EQ(book.Count(), 4);
    // New contacts get IDs counting down from -1 in file order. N gives the family name first, so
    // "N:Lower;Case" is described as "Case Lower".
    EXPECT_EQ(PhonebookTest::Describe(book.GetEntry(0)).toStdString(), "-1/0 Ann Lee *");
    EXPECT_EQ(PhonebookTest::Describe(book.GetEntry(1)).toStdString(), "-2/0 Case Lower *");
    EXPECT_EQ(PhonebookTest::Describe(book.GetEntry(2)).toStdString(), "-3/0 Bo Kim *");
    EXPECT_EQ(PhonebookTest::Describe(book.GetEntry(3)).toStdString(), "-4/0 Open Last *");
    EXPECT_EQ(FieldsOf(book.GetEntry(2)), "9/0 Bo; 10/0 Kim; 5/0 bo@example.com");
    for (int i = 0; i < book.Count(); ++i)
        EXPECT_EQ(book.GetEntry(i)->Groups.Values(), QList<qint32>{7});

    // The same file again: every card merges into its contact, and none is
    // counted as added.
    TVCardImportResult again;
    EXPECT_EQ(ImportVCardFile(path, book, 0, &again), 0);
    // These names are listed family name first, unlike the descriptions above.
    EXPECT_EQ(again.Merged, (QStringList{S("Lee Ann"), S("Lower Case"), S("Kim Bo"), S("Last Open")}));
    EXPECT_EQ(book.Count(), 4);
    // The merge has not doubled the number: +1 555 still stands once.
    EXPECT_EQ(FieldsOf(book.GetEntry(0)), "9/0 Ann; 10/0 Lee; 2/0 +1 555");

    // A file that does not exist counts as no cards added.
    EXPECT_EQ(ImportVCardFile(dir.filePath(S("none.vcf")), book, 0), 0);
}

TEST(ContactVCards, AFileIsUtf8WhenValidElseWindows1252)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(S("card.vcf"));
    const QString card = Card("N:Müller;Jürgen\r\nORG:Straßenbau € GmbH\r\n");
    // In Windows-1252 "ü" is the single byte FC, which never occurs in valid UTF-8, so the second
    // pass has to take the fallback. Both passes must give the same fields.
    for (const QByteArray &bytes : {card.toUtf8(), Zandrel::AnsiCodec::fromUnicode(card)}) {
        WriteFile(path, bytes);
        // Each pass needs an empty book: in a shared one the second card would merge into the
        // first contact and the import would return 0, not 1.
        TSymbianPhonebook book;
        ASSERT_EQ(ImportVCardFile(path, book, 0), 1);
        EXPECT_EQ(FieldsOf(book.GetEntry(0)), "9/0 Jürgen; 10/0 Müller; 11/0 Straßenbau € GmbH");
    }
}

} // namespace
