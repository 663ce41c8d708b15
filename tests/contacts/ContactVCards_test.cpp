/*
 * Checks the conversion between phonebook entries and vCards in both directions. The writing tests
 * build a contact, hand it to a book and look at the slots FillVCard fills, the text GetVCardText
 * gives and the file SaveEntryToVCardFile leaves. The reading tests go the other way, from card
 * text through LoadFromVCard or from a file through ImportVCardFile. What was read is mostly
 * compared as one string from FieldsOf, which shows a field as kind/location and value: "2/0 1" is
 * a general mobile with the number 1, location 1 is home and 2 is business.
 */
#include "contacts/ContactVCards.h"

#include "contacts/CallerGroups.h"
#include "contacts/FieldLabels.h"
#include "contacts/Msvcard.h"
#include "contacts/n7650pbk.h"
#include "contacts/Phonebook.h"
#include "contacts/PhonebookEntry.h"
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

// "call sms mms email" for the marks the field carries.
std::string MarksOf(const TSymbianPhoneNumber *field)
{
    // The words come out in the order of these checks, so an expected string has to name them in
    // that order; a field without marks gives an empty string.
    QStringList marks;
    if (field->GetDefaultCall())
        marks << S("call");
    if (field->GetDefaultSMS())
        marks << S("sms");
    if (field->GetDefaultMMS())
        marks << S("mms");
    if (field->GetDefaultEmail())
        marks << S("email");
    return marks.join(QLatin1Char(' ')).toStdString();
}

// The body must end its last property with a line break of its own, as END:VCARD is put directly
// behind it.
QString Card(const char *body)
{
    return S("BEGIN:VCARD\r\nVERSION:2.1\r\n") + S(body) + S("END:VCARD\r\n");
}

// ---- writing ---------------------------------------------------------------

TEST(ContactVCards, TheCardKeepsThreeTelephonesAndTheGeneralAndHomeAddresses)
{
    TSymbianPhonebook book;
    auto contact = PhonebookTest::MakeContact({1, 0, "Ann", "Lee"});
    // Four numbers compete for three slots, which fill in the order the fields were added, so the
    // pager's "4" gets none. The e-mail in between must not use up a telephone slot.
    AddField(contact.get(), FieldKind::Telephone, S("1"));
    AddField(contact.get(), FieldKind::Email, S("ann@example.com"));
    AddField(contact.get(), FieldKind::Mobile, S("2"), FieldLocation::Business);
    AddField(contact.get(), FieldKind::Fax, S("3"), FieldLocation::Home);
    AddField(contact.get(), FieldKind::Pager, S("4"));
    // The business address is added first, so that its absence from the two slots below cannot
    // come from the order of adding.
    AddField(contact.get(), FieldKind::Street, S("Work St 2"), FieldLocation::Business);
    AddField(contact.get(), FieldKind::Street, S("Home St 1"), FieldLocation::Home);
    AddField(contact.get(), FieldKind::City, S("Town"), FieldLocation::General);
    // The contact is moved into the book; from here on the entry is reached through the returned
    // pointer.
    TSymbianPhonebookEntry *held = book.AddEntry(std::move(contact), true);

    TmsVCard card;
    FillVCard(*held, card);
    const TmsTelecomInfo &telecom = card.TelecomInfo;
    EXPECT_EQ(telecom.Phone1.Number, S("1"));
    // A general location adds no bit of its own: the first telephone is voice alone, while the
    // business mobile also carries the work bit.
    EXPECT_EQ(telecom.Phone1.Attributes, msBit(mstVoice));
    EXPECT_EQ(telecom.Phone2.Number, S("2"));
    EXPECT_EQ(telecom.Phone2.Attributes, msBit(mstVoice) | msBit(mstCellular) | msBit(mstWork));
    EXPECT_EQ(telecom.Phone3.Number, S("3"));
    EXPECT_EQ(telecom.Phone3.Attributes, msBit(mstFax) | msBit(mstHome));
    // The card text is no slot model: it keeps every number.
    EXPECT_EQ(GetVCardText(*held).count(S("\r\nTEL;")), 4);

    const TmsDeliveryInfo &delivery = card.DeliveryInfo;
    // No bit at all marks the general address, which takes the first slot although it was added
    // last and holds only a town.
    EXPECT_EQ(delivery.Address1.Attributes, 0u);
    EXPECT_EQ(delivery.Address1.Locality, S("Town"));
    EXPECT_EQ(delivery.Address1.Street, QString());
    EXPECT_EQ(delivery.Address2.Attributes, msBit(msaHome));
    EXPECT_EQ(delivery.Address2.Street, S("Home St 1"));
    // The address left without a slot still stands in the text. The street is the third of the
    // seven parts of ADR, hence the two empty ones before it.
    EXPECT_TRUE(GetVCardText(*held).contains(S("ADR;TYPE=WORK:;;Work St 2;;;;")));

    // Without a general address the business one has room.
    held->Fields().DeleteAddress(FieldLocation::General);
    // The same card object is filled again, so the home address has to replace the general one
    // left in the first slot by the first call.
    FillVCard(*held, card);
    EXPECT_EQ(card.DeliveryInfo.Address1.Attributes, msBit(msaHome));
    EXPECT_EQ(card.DeliveryInfo.Address2.Attributes, msBit(msaWork));
    EXPECT_EQ(card.DeliveryInfo.Address2.Street, S("Work St 2"));
}

TEST(ContactVCards, ACyrillicContactRoundTripsThroughItsCardFile)
{
    QTemporaryDir dir;
    TSymbianPhonebook book;
    auto contact = PhonebookTest::MakeContact({1, 0, "Иван", "Петров", "Сергеевич", "ООО «Ромашка»"});
    AddField(contact.get(), FieldKind::Mobile, S("+7 900 1"));
    AddField(contact.get(), FieldKind::Street, S("ул. Ленина 1"), FieldLocation::Home);
    // A semicolon separates the parts of a vCard value, so this one tests that the note comes back
    // as a single text.
    AddField(contact.get(), FieldKind::Note, S("Заметка; \"важно\""));
    TSymbianPhonebookEntry *held = book.AddEntry(std::move(contact), true);
    held->SetJobTitle(S("Директор"));
    // The "cards" folder does not exist in the fresh temporary directory; saving has to create it,
    // and to cope with a Cyrillic file name.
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
    // The fields follow the reader's order, not the order they were added in: the street was added
    // after the mobile but comes before it here.
    EXPECT_EQ(FieldsOf(read), "9/0 Иван; 10/0 Петров; 26/0 Сергеевич; 11/0 ООО «Ромашка»; 12/0 Директор; "
                              "16/1 ул. Ленина 1; 2/0 +7 900 1; 7/0 Заметка; \"важно\"");
    // An imported contact does not come from the phone: it counts as changed and gets a negative
    // ID.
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
    // Shows that the false result comes from the device refusing data, not from a save that gave
    // up before writing.
    EXPECT_TRUE(full.Failed());
    EXPECT_FALSE(error.isEmpty());

    QTemporaryDir dir;
    const QString path = dir.filePath(S("Ann.vcf"));
    const QByteArray old = "BEGIN:VCARD\r\nN:Old;One\r\nEND:VCARD\r\n";
    WriteFile(path, old);
    // The writer puts the failing device between the card and the file that SaveFileAtomically
    // hands it, so the failure strikes in the middle of the replacement and its false result has
    // to stop the old file from being replaced.
    const auto write = [held](QIODevice &file, QString *why) {
        FailDevice disk(20, &file);
        return SaveEntryToVCardFile(*held, disk, why);
    };
    EXPECT_EQ(Zandrel::SaveFileAtomically(path, write), Zandrel::SaveResult::NotWritten);
    EXPECT_EQ(FileBytes(path), old);
    // No half-written file may be left beside the old one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{S("Ann.vcf")});

    // A folder that cannot be made: a file stands where it should be.
    EXPECT_FALSE(SaveEntryToVCardFile(*held, path + S("/Ann.vcf"), &error));
    EXPECT_EQ(FileBytes(path), old);
    // The earlier failures must not stand in the way of a later save: the same path now takes the
    // new card in place of the old one.
    ASSERT_TRUE(SaveEntryToVCardFile(*held, path, &error)) << error.toStdString();
    EXPECT_TRUE(FileBytes(path).contains("+49 170 123456"));
}

// ---- reading ---------------------------------------------------------------

TEST(ContactVCards, TelephoneAttributesGiveKindLocationAndMarks)
{
    // Each row is one TEL line with the single field and the marks it must give. PREF marks a
    // voice or mobile number for calls but leaves a fax unmarked; only the Nokia mobile also gets
    // the two message marks.
    const struct
    {
        const char *label;
        int model;
        const char *tel;
        const char *field;
        const char *marks;
    } rows[] = {
        {"preferred cellular, Nokia", NokiaModel, "TEL;PREF;CELL:1", "2/0 1", "call sms mms"},
        // This model keeps no general mobile: the field goes to business.
        {"preferred cellular, UIQ", UIQModel, "TEL;PREF;CELL:1", "2/2 1", "call"},
        {"messaging", NokiaModel, "TEL;MSG;WORK:1", "2/2 1", ""},
        {"preferred voice at home", NokiaModel, "TEL;PREF;HOME;VOICE:1", "1/1 1", "call"},
        {"work wins over home", NokiaModel, "TEL;HOME;WORK:1", "1/2 1", ""},
        {"fax wins over cellular", NokiaModel, "TEL;FAX;CELL:1", "3/0 1", ""},
        {"preferred fax", NokiaModel, "TEL;PREF;FAX:1", "3/0 1", ""},
        {"pager", NokiaModel, "TEL;PAGER:1", "4/0 1", ""},
        {"no attributes", NokiaModel, "TEL:1", "1/0 1", ""},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.label);
        TSymbianPhonebook book;
        // The model is set before the card is loaded, because it decides where a field may go: the
        // same TEL line gives 2/0 on one model and 2/2 on the other.
        book.SetModelNumber(row.model);
        TSymbianPhonebookEntry entry;
        entry.SetPhonebook(&book);
        LoadFromVCard(entry, Card((std::string(row.tel) + "\r\n").c_str()));
        // An assertion that ends the test, as the lines below take field 0.
        ASSERT_EQ(entry.Fields().Count(), 1);
        EXPECT_EQ(FieldsOf(&entry), row.field);
        EXPECT_EQ(MarksOf(entry.Fields().GetField(0)), row.marks);
    }
}

TEST(ContactVCards, ACardReplacesTheFieldsWithItsSlots)
{
    TSymbianPhonebook book;
    book.SetModelNumber(NokiaModel);
    TFieldLabelList labels;
    labels.Labels = {{FieldKind::Email, FieldLocation::General, S("Почта")}};
    book.SetFieldLabels(&labels);
    TSymbianPhonebookEntry entry;
    entry.SetPhonebook(&book);
    // This pager has no counterpart in the card and must be gone after loading.
    AddField(&entry, FieldKind::Pager, S("old"));

    LoadFromVCard(entry, Card("N:Lee;Ann;Mary;Dr.;Jr.\r\n"
                              "ADR;DOM:;;Home Rd 1;Town;;;\r\n"
                              "ADR;WORK:PO 9;Floor 2;Work St 2;City;Region;12345;Land\r\n"
                              "EMAIL;INTERNET:first@example.com\r\n"
                              "EMAIL:second@example.com\r\n"
                              "ORG:Acme;Sales\r\n"
                              "TITLE:Boss\r\n"
                              "URL:http://a.example\r\n"
                              "URL:http://b.example\r\n"
                              "NOTE:one\r\n"));
    // Empty parts give no field, and of ORG only the first part is kept, so "Sales" is missing.
    // The address marked DOM, with neither HOME nor WORK, is read as a home address.
    EXPECT_EQ(FieldsOf(&entry), "9/0 Ann; 10/0 Lee; 26/0 Mary; 28/0 Dr.; 27/0 Jr.; 11/0 Acme; 12/0 Boss; "
                                "16/1 Home Rd 1; 18/1 Town; "
                                "14/2 PO 9; 15/2 Floor 2; 16/2 Work St 2; 17/2 12345; 18/2 City; 19/2 Region; "
                                "20/2 Land; "
                                "5/0 first@example.com; 5/0 second@example.com; 6/0 http://a.example; "
                                "6/0 http://b.example; 7/0 one");
    // Only an e-mail of the default type takes the mark.
    const QList<TSymbianPhoneNumber *> emails = entry.Fields().ListKind(FieldKind::Email, FieldLocation::Any);
    ASSERT_EQ(emails.size(), 2);
    EXPECT_EQ(MarksOf(emails[0]), "");
    EXPECT_EQ(MarksOf(emails[1]), "email");
    // The label comes from the book's own list, set above for general e-mails.
    EXPECT_EQ(emails[0]->FieldLabel(), S("Почта"));
    // The list is declared after the book and so destroyed before it; the book must not be left
    // with a pointer to it.
    book.SetFieldLabels(nullptr);
}

// A card without a name part is named by its formatted name, split as a
// name is read; one whose formatted name only repeats the company stays a
// company's card, and a name part given wins over the formatted name.
TEST(ContactVCards, ACardWithoutANameIsNamedByItsFormattedName)
{
    // A comma puts the last name first, as in "Berg, Bo"; without one, "van" goes with the last
    // name. An N line of nothing but separators counts as no name.
    const struct
    {
        const char *Body;
        const char *First;
        const char *Last;
    } cases[] = {
        {"FN:Anna Maria van Dijk\r\nTEL:1\r\n", "Anna Maria", "van Dijk"},
        {"N:;;;;\r\nFN:Berg, Bo\r\nTEL:1\r\n", "Bo", "Berg"},
        {"FN:Cher\r\nTEL:1\r\n", "Cher", ""},
        {"FN:Acme Inc.\r\nORG:Acme Inc.;\r\nTEL:1\r\n", "", ""},
        {"N:Lee;Ann\r\nFN:Someone Else\r\nTEL:1\r\n", "Ann", "Lee"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Body);
        // This entry belongs to no book, so loading has to work without a model or a label list.
        TSymbianPhonebookEntry entry;
        LoadFromVCard(entry, Card(c.Body));
        EXPECT_EQ(entry.GetFirstName(), QString::fromUtf8(c.First));
        EXPECT_EQ(entry.GetLastName(), QString::fromUtf8(c.Last));
    }
}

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
    // Five cards begin in the file, with CRLF, LF and lone CR as line ends; the third gives no
    // field, which leaves four.
    EXPECT_EQ(ImportVCardFile(path, book, 7), 4);
    ASSERT_EQ(book.Count(), 4);
    // IDs count down from -1, and the card without fields uses none up: the last card gets -4.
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
    // The result lists merged contacts by last name first, while the return value counts only new
    // ones.
    EXPECT_EQ(ImportVCardFile(path, book, 0, &again), 0);
    EXPECT_EQ(again.Merged, (QStringList{S("Lee Ann"), S("Lower Case"), S("Kim Bo"), S("Last Open")}));
    EXPECT_EQ(book.Count(), 4);
    // Merging must not add the telephone a second time.
    EXPECT_EQ(FieldsOf(book.GetEntry(0)), "9/0 Ann; 10/0 Lee; 2/0 +1 555");

    // A file that does not exist adds nothing and gives 0.
    EXPECT_EQ(ImportVCardFile(dir.filePath(S("none.vcf")), book, 0), 0);
}

TEST(ContactVCards, AFileIsUtf8WhenValidElseWindows1252)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(S("card.vcf"));
    const QString card = Card("N:Müller;Jürgen\r\nORG:Straßenbau € GmbH\r\n");
    // In Windows-1252 "ü" is the single byte FC, which is not valid UTF-8, so the second pass has
    // to take the fallback. The euro sign tells this code page from Latin-1, which has none.
    for (const QByteArray &bytes : {card.toUtf8(), Zandrel::AnsiCodec::fromUnicode(card)}) {
        WriteFile(path, bytes);
        // Each pass needs a new book: in a shared one the second card would merge into the first
        // contact and the import would return 0.
        TSymbianPhonebook book;
        ASSERT_EQ(ImportVCardFile(path, book, 0), 1);
        EXPECT_EQ(FieldsOf(book.GetEntry(0)), "9/0 Jürgen; 10/0 Müller; 11/0 Straßenbau € GmbH");
    }
}

} // namespace
