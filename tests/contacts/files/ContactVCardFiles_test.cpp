// Card files of other programs read into contacts, and the program's own card
// files read by an independent reader and imported again.
//
// tests/data/contacts/cards holds card files in the shapes other programs
// write them: a UTF-8 file with a byte-order mark (as Windows editors save
// it), a 4.0 card with "tel:" URIs, a 2.1 card with a quoted-printable note
// holding ";", a 3.0 card with more numbers, e-mails, addresses and web
// addresses than any slot model has room for (with a nickname and a
// birthday), a file with no card at all, a phone's export with two cards of
// one name, a web address book's cards that give a formatted name only, and
// a mail program's cards with categories, instant-messaging addresses and
// pictures given as links, a 3.0 card in the shape desktop address books on
// Linux export ("TYPE=" lists in any case, escapes, a note of several
// lines), and an older card in Windows-1252 bytes. Each ".ref" holds what an import makes of its
// file: on a phone model that keeps every kind, and on the Nokia model the
// other tests use, with what that phone cannot keep, the contacts merged
// into one of the same name and what no contact holds.

#include "contacts/files/ContactVCards.h"

#include "contacts/model/CallerGroups.h"
#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookEntry.h"
#include "link/core/DateTimeValue.h"
#include "link/media/Bitmap.h"
#include "link/media/BitmapImage.h"
#include "platform/DesktopVCard.h"
#include "support/Golden.h"
#include "support/PythonModule.h"
#include "support/VobjectCard.h"

#include "PhonebookTestContacts.h"

#include <QBuffer>
#include <QDate>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using PhonebookTest::FieldsOf;

QByteArray ImportDescription(const QByteArray &bytes, int model)
{
    TSymbianPhonebook book;
    book.SetModelNumber(model);
    TVCardImportResult result;
    const int added = ImportVCardBytes(bytes, book, 0, &result);
    QByteArray text = QByteArray("model ") + QByteArray::number(model) + ": " + QByteArray::number(result.Cards)
                      + " cards, " + QByteArray::number(added) + " contacts\n";
    // One field a line; a line break in a value shows as "\n".
    for (int i = 0; i < book.Count(); ++i) {
        const TSymbianPhoneNumberList &fields = book.GetEntry(i)->Fields();
        text += "contact";
        const TSymbianPhonebookEntry *entry = book.GetEntry(i);
        for (int g = 0; g < entry->Groups.Count(); ++g)
            text += (g == 0 ? " in groups " : ",") + QByteArray::number(entry->Groups.Get(g));
        text += '\n';
        for (int f = 0; f < fields.Count(); ++f) {
            const TSymbianPhoneNumber *field = fields.GetField(f);
            text += QStringLiteral("  %1/%2 %3\n")
                        .arg(field->GetKind())
                        .arg(field->GetLocation())
                        .arg(field->GetValueText().replace(QLatin1Char('\n'), S("\\n")))
                        .toUtf8();
        }
    }
    for (const QString &line : result.NotKept)
        text += "  not kept: " + line.toUtf8().replace('\n', "\\n") + '\n';
    for (const QString &name : result.Merged)
        text += "  merged: " + name.toUtf8() + '\n';
    for (const QString &line : result.LeftOut)
        text += "  left out: " + line.toUtf8() + '\n';
    return text;
}

class ContactCardFiles : public GoldenTest
{
};

TEST_P(ContactCardFiles, ImportGivesTheFieldsOfEveryCard)
{
    const QByteArray bytes = ReadTestFile(GetParam().input);
    const QByteArray text = ImportDescription(bytes, 0) + ImportDescription(bytes, NokiaModel);
    EXPECT_TRUE(MatchesGoldenFile(GetParam(), text, GoldenForm::Text));
}

ZANDREL_GOLDEN_ROWS(ContactCardFiles, "contacts/cards", "*.vcf");

TEST(ContactCardFiles, AByteOrderMarkIsNoPartOfTheFirstLine)
{
    // Both readers: the contacts' own import and the desktop folder's.
    const QByteArray bytes = ReadTestFile(TestDataPath(S("contacts/cards/byte-order-mark.vcf")));
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    TSymbianPhonebook book;
    EXPECT_EQ(ImportVCardBytes(bytes, book, 0), 1);
    ASSERT_EQ(Zandrel::ReadVCards(bytes).size(), 1);
    EXPECT_EQ(Zandrel::ReadVCards(bytes).first().Find(S("N"))->value, S("Berg;Åsa;;;"));
    EXPECT_TRUE(Zandrel::LooksLikeVCard(bytes));
}

TEST(ContactCardFiles, AFileWithoutACardSaysSo)
{
    TSymbianPhonebook book;
    TVCardImportResult result;
    EXPECT_EQ(ImportVCardBytes(ReadTestFile(TestDataPath(S("contacts/cards/no-card.vcf"))), book, 0, &result), 0);
    EXPECT_EQ(result.Cards, 0);
}

// A category joins the contact to the caller group of its name, whatever
// its case; a contact that a namesake merges into joins the namesake's
// groups and the group the import is for. Categories no group is named
// after are told once for the whole file, not once a card.
TEST(ContactCardFiles, CategoriesJoinTheCallerGroupsOfTheirNames)
{
    TSymbianCallerGroupList groups;
    groups.NewGroup(5, S("Friends"), true);
    groups.NewGroup(6, S("Family"), true);
    groups.NewGroup(7, S("Imported"), true);
    const QByteArray bytes = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lind;Eva;;;\r\nFN:Eva Lind\r\n"
                             "TEL;TYPE=CELL:+46 70 1\r\nCATEGORIES:friends,Book club\r\nEND:VCARD\r\n"
                             "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Holm;Olle;;;\r\nFN:Olle Holm\r\n"
                             "TEL;TYPE=CELL:+46 70 2\r\nCATEGORIES:VIP,Book club\r\nEND:VCARD\r\n"
                             "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lind;Eva;;;\r\nFN:Eva Lind\r\n"
                             "TEL;TYPE=WORK:+46 8 3\r\nCATEGORIES:Family\r\nEND:VCARD\r\n";
    const struct
    {
        const char *Label;
        int GroupId;
        QList<qint32> Eva;
        QList<qint32> Olle;
    } cases[] = {
        {"no group shown", 0, {5, 6}, {}},
        {"a group shown", 7, {5, 6, 7}, {7}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Label);
        TSymbianPhonebook book;
        book.SetCallerGroups(&groups);
        TVCardImportResult result;
        EXPECT_EQ(ImportVCardBytes(bytes, book, c.GroupId, &result), 2);
        ASSERT_EQ(book.Count(), 2);
        const auto groupsOf = [&book](const char *first) {
            for (int i = 0; i < book.Count(); ++i) {
                if (book.GetEntry(i)->GetFirstName() == QLatin1String(first)) {
                    QList<qint32> ids = book.GetEntry(i)->Groups.Values();
                    std::sort(ids.begin(), ids.end());
                    return ids;
                }
            }
            return QList<qint32>{-1};
        };
        EXPECT_EQ(groupsOf("Eva"), c.Eva);
        EXPECT_EQ(groupsOf("Olle"), c.Olle);
        EXPECT_EQ(result.Merged, QStringList{S("Lind Eva")});
        EXPECT_EQ(result.LeftOut, QStringList{S("Categories that no caller group is named after: Book club, VIP")});
    }
}

// ---- the program's own files
// -------------------------------------------------

TDateTime BirthDay(int year, int month, int day)
{
    return EncodeDateTime(QDate(year, month, day), QTime(0, 0));
}

QByteArray ContactJpeg()
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(QColor(20, 140, 60));
    const TBitmap bitmap = ImageToBitmap(image);
    return SaveBitmapToData(&bitmap, 90);
}

// A contact with every kind of field a card has a property for, several of
// the kinds that the old card had too few slots for, and texts with every
// character the 3.0 form escapes.
TSymbianPhonebookEntry *AddFullContact(TSymbianPhonebook &book)
{
    auto contact = PhonebookTest::MakeContact({1, 0, "Anna, Maria", "O'Neil; Smith", "Jo", "Acme, Inc."});
    TSymbianPhonebookEntry *entry = contact.get();
    entry->SetPrefix(S("Dr."));
    entry->SetSuffix(S("Jr."));
    entry->SetNickname(S("Annie"));
    entry->SetJobTitle(S("Head, Sales"));
    entry->SetDepartment(S("R&D; Labs"));
    entry->SetBirthday(BirthDay(1980, 2, 29));
    AddField(entry, FieldKind::Telephone, S("+1 555 0100"));
    AddField(entry, FieldKind::Mobile, S("+1 555 0101"));
    AddField(entry, FieldKind::Mobile, S("+1 555 0102"), FieldLocation::Business);
    AddField(entry, FieldKind::Telephone, S("+1 555 0103"), FieldLocation::Home);
    AddField(entry, FieldKind::Fax, S("+1 555 0104"), FieldLocation::Business);
    AddField(entry, FieldKind::Pager, S("+1 555 0105"));
    AddField(entry, FieldKind::Dtmf, S("p1234#"));
    AddField(entry, FieldKind::Email, S("anna@example.com"));
    AddField(entry, FieldKind::Email, S("anna@acme.example"), FieldLocation::Business);
    AddField(entry, FieldKind::Email, S("annie@example.net"), FieldLocation::Home);
    AddField(entry, FieldKind::WebAddress, S("https://example.com/a,b;c"));
    AddField(entry, FieldKind::WebAddress, S("https://acme.example/anna"), FieldLocation::Business);
    AddField(entry, FieldKind::WebAddress, S("https://blog.example.net"), FieldLocation::Home);
    AddField(entry, FieldKind::Street, S("1 Elm St, Flat 2"), FieldLocation::General);
    AddField(entry, FieldKind::City, S("Springfield"), FieldLocation::General);
    AddField(entry, FieldKind::Street, S("5 Home Rd"), FieldLocation::Home);
    AddField(entry, FieldKind::PostalCode, S("62701"), FieldLocation::Home);
    AddField(entry, FieldKind::PostOfficeBox, S("PO 9"), FieldLocation::Business);
    AddField(entry, FieldKind::AddressExtension, S("Suite 5"), FieldLocation::Business);
    AddField(entry, FieldKind::Street, S("2 Oak Ave"), FieldLocation::Business);
    AddField(entry, FieldKind::Region, S("IL"), FieldLocation::Business);
    AddField(entry, FieldKind::Country, S("Österreich"), FieldLocation::Business);
    AddField(entry, FieldKind::Note, S("Met at the fair, 2019; likes tea.\nCall after 6 \\ not before."));
    const TBitmap picture = [] {
        TBitmap bitmap;
        LoadBitmapFromData(ContactJpeg(), &bitmap);
        return bitmap;
    }();
    entry->SetPicture(&picture);
    return book.AddEntry(std::move(contact), true);
}

QJsonArray Values(const QJsonObject &card, const char *name)
{
    return VobjectValues(card, name);
}

// The fields but the picture's, in one order whatever the order they came in.
QStringList SortedFields(const TSymbianPhonebookEntry *entry)
{
    QStringList fields = QString::fromStdString(FieldsOf(entry)).split(S("; 23/0")).first().split(S("; "));
    fields.sort();
    return fields;
}

TEST(ContactCardFiles, TheProgramsCardReadsWholeElsewhereAndImportsFieldEqual)
{
    const QString python3 = PythonWithModule(QStringLiteral("vobject"));
    if (python3.isEmpty())
        GTEST_SKIP() << "python3-vobject is not installed";
    TSymbianPhonebook book;
    const TSymbianPhonebookEntry *entry = AddFullContact(book);
    QTemporaryDir dir;
    const QString path = dir.filePath(S("Anna.vcf"));
    QString error;
    ASSERT_TRUE(SaveEntryToVCardFile(*entry, path, &error)) << error.toStdString();

    const QJsonObject card = ReadWithVobject(python3, path, &error);
    ASSERT_FALSE(card.isEmpty()) << error.toStdString();
    const auto json = [](const char *text) { return QJsonDocument::fromJson(QByteArray(text)).array(); };
    EXPECT_EQ(card.value(S("VERSION")).toString(), S("3.0"));
    EXPECT_EQ(Values(card, "N"), json(R"([["O'Neil; Smith", "Anna, Maria", "Jo", "Dr.", "Jr."]])"));
    EXPECT_EQ(Values(card, "ORG"), json(R"([["Acme, Inc.", "R&D; Labs"]])"));
    EXPECT_EQ(Values(card, "TITLE"), json(R"(["Head, Sales"])"));
    EXPECT_EQ(Values(card, "NICKNAME"), json(R"(["Annie"])"));
    EXPECT_EQ(Values(card, "BDAY"), json(R"(["1980-02-29"])"));
    EXPECT_EQ(Values(card, "TEL"), json(R"(["+1 555 0100", "+1 555 0101", "+1 555 0102", "+1 555 0103",
                                            "+1 555 0104", "+1 555 0105"])"));
    EXPECT_EQ(Values(card, "EMAIL"), json(R"(["anna@example.com", "anna@acme.example", "annie@example.net"])"));
    EXPECT_EQ(Values(card, "URL"),
              json(R"(["https://example.com/a,b;c", "https://acme.example/anna", "https://blog.example.net"])"));
    EXPECT_EQ(Values(card, "ADR"), json(R"([["", "", "1 Elm St, Flat 2", "Springfield", "", "", ""],
                                            ["", "", "5 Home Rd", "", "", "62701", ""],
                                            ["PO 9", "Suite 5", "2 Oak Ave", "", "IL", "", "Österreich"]])"));
    EXPECT_EQ(Values(card, "NOTE"), json(R"(["Met at the fair, 2019; likes tea.\nCall after 6 \\ not before."])"));
    EXPECT_EQ(Values(card, "X-DTMF"), json(R"(["p1234#"])"));
    EXPECT_EQ(Values(card, "PHOTO").size(), 1);

    TSymbianPhonebook back;
    ASSERT_EQ(ImportVCardFile(path, back, 0), 1);
    EXPECT_EQ(SortedFields(back.GetEntry(0)), SortedFields(entry));
    const TSymbianPhoneNumber *picture = back.GetEntry(0)->Fields().FindKind(FieldKind::Picture, FieldLocation::Any);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->ValueData(), entry->Fields().FindKind(FieldKind::Picture, FieldLocation::Any)->ValueData());
}

// The marks of the numbers: a telephone that is the default for messages
// stays a telephone (its card says "text", the word vCard has for a number
// that takes them), a mobile keeps its marks as the preferred number.
TEST(ContactCardFiles, ANumbersDefaultMarksComeBackOnTheSameNumber)
{
    const QString python3 = PythonWithModule(QStringLiteral("vobject"));
    if (python3.isEmpty())
        GTEST_SKIP() << "python3-vobject is not installed";
    // A model with the messages' marks.
    TSymbianPhonebook book;
    book.SetModelNumber(NokiaModel);
    auto contact = PhonebookTest::MakeContact({1, 0, "Ola", "Nord", "", ""});
    TSymbianPhonebookEntry *entry = contact.get();
    TSymbianPhoneNumber *home = AddField(entry, FieldKind::Telephone, S("+47 22 00 00 01"), FieldLocation::Home);
    TSymbianPhoneNumber *mobile = AddField(entry, FieldKind::Mobile, S("+47 900 00 001"));
    book.AddEntry(std::move(contact), true);
    home->SetDefaultSMS(true);
    mobile->SetDefaultCall(true);
    mobile->SetDefaultMMS(true);
    ASSERT_TRUE(home->GetDefaultSMS() && mobile->GetDefaultMMS());
    QTemporaryDir dir;
    const QString path = dir.filePath(S("Ola.vcf"));
    QString error;
    ASSERT_TRUE(SaveEntryToVCardFile(*book.GetEntry(0), path, &error)) << error.toStdString();

    const QJsonObject card = ReadWithVobject(python3, path, &error);
    ASSERT_FALSE(card.isEmpty()) << error.toStdString();
    EXPECT_EQ(card.value(S("TEL")).toArray().at(0).toArray().at(1).toArray(),
              QJsonDocument::fromJson(R"(["HOME", "TEXT", "VOICE"])").array());

    TSymbianPhonebook back;
    back.SetModelNumber(NokiaModel);
    ASSERT_EQ(ImportVCardFile(path, back, 0), 1);
    const TSymbianPhoneNumberList &fields = back.GetEntry(0)->Fields();
    const TSymbianPhoneNumber *homeBack = fields.FindKind(FieldKind::Telephone, FieldLocation::Home);
    ASSERT_NE(homeBack, nullptr);
    EXPECT_TRUE(homeBack->GetDefaultSMS());
    EXPECT_FALSE(homeBack->GetDefaultCall());
    EXPECT_EQ(fields.ListKind(FieldKind::Mobile, FieldLocation::Any).size(), 1);
    const TSymbianPhoneNumber *mobileBack = fields.FindKind(FieldKind::Mobile, FieldLocation::General);
    ASSERT_NE(mobileBack, nullptr);
    EXPECT_TRUE(mobileBack->GetDefaultCall());
    EXPECT_TRUE(mobileBack->GetDefaultMMS());
    EXPECT_FALSE(mobileBack->GetDefaultSMS());
}

TEST(ContactCardFiles, AnEarlierCardFileImportsAsBefore)
{
    // Version 1.2 in Windows-1252, as the program wrote its cards before:
    // "\;" escaped, commas bare, the note's further lines indented.
    const QByteArray bytes = "BEGIN:VCARD\r\nVERSION:1.2\r\nN:\xd6"
                             "berg;\xc5sa;;;\r\n"
                             "TEL;PREF;VOICE;MSG;CELL:+46 70 111\r\nORG:\xd6"
                             "berg & Co, AB;\r\n"
                             "NOTE:one\\; two, three\r\n  "
                             "four\r\nURL:http://example.se/?a=1,2\r\nEND:VCARD\r\n";
    TSymbianPhonebook book;
    book.SetModelNumber(NokiaModel);
    ASSERT_EQ(ImportVCardBytes(bytes, book, 0), 1);
    EXPECT_EQ(FieldsOf(book.GetEntry(0)), "9/0 Åsa; 10/0 Öberg; 11/0 Öberg & Co, AB; 2/0 +46 70 111; "
                                          "6/0 http://example.se/?a=1,2; 7/0 one; two, three four");
}

} // namespace
