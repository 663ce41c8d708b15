// The import of card files as other programs write them: 2.1 cards with
// quoted-printable values in their character sets, birthdays and photos,
// numbers by their type words, each property into the fields of its kind,
// folded lines and line ends, cards written by an independent writer, and a
// property folded over very many lines.

#include "contacts/files/ContactVCards.h"

#include "contacts/model/FieldLabels.h"
#include "contacts/phone/n7650pbk.h"
#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookEntry.h"
#include "link/core/DateTimeValue.h"
#include "link/media/Bitmap.h"
#include "link/media/BitmapImage.h"
#include "platform/AnsiCodec.h"

#include "PhonebookTestContacts.h"
#include "support/PythonModule.h"

#include <QDate>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using PhonebookTest::FieldsOf;

QByteArray Card21(const QByteArray &body)
{
    return "BEGIN:VCARD\r\nVERSION:2.1\r\n" + body + "END:VCARD\r\n";
}

// The only contact a card gives.
const TSymbianPhonebookEntry *Imported(TSymbianPhonebook &book, const QByteArray &bytes)
{
    EXPECT_EQ(ImportVCardBytes(bytes, book, 0), 1);
    return book.Count() == 1 ? book.GetEntry(0) : nullptr;
}

QByteArray CardJpeg()
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 10));
    const TBitmap bitmap = ImageToBitmap(image);
    return SaveBitmapToData(&bitmap, 90);
}

TDateTime Day(int year, int month, int day)
{
    return EncodeDateTime(QDate(year, month, day), QTime(0, 0));
}

struct TextCase
{
    const char *what;
    QByteArray body;
    std::string fields;
};

TEST(ContactVCardImport, QuotedPrintableValuesAreDecodedInTheirCharacterSet)
{
    const QList<TextCase> cases = {
        {"UTF-8", "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;Bj=C3=B6rn\r\n", "9/0 Björn; 10/0 Müller"},
        {"a soft line break", "N;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:Sch=C3=B6n=\r\nberger;Ann\r\n",
         "9/0 Ann; 10/0 Schönberger"},
        {"Windows-1252", "N;CHARSET=WINDOWS-1252;QUOTED-PRINTABLE:Gr=FC=DFner;J=F6rg\r\n", "9/0 Jörg; 10/0 Grüßner"},
        {"a note's line breaks",
         "N:Lee;Ann\r\nNOTE;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:Zeile eins=0D=0A=\r\nZeile zwei\r\n",
         "9/0 Ann; 10/0 Lee; 7/0 Zeile eins\nZeile zwei"},
        {"a folded line gains nothing", "N:Lee;Ann\r\nORG;CHARSET=UTF-8:\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\r\n .\r\n",
         "9/0 Ann; 10/0 Lee; 11/0 Привет."},
        {"bad UTF-8 reads as Windows-1252", "N:M\xFCller;J\xF6rg\r\n", "9/0 Jörg; 10/0 Müller"},
    };
    for (const TextCase &c : cases) {
        SCOPED_TRACE(c.what);
        TSymbianPhonebook book;
        const TSymbianPhonebookEntry *entry = Imported(book, Card21(c.body));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(FieldsOf(entry), c.fields);
    }
}

struct BirthdayCase
{
    const char *what;
    QByteArray line;
    TDateTime birthday;  // 0: none
};

TEST(ContactVCardImport, TheBirthdayIsReadWithOrWithoutAYear)
{
    const QList<BirthdayCase> cases = {
        {"3.0", "BDAY:1990-12-31\r\n", Day(1990, 12, 31)},
        {"2.1 and 4.0", "BDAY:19800229\r\n", Day(1980, 2, 29)},
        {"with a time", "BDAY:1975-06-01T00:00:00Z\r\n", Day(1975, 6, 1)},
        {"without a year", "BDAY:--0229\r\n", Day(1604, 2, 29)},
        {"without a year, dashed", "BDAY:--12-24\r\n", Day(1604, 12, 24)},
        {"no date", "BDAY:someday\r\n", 0},
    };
    for (const BirthdayCase &c : cases) {
        SCOPED_TRACE(c.what);
        TSymbianPhonebook book;
        const TSymbianPhonebookEntry *entry = Imported(book, Card21("N:Lee;Ann\r\n" + c.line));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->GetBirthday(), c.birthday);
    }
}

TEST(ContactVCardImport, AnInlinePhotoBecomesThePictureAsItCame)
{
    const QByteArray jpeg = CardJpeg();
    const QByteArray base64 = jpeg.toBase64();
    // 2.1 folds base64 with indented lines and ends it with a blank line.
    QByteArray folded;
    for (qsizetype at = 0; at < base64.size(); at += 60)
        folded += "  " + base64.mid(at, 60) + "\r\n";
    const QList<std::pair<QByteArray, QByteArray>> cases = {
        {"2.1", "PHOTO;ENCODING=BASE64;TYPE=JPEG:\r\n" + folded + "\r\n"},
        {"2.1", "PHOTO;JPEG;BASE64:" + base64 + "\r\n"},
        {"3.0", "PHOTO;ENCODING=b;TYPE=JPEG:" + base64 + "\r\n"},
        {"4.0", "PHOTO:data:image/jpeg;base64," + base64 + "\r\n"},
    };
    for (const auto &[version, line] : cases) {
        SCOPED_TRACE(line.left(24).constData());
        TSymbianPhonebook book;
        const QByteArray card =
            "BEGIN:VCARD\r\nVERSION:" + version + "\r\nN:Lee;Ann\r\n" + line + "TEL:1\r\nEND:VCARD\r\n";
        const TSymbianPhonebookEntry *entry = Imported(book, card);
        ASSERT_NE(entry, nullptr);
        const TSymbianPhoneNumber *picture = entry->Fields().FindKind(FieldKind::Picture, FieldLocation::Any);
        ASSERT_NE(picture, nullptr) << FieldsOf(entry);
        EXPECT_EQ(picture->ValueData(), jpeg);
        ASSERT_NE(entry->GetPicture(), nullptr);
        EXPECT_EQ(entry->GetPicture()->width(), 8);
        // The photo's lines are no other property's.
        EXPECT_EQ(entry->Fields().FindKind(FieldKind::Telephone, FieldLocation::Any)->ValueText(), S("1"));
    }
}

TEST(ContactVCardImport, CardsOfAnotherWriterComeInWhole)
{
    const QString python3 = PythonWithModule(QStringLiteral("vobject"));
    if (python3.isEmpty())
        GTEST_SKIP() << "python3-vobject is not installed";
    QTemporaryDir dir;
    const QString path = dir.filePath(S("other.vcf"));
    const QByteArray jpeg = CardJpeg();
    // Long non-Latin texts, so that the writer folds them inside UTF-8
    // characters' lines; a note of several lines; a birthday; a photo.
    const char *script = R"(
import base64, datetime, sys, vobject
out = open(sys.argv[1], 'w', encoding='utf-8', newline='')
card = vobject.vCard()
card.add('n').value = vobject.vcard.Name(family='Константинопольский-Константинов', given='Иван')
card.add('fn').value = 'Иван Константинопольский-Константинов'
card.add('org').value = ['Общество с ограниченной ответственностью «Пример и партнёры»']
card.add('note').value = 'Первая строка, довольно длинная, чтобы её перенесли\nвторая; строка\\с обратной чертой'
card.add('bday').value = '1990-12-31'
tel = card.add('tel')
tel.value = '+7 495 123-45-67'
tel.type_param = 'CELL'
photo = card.add('photo')
photo.encoding_param = 'b'
photo.type_param = 'JPEG'
photo.value = base64.b64decode(sys.argv[2])
out.write(card.serialize())
)";
    QProcess python;
    python.start(python3, {S("-c"), QString::fromUtf8(script), path, QString::fromLatin1(jpeg.toBase64())});
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().constData();

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_TRUE(bytes.contains("\r\n ")) << "the writer folded no line";

    TSymbianPhonebook book;
    ASSERT_EQ(ImportVCardFile(path, book, 0), 1);
    const TSymbianPhonebookEntry *entry = book.GetEntry(0);
    EXPECT_EQ(entry->GetFirstName(), S("Иван"));
    EXPECT_EQ(entry->GetLastName(), S("Константинопольский-Константинов"));
    EXPECT_EQ(entry->GetCompany(), S("Общество с ограниченной ответственностью «Пример и партнёры»"));
    const TSymbianPhoneNumber *note = entry->Fields().FindKind(FieldKind::Note, FieldLocation::Any);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->ValueText(), S("Первая строка, довольно длинная, чтобы её перенесли\nвторая; строка\\с обратной чертой"));
    EXPECT_EQ(entry->GetBirthday(), Day(1990, 12, 31));
    EXPECT_EQ(entry->Fields().FindKind(FieldKind::Mobile, FieldLocation::Any)->ValueText(), S("+7 495 123-45-67"));
    const TSymbianPhoneNumber *picture = entry->Fields().FindKind(FieldKind::Picture, FieldLocation::Any);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->ValueData(), jpeg);
}

// "call sms mms email" for the marks the field carries.
std::string MarksOf(const TSymbianPhoneNumber *field)
{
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

struct TelCase
{
    const char *what;
    int model;
    QByteArray tel;
    std::string field;
    std::string marks;
};

// A number of a card that says no mark apart: its type words give its kind
// and place, PREF marking a mobile for calls and messages at once. Type
// words are read without case, from a bare list or from TYPE lists, quoted
// or not; a character set names no type.
TEST(ContactVCardImport, TelephoneTypesGiveKindLocationAndMarks)
{
    const QList<TelCase> cases = {
        {"preferred cellular", NokiaModel, "TEL;PREF;CELL:1", "2/0 1", "call sms mms"},
        // This model keeps no general mobile: the field goes to business.
        {"preferred cellular, UIQ", UIQModel, "TEL;PREF;CELL:1", "2/2 1", "call"},
        {"messaging", NokiaModel, "TEL;MSG;WORK:1", "2/2 1", ""},
        {"preferred voice at home", NokiaModel, "TEL;PREF;HOME;VOICE:1", "1/1 1", "call"},
        {"work wins over home", NokiaModel, "TEL;HOME;WORK:1", "1/2 1", ""},
        {"fax wins over cellular", NokiaModel, "TEL;FAX;CELL:1", "3/0 1", ""},
        {"preferred fax", NokiaModel, "TEL;PREF;FAX:1", "3/0 1", ""},
        {"pager", NokiaModel, "TEL;PAGER:1", "4/0 1", ""},
        {"no types", NokiaModel, "TEL:1", "1/0 1", ""},
        {"types in lower case", NokiaModel, "tel;work;voice:123", "1/2 123", ""},
        {"a type list", NokiaModel, "TEL;TYPE=WORK,VOICE:1", "1/2 1", ""},
        {"a type list in lower case", NokiaModel, "tel;type=cell:2", "2/0 2", ""},
        {"quoted type lists", NokiaModel, "TEL;TYPE=HOME;TYPE=\"fax,pref\":3", "3/1 3", ""},
        {"a character set", NokiaModel, "TEL;CELL;CHARSET=UTF-8:1", "2/0 1", ""},
    };
    for (const TelCase &c : cases) {
        SCOPED_TRACE(c.what);
        TSymbianPhonebook book;
        book.SetModelNumber(c.model);
        const TSymbianPhonebookEntry *entry = Imported(book, Card21(c.tel + "\r\n"));
        ASSERT_NE(entry, nullptr);
        ASSERT_EQ(entry->Fields().Count(), 1) << FieldsOf(entry);
        EXPECT_EQ(FieldsOf(entry), c.field);
        EXPECT_EQ(MarksOf(entry->Fields().GetField(0)), c.marks);
    }
}

// Names, addresses (a domestic one is at home; the postal code comes before
// the city), the company, the job title, web addresses and the note, on a
// phone model that keeps every kind; 3.0's escapes and folded lines.
TEST(ContactVCardImport, PropertiesBecomeTheFieldsOfTheirKinds)
{
    const QList<TextCase> cases = {
        {"every name part", "N:Lee;Ann;Mary;Dr.;Jr.\r\n", "9/0 Ann; 10/0 Lee; 26/0 Mary; 28/0 Dr.; 27/0 Jr."},
        {"a name without semicolons", "N:Smith\r\n", "10/0 Smith"},
        {"addresses and their kinds",
         "ADR;DOM:;;Home Rd 1;Town;;;\r\n"
         "ADR;WORK:PO 9;Floor 2;Work St 2;City;Region;12345;Land\r\n"
         "ADR;HOME;postal:;;Main St 5;Village;;123;Country\r\n",
         "16/1 Home Rd 1; 18/1 Town; "
         "14/2 PO 9; 15/2 Floor 2; 16/2 Work St 2; 17/2 12345; 18/2 City; 19/2 Region; 20/2 Land; "
         "16/1 Main St 5; 17/1 123; 18/1 Village; 20/1 Country"},
        {"company, title, web addresses and note",
         "ORG:Acme\r\nTITLE:Boss\r\nURL:http://a.example\r\nURL:http://b.example\r\nNOTE:one\r\n",
         "11/0 Acme; 12/0 Boss; 6/0 http://a.example; 6/0 http://b.example; 7/0 one"},
        // Unfolding takes the line break and one blank or tab, nothing else.
        {"continuation lines", "NOTE:first \r\n  second\r\n\tthird\r\nTEL:1\r\n", "1/0 1; 7/0 first  secondthird"},
        {"escaped semicolons and backslashes", "N:O\\;Neil\\\\;Ann\r\n", "9/0 Ann; 10/0 O;Neil\\"},
        {"escaped commas", "ADR;TYPE=home:;;Main St\\, 5;Town\r\nORG:Acme\\, Inc.\r\n",
         "11/0 Acme, Inc.; 16/1 Main St, 5; 18/1 Town"},
        // A name part may be a list: two given names are one name here.
        {"two given names", "N:Example;Anna,Maria;;;\r\n", "9/0 Anna Maria; 10/0 Example"},
        {"an escaped comma in a name", "N:Lee\\, Jr;Ann;;;\r\n", "9/0 Ann; 10/0 Lee, Jr"},
        // An office suite gives an address by its parts and again as a label:
        // it comes once. A label of no address given by parts stays.
        {"a label that shows an address",
         "ADR;TYPE=WORK:;;Work St 2;City;;12345;Land\r\nLABEL;TYPE=WORK:Work St 2\\n12345 City\\nLand\r\n",
         "16/2 Work St 2; 17/2 12345; 18/2 City; 20/2 Land"},
        {"a label of its own", "ADR;TYPE=WORK:;;Work St 2;City;;;\r\nLABEL;TYPE=HOME:Home Rd 1\r\n",
         "16/2 Work St 2; 18/2 City; 21/1 Home Rd 1"},
    };
    for (const TextCase &c : cases) {
        SCOPED_TRACE(c.what);
        TSymbianPhonebook book;
        const TSymbianPhonebookEntry *entry = Imported(book, "BEGIN:VCARD\r\nVERSION:3.0\r\n" + c.body + "END:VCARD\r\n");
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(FieldsOf(entry), c.fields);
    }
}

TEST(ContactVCardImport, FieldsTakeTheLabelsOfTheTargetsContainer)
{
    TSymbianPhonebook book;
    book.SetModelNumber(NokiaModel);
    TFieldLabelList labels;
    labels.Labels = {{FieldKind::Email, FieldLocation::General, S("Почта")}};
    book.SetFieldLabels(&labels);
    const TSymbianPhonebookEntry *entry =
        Imported(book, Card21("N:Lee;Ann\r\nEMAIL;INTERNET:first@example.com\r\nEMAIL:second@example.com\r\n"));
    ASSERT_NE(entry, nullptr);
    const QList<TSymbianPhoneNumber *> emails = entry->Fields().ListKind(FieldKind::Email, FieldLocation::Any);
    ASSERT_EQ(emails.size(), 2);
    EXPECT_EQ(emails[0]->FieldLabel(), S("Почта"));
    EXPECT_EQ(emails[1]->FieldLabel(), S("Почта"));
    // Without a preferred one, the e-mail of no type is the default.
    EXPECT_EQ(MarksOf(emails[0]), "");
    EXPECT_EQ(MarksOf(emails[1]), "email");
    book.SetFieldLabels(nullptr);
}

// A card without a name part is named by its formatted name, split as a
// name is read; one whose formatted name only repeats the company stays a
// company's card, and a name part given wins over the formatted name.
TEST(ContactVCardImport, ACardWithoutANameIsNamedByItsFormattedName)
{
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
        TSymbianPhonebook book;
        const TSymbianPhonebookEntry *entry = Imported(book, Card21(c.Body));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->GetFirstName(), QString::fromUtf8(c.First));
        EXPECT_EQ(entry->GetLastName(), QString::fromUtf8(c.Last));
    }
}

TEST(ContactVCardImport, LinesEndInCarriageReturnsLineFeedsOrBoth)
{
    for (const char *lineEnd : {"\r\n", "\n", "\r"}) {
        const QByteArray end(lineEnd);
        SCOPED_TRACE(end.toHex().toStdString());
        TSymbianPhonebook book;
        const TSymbianPhonebookEntry *entry = Imported(
            book, "BEGIN:VCARD" + end + "TEL:1" + end + "NOTE:a" + end + " b" + end + "TITLE:T" + end + "END:VCARD" + end);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(FieldsOf(entry), "12/0 T; 1/0 1; 7/0 ab");
    }
}

// How long it takes is VCardImport_bench's to measure: read line by line with
// a removal each, 100,000 continuation lines took seconds; read in one pass
// they take milliseconds.
TEST(ContactVCardImport, APropertyFoldedOverManyLinesIsReadWhole)
{
    constexpr int kLines = 100000;
    QByteArray card = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lee;Ann\r\nNOTE:start";
    for (int i = 0; i < kLines; ++i)
        card += "\r\n x";
    card += "\r\nTEL:1\r\nEND:VCARD\r\n";

    TSymbianPhonebook book;
    ASSERT_EQ(ImportVCardBytes(card, book, 0), 1);
    EXPECT_EQ(FieldsOf(book.GetEntry(0)).substr(0, 25), "9/0 Ann; 10/0 Lee; 1/0 1;");
}

} // namespace

// A group's card (vCard 4.0 KIND:group, or the address book server's own
// form of it) names its members, no person: it makes no contact, and the
// user is told which groups were left out. The members' own cards come in.
TEST(ContactVCardImport, AGroupsCardMakesNoContactAndIsTold)
{
    const QByteArray file = "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:urn:uuid:anna\r\nFN:Anna Berg\r\nN:Berg;Anna;;;\r\n"
                            "TEL;TYPE=cell:+46 70 111\r\nEND:VCARD\r\n"
                            "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:urn:uuid:familie\r\nKIND:group\r\nFN:Familie\r\n"
                            "MEMBER:urn:uuid:anna\r\nEND:VCARD\r\n"
                            "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:club\r\nX-ADDRESSBOOKSERVER-KIND:group\r\n"
                            "FN:Book club\r\nN:Book club;;;;\r\nX-ADDRESSBOOKSERVER-MEMBER:urn:uuid:anna\r\n"
                            "END:VCARD\r\n";
    TSymbianPhonebook book;
    TVCardImportResult result;
    EXPECT_EQ(ImportVCardBytes(file, book, 0, &result), 1);
    ASSERT_EQ(book.Count(), 1);
    EXPECT_EQ(book.GetEntry(0)->GetFirstName(), QStringLiteral("Anna"));
    EXPECT_EQ(result.Cards, 3);
    EXPECT_EQ(result.LeftOut,
              QStringList{QStringLiteral("Cards of groups, which are no contacts and were not imported: Familie, "
                                         "Book club")});
}
