// The vCard reader and writer of the desktop contacts, with the property
// mapping read through: the three versions as other programs write them,
// folding and escapes as written, what the mapping does not know kept
// through a change, and the writer's output pinned by golden files.

#include "platform/DesktopContactMapping.h"
#include "platform/DesktopVCard.h"

#include "support/Golden.h"

#include <QStringDecoder>

#include <gtest/gtest.h>

#include <map>

using namespace Zandrel;

namespace {

// For input that must hold exactly one card. A wrong count fails the test but does not end it, and
// an empty result gives a default card, so the caller's own checks still run without touching a
// missing element.
TVCard ReadOne(const QByteArray &bytes)
{
    const QList<TVCard> cards = ReadVCards(bytes);
    EXPECT_EQ(cards.size(), 1);
    return cards.isEmpty() ? TVCard() : cards.first();
}

// The card's physical lines, without their CR LF.
QList<QByteArray> PhysicalLines(const QByteArray &bytes)
{
    // Splitting at LF leaves an empty piece after the last line end, which is dropped:
    // "a\r\nb\r\n" gives "a\r", "b\r" and "", and in the end "a" and "b".
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray &line : lines) {
        EXPECT_TRUE(line.endsWith('\r')) << "bare LF in " << bytes.constData();
        line.chop(1);
    }
    return lines;
}

// One card as bytes with what the mapping should read from it. Fields left empty are still
// compared, except that texts checks just the properties it lists.
struct ReadCase
{
    const char *name;
    QByteArray bytes;
    // An empty text here claims that the property reads as empty, as for BusinessTelephoneNumber
    // when the card's only work number is a fax.
    std::map<QString, QString> texts; // item property -> text
    // In the order of first appearance, with a repeated name kept once: "Friends,Work\,Home"
    // followed by "Friends,VIP" gives Friends, "Work,Home" and VIP.
    QStringList categories;
    QString birthday; // yyyy-MM-dd, empty for none
    QByteArray picture;
    // False for a card that describes a group of members instead of a person.
    bool contact = true;
};

} // namespace

TEST(DesktopVCard, ReadsTheVersionsOtherProgramsWrite)
{
    // Unfolding takes away the line end and one blank, so "Head of", a line end and two blanks
    // before "the table" keep one blank between the words. A quoted-printable line ending in "="
    // joins the next one with its blank kept, giving "line two = done". Numbers of one kind fill
    // successive properties: plain work numbers 1 and 2 become the first and second business
    // number, while 555, also marked X-COMPANY, goes to the company's main number. Of the two CELL
    // numbers, 7 is read: it comes first and carries PREF.
    const ReadCase rows[] = {
        {"2.1 quoted-printable with charsets and bare types",
         "BEGIN:VCARD\r\nVERSION:2.1\r\n"
         "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=D0=98=D0=B2=D0=B0=D0=BD=D0=BE=D0=B2;=D0=98=D0=B2=D0=B0=D0=BD\r\n"
         "TEL;HOME;VOICE:+4930123\r\n"
         "TEL;CELL:+4917000\r\n"
         "TEL;WORK;FAX:+4930999\r\n"
         "NOTE;ENCODING=QUOTED-PRINTABLE:line one=0D=0Aline=\r\n"
         " two =3D done\r\n"
         "ADR;WORK;CHARSET=ISO-8859-1:;;Stra\xdf" "e 1;K\xf6ln;;50667;DE\r\n"
         "EMAIL;INTERNET:a@example.org\r\n"
         "NICKNAME;CHARSET=WINDOWS-1251:\xc2\xe0\xed\xff\r\n"
         "TITLE;CHARSET=KOI8-R;ENCODING=QUOTED-PRINTABLE:=E4=C9=D2=C5=CB=D4=CF=D2\r\n"
         "PHOTO;ENCODING=BASE64;TYPE=JPEG:\r\n"
         "    /9j/4AAQ\r\n"
         "    SkZJRg==\r\n"
         "\r\n"
         "END:VCARD\r\n",
         {{"LastName", "Иванов"},
          {"FirstName", "Иван"},
          {"HomeTelephoneNumber", "+4930123"},
          {"MobileTelephoneNumber", "+4917000"},
          {"BusinessFaxNumber", "+4930999"},
          {"BusinessTelephoneNumber", ""},
          {"Body", "line one\nline two = done"},
          {"BusinessAddressStreet", "Straße 1"},
          {"BusinessAddressCity", "Köln"},
          {"BusinessAddressPostalCode", "50667"},
          {"BusinessAddressCountry", "DE"},
          {"Email1Address", "a@example.org"},
          {"NickName", "Ваня"},
          {"JobTitle", "Директор"}},
         {},
         {},
         QByteArray::fromBase64("/9j/4AAQSkZJRg==")},
        {"3.0 escaped and folded",
         "BEGIN:VCARD\nVERSION:3.0\n"
         "FN:Dr. John Smith Jr.\n"
         "N:Smith;John;Q;Dr.;Jr.\n"
         "ORG:Acme\\; Inc;Sales\n"
         "TITLE:Head of\n  the table\n"
         "NOTE:first\\nsecond\\\\third\\, fourth\n"
         "TEL;TYPE=WORK,X-COMPANY:555\n"
         "TEL;TYPE=work:1\n"
         "TEL;TYPE=WORK,VOICE:2\n"
         "TEL;TYPE=CELL,PREF:7\n"
         "TEL;TYPE=CELL:8\n"
         "TEL;TYPE=X-RADIO:9\n"
         "TEL;TYPE=PREF:10\n"
         "TEL:11\n"
         "EMAIL;TYPE=INTERNET:a@x.example\n"
         "EMAIL:b@x.example\n"
         "URL:http://x.example/a\n"
         "NICKNAME:Jo\n"
         "CATEGORIES:Friends,Work\\,Home\n"
         "CATEGORIES:Friends,VIP\n"
         "BDAY:1980-01-31\n"
         "END:VCARD\n",
         {{"FirstName", "John"},
          {"LastName", "Smith"},
          {"MiddleName", "Q"},
          {"Title", "Dr."},
          {"Suffix", "Jr."},
          {"CompanyName", "Acme; Inc"},
          {"JobTitle", "Head of the table"},
          {"Body", "first\nsecond\\third, fourth"},
          {"CompanyMainTelephoneNumber", "555"},
          {"BusinessTelephoneNumber", "1"},
          {"Business2TelephoneNumber", "2"},
          {"MobileTelephoneNumber", "7"},
          {"RadioTelephoneNumber", "9"},
          {"PrimaryTelephoneNumber", "10"},
          {"OtherTelephoneNumber", "11"},
          {"Email1Address", "a@x.example"},
          {"Email2Address", "b@x.example"},
          {"Email3Address", ""},
          {"WebPage", "http://x.example/a"},
          {"NickName", "Jo"}},
         {"Friends", "Work,Home", "VIP"},
         "1980-01-31",
         {}},
        {"4.0 type lists and a data: photo",
         "BEGIN:VCARD\r\nVERSION:4.0\r\n"
         "FN:Ann Lee\r\n"
         "N:Lee;Ann;;;\r\n"
         "TEL;TYPE=\"home,voice\";PREF=1:+1555\r\n"
         "TEL;TYPE=work,fax:+1556\r\n"
         "TEL;VALUE=uri;TYPE=cell:tel:+1-555-0199\r\n"
         "ADR;TYPE=home;LABEL=\"1 Road, Town\":;;1 Road;Town;;;\r\n"
         "PHOTO;MEDIATYPE=image/jpeg:data:image/jpeg;base64,/9j/4AAQSkZJRg==\r\n"
         "BDAY:19750704\r\n"
         "END:VCARD\r\n",
         {{"FirstName", "Ann"},
          {"HomeTelephoneNumber", "+1555"},
          {"BusinessFaxNumber", "+1556"},
          {"MobileTelephoneNumber", "+1-555-0199"},
          {"HomeAddressStreet", "1 Road"},
          {"HomeAddressCity", "Town"}},
         {},
         "1975-07-04",
         QByteArray::fromBase64("/9j/4AAQSkZJRg==")},
        {"4.0 group card",
         "BEGIN:VCARD\r\nVERSION:4.0\r\nKIND:group\r\nFN:Team\r\n"
         "MEMBER:urn:uuid:03a0e51f-d1aa-4385-8a53-e29025acd8af\r\nEND:VCARD\r\n",
         {},
         {},
         {},
         {},
         false},
    };
    for (const ReadCase &row : rows) {
        // Names the row in each failure message, since all rows share the same checks.
        SCOPED_TRACE(row.name);
        const TVCard card = ReadOne(row.bytes);
        for (const auto &[property, text] : row.texts)
            EXPECT_EQ(CardText(card, TContactShape::Item, property), text) << property.toStdString();
        EXPECT_EQ(CardCategories(card), row.categories);
        // An invalid date formats as an empty string, so a card without a birthday matches a row
        // that leaves it empty.
        EXPECT_EQ(CardBirthday(card).date().toString(QStringLiteral("yyyy-MM-dd")), row.birthday);
        EXPECT_EQ(CardPicture(card), row.picture);
        EXPECT_EQ(CardIsContact(card), row.contact);
        // The card's own bytes are kept for rewriting it unchanged.
        EXPECT_TRUE(row.bytes.startsWith(card.raw));
    }
}

TEST(DesktopVCard, SeveralCardsAndDamagedInput)
{
    // Two cards are expected, not three: the text before the first BEGIN and the line without a
    // colon are passed over, the card nested under AGENT neither counts nor replaces the outer
    // name A, and the last card is read although its END never comes.
    const QByteArray bytes = "junk before\r\n"
                             "BEGIN:VCARD\r\nVERSION:3.0\r\nN:A;;;;\r\nno colon here\r\n"
                             "AGENT:\r\nBEGIN:VCARD\r\nN:Inner;;;;\r\nEND:VCARD\r\n"
                             "END:VCARD\r\n"
                             "BEGIN:VCARD\r\nVERSION:3.0\r\nN:B;;;;\r\n"; // cut short
    const QList<TVCard> cards = ReadVCards(bytes);
    // Has to stop the test on a wrong count, because the next lines take both elements by index.
    ASSERT_EQ(cards.size(), 2);
    EXPECT_EQ(CardText(cards.at(0), TContactShape::Item, QStringLiteral("LastName")), QStringLiteral("A"));
    EXPECT_EQ(CardText(cards.at(1), TContactShape::Item, QStringLiteral("LastName")), QStringLiteral("B"));
    // A calendar shares its opening letters with a card up to "BEGIN:VCA", so the check must look
    // further than that.
    EXPECT_FALSE(LooksLikeVCard("BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n"));
    EXPECT_TRUE(ReadVCards(QByteArray()).isEmpty());
}

TEST(DesktopVCard, FoldsAt75OctetsWithoutCuttingACharacter)
{
    // Lengths chosen so that the 75th octet falls inside a character of
    // each width, and a note long enough for several continuation lines.
    const QString rows[] = {
        QString(200, QLatin1Char('a')),
        QStringLiteral("b") + QString(120, QChar(0x0416)),          // Ж: 2 octets
        QStringLiteral("cc") + QString(90, QChar(0x5F20)),         // 张: 3 octets
        QStringLiteral("d") + QString::fromUtf8("😀").repeated(60), // 4 octets
        QString::fromUtf8("Ελληνικά, 日本語; and \\ more\nline two ").repeated(8),
    };
    // Worked through for the second row: "NOTE:b" takes 6 octets and 34 two-octet characters bring
    // the line to 74. The next character would fill octets 75 and 76, so the line has to end at
    // 74, one short of the limit.
    for (const QString &text : rows) {
        TVCard card;
        SetCardText(card, TContactShape::Item, QStringLiteral("Body"), text);
        const QByteArray bytes = WriteVCard(card);
        for (const QByteArray &line : PhysicalLines(bytes)) {
            EXPECT_LE(line.size(), 75) << line.constData();
            // A decoder carries state from call to call, so every line gets a fresh one and must
            // be valid UTF-8 by itself. The rest of a cut character would open the next line as a
            // stray byte.
            QStringDecoder utf8(QStringDecoder::Utf8);
            // The conversion to QString is what runs the decoder; without it hasError would be
            // asked before any byte was looked at.
            const QString decoded = utf8.decode(line);
            EXPECT_FALSE(utf8.hasError()) << "a character was cut: " << line.toHex().constData();
        }
        // Unfolding must give back the very same text, so a fold may neither add nor swallow a
        // blank, even where the text has one at the cut.
        const TVCard back = ReadOne(bytes);
        EXPECT_EQ(CardText(back, TContactShape::Item, QStringLiteral("Body")), text);
    }
}

TEST(DesktopVCard, EscapesWhatWouldEndAValueOrAPart)
{
    const struct
    {
        const char *property;
        QString text;
        // The whole line expected in the output. Bare semicolons separate parts while escaped ones
        // belong to the text: N has five parts with the last name first, and in ADR the street is
        // the third of seven.
        QByteArray line;
    } rows[] = {
        {"Body", QStringLiteral("a,b;c\\d\ne"), "NOTE:a\\,b\\;c\\\\d\\ne"},
        {"Body", QStringLiteral("crlf\r\nend"), "NOTE:crlf\\nend"},
        {"LastName", QStringLiteral("O;Brien, Jr"), "N:O\\;Brien\\, Jr;;;;"},
        {"CompanyName", QStringLiteral("Müller & Söhne; GmbH"), "ORG:Müller & Söhne\\; GmbH"},
        {"HomeAddressStreet", QStringLiteral("Main St. 1\nBack door"), "ADR;TYPE=HOME:;;Main St. 1\\nBack door;;;;"},
    };
    for (const auto &row : rows) {
        TVCard card;
        SetCardText(card, TContactShape::Item, QLatin1String(row.property), row.text);
        const QByteArray bytes = WriteVCard(card);
        // The line ends on both sides make this match a complete line, so an extra parameter or
        // trailing text fails. The rows are short enough not to be folded.
        EXPECT_TRUE(bytes.contains("\r\n" + row.line + "\r\n")) << bytes.constData();
        const TVCard back = ReadOne(bytes);
        QString expected = row.text;
        // A CR LF pair in a text is written as a single \n escape, so it comes back as one line
        // feed.
        expected.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        EXPECT_EQ(CardText(back, TContactShape::Item, QLatin1String(row.property)), expected);
    }
}

TEST(DesktopVCard, WhatTheMappingDoesNotKnowSurvivesAChange)
{
    // Holds an unknown property, an unknown parameter, two lines tied together by the prefix item1
    // and a second ORG part, each of which a careless rewrite could drop.
    const QByteArray before = "BEGIN:VCARD\r\nVERSION:3.0\r\n"
                              "UID:abc-1\r\n"
                              "FN:Kim Park\r\n"
                              "N:Park;Kim;;;\r\n"
                              "X-CUSTOM;X-FLAVOUR=mint;LANGUAGE=ko:kept\\, as is\r\n"
                              "TEL;TYPE=HOME;X-SOURCE=phone:111\r\n"
                              "TEL;VALUE=uri;TYPE=pager:tel:999\r\n"
                              "item1.EMAIL;TYPE=INTERNET:kim@example.org\r\n"
                              "item1.X-ABLABEL:private\r\n"
                              "ORG:Acme;Research\r\n"
                              "END:VCARD\r\n";
    TVCard card = ReadOne(before);
    // The number is replaced inside its existing line, so X-SOURCE stays next to the new value.
    SetCardText(card, TContactShape::Item, QStringLiteral("HomeTelephoneNumber"), QStringLiteral("222"));
    // CompanyName is just the first part of ORG; the second, Research, must stay.
    SetCardText(card, TContactShape::Item, QStringLiteral("CompanyName"), QStringLiteral("Beta"));
    // The card has no mobile number yet, so this one needs a new TEL line.
    SetCardText(card, TContactShape::Item, QStringLiteral("MobileTelephoneNumber"), QStringLiteral("333"));
    // The old value was a tel: URI and the new one is plain text, so VALUE=uri has to go while the
    // type stays: "TEL;TYPE=pager:444".
    SetCardText(card, TContactShape::Item, QStringLiteral("PagerNumber"), QStringLiteral("444"));
    // A name outside the mapping is turned down through the return value.
    EXPECT_FALSE(SetCardText(card, TContactShape::Item, QStringLiteral("NoSuchProperty"), QStringLiteral("x")));
    const QByteArray after = WriteVCard(card);
    for (const QByteArray &line : {QByteArray("X-CUSTOM;X-FLAVOUR=mint;LANGUAGE=ko:kept\\, as is"),
                                   QByteArray("TEL;TYPE=HOME;X-SOURCE=phone:222"),
                                   QByteArray("TEL;TYPE=CELL:333"), QByteArray("TEL;TYPE=pager:444"),
                                   QByteArray("item1.EMAIL;TYPE=INTERNET:kim@example.org"),
                                   QByteArray("item1.X-ABLABEL:private"), QByteArray("ORG:Beta;Research"),
                                   QByteArray("UID:abc-1"), QByteArray("FN:Kim Park")})
        EXPECT_TRUE(after.contains("\r\n" + line + "\r\n")) << line.constData() << "\n" << after.constData();
    // The mobile number joins the other numbers rather than the end.
    EXPECT_LT(after.indexOf("TEL;TYPE=CELL"), after.indexOf("item1.EMAIL"));
}

// The name parts are set through the Item shape and the formatted name is read through the Record
// shape; both work on the same card.
TEST(DesktopVCard, TheFormattedNameFollowsTheNameWhileMadeFromIt)
{
    TVCard card;
    SetCardText(card, TContactShape::Item, QStringLiteral("FirstName"), QStringLiteral("Ann"));
    EXPECT_EQ(CardText(card, TContactShape::Record, QStringLiteral("DisplayName")), QStringLiteral("Ann"));
    // DisplayName is still the "Ann" that came from the name, so it moves on to "Ann Lee".
    SetCardText(card, TContactShape::Item, QStringLiteral("LastName"), QStringLiteral("Lee"));
    EXPECT_EQ(CardText(card, TContactShape::Record, QStringLiteral("DisplayName")), QStringLiteral("Ann Lee"));
    // A name the user gave stays.
    SetCardText(card, TContactShape::Record, QStringLiteral("DisplayName"), QStringLiteral("Annie"));
    // "Annie" is not what the name parts give, so a new last name must leave it alone.
    SetCardText(card, TContactShape::Item, QStringLiteral("LastName"), QStringLiteral("Kim"));
    EXPECT_EQ(CardText(card, TContactShape::Record, QStringLiteral("DisplayName")), QStringLiteral("Annie"));
}

// A card written back where it came from keeps its own lines: only the
// property that changed is written afresh, in the card's line ends; a 2.1
// card is written whole as 3.0.
TEST(DesktopVCard, ARewriteKeepsTheLinesOfEveryPropertyLeftAlone)
{
    const struct
    {
        const char *what;
        QByteArray before;
        // The card after its first name is set to Anna. FN changes along with N because "Ana Roux"
        // was made from the name. With no N or FN present, both are added before END; the 2.1 row
        // also gets its missing name parts and a TYPE= before HOME.
        QByteArray after;
    } cases[] = {
        {"3.0, folded its own way, grouped",
         "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Roux;Ana;;;\r\nFN:Ana Roux\r\nitem1.TEL;type=pref:+33 1\r\nitem1.X-ABLabel:_$!<Other>!$_\r\n"
         "NOTE:a note fold\r\n\ted here\r\nEND:VCARD\r\n",
         "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Roux;Anna;;;\r\nFN:Anna Roux\r\nitem1.TEL;type=pref:+33 1\r\nitem1.X-ABLabel:_$!<Other>!$_\r\n"
         "NOTE:a note fold\r\n\ted here\r\nEND:VCARD\r\n"},
        {"4.0 with bare line feeds and VERSION among the properties",
         "BEGIN:VCARD\nN:Roux;Ana;;;\nVERSION:4.0\nFN:Ana Roux\nTEL;VALUE=uri:tel:+33-1\nEND:VCARD\n",
         "BEGIN:VCARD\nN:Roux;Anna;;;\nVERSION:4.0\nFN:Anna Roux\nTEL;VALUE=uri:tel:+33-1\nEND:VCARD\n"},
        {"3.0 without a property",
         "BEGIN:VCARD\r\nVERSION:3.0\r\nEND:VCARD\r\n",
         "BEGIN:VCARD\r\nVERSION:3.0\r\nN:;Anna;;;\r\nFN:Anna\r\nEND:VCARD\r\n"},
        {"2.1",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Roux;Ana\r\nFN:Ana Roux\r\nTEL;HOME:+33 1\r\nEND:VCARD\r\n",
         "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Roux;Anna;;;\r\nFN:Anna Roux\r\nTEL;TYPE=HOME:+33 1\r\nEND:VCARD\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TVCard card = ReadOne(c.before);
        // Runs before the change: an untouched 3.0 or 4.0 card must come back byte for byte,
        // whereas a 2.1 card has no lines to keep and must equal a fresh write.
        EXPECT_EQ(RewriteVCard(card), c.before.startsWith("BEGIN:VCARD\r\nVERSION:2.1") ? WriteVCard(card) : c.before);
        EXPECT_TRUE(SetCardText(card, TContactShape::Item, QStringLiteral("FirstName"), QStringLiteral("Anna")));
        // Compared as std::string so that a mismatch is printed as readable text.
        EXPECT_EQ(RewriteVCard(card).toStdString(), c.after.toStdString());
    }
}

// Adds nothing to its base; the separate type gives these rows a suite of their own.
class DesktopVCardGolden : public GoldenTest
{
};

TEST_P(DesktopVCardGolden, WritesTheCardsItReads)
{
    const QList<TVCard> cards = ReadVCards(ReadTestFile(GetParam().input));
    // Without this stop, a file that yields no cards would go on to be compared as empty output.
    ASSERT_FALSE(cards.isEmpty());
    QByteArray written;
    // The cards go into one buffer in the order they were read, so the reference also pins their
    // order and number.
    for (const TVCard &card : cards)
        written += WriteVCard(card);
    EXPECT_TRUE(MatchesGoldenFile(GetParam(), written, GoldenForm::Text));
}

ZANDREL_GOLDEN_ROWS(DesktopVCardGolden, "platform/vcard", "*.vcf");
