// The vCard model: the text and bytes it writes, what it reads back from cards
// of its own and of other programs, and the property parser's limits.
//
// The written forms are pinned by golden files in tests/data/contacts/vcard:
// a "<case>.card" is a short description of a card (one "Slot=value" line per
// filled slot, "\n" a line break and "\\" a backslash in a value), its ".ref"
// the bytes GetBytes makes of it. A "<case>.vcf" is a card file as it comes,
// its ".ref" the description of what the model reads out of it:
// "linux-address-book.vcf" is written by hand in the shape desktop address
// books on Linux export (version 3.0, UTF-8, "TYPE=" lists, escapes),
// "windows-1252.vcf" is an older card in Windows-1252 bytes.

#include "contacts/Msvcard.h"

#include "platform/AnsiCodec.h"
#include "support/Golden.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace {

// A name's position is its bit: TypeNames and TypeSet turn the index into msBit(index), so HOME
// here is bit 4 and WORK bit 5. Reordering the table changes which flag a description means, and
// also the order in which the kinds are listed.
const std::array<const char *, 6> AddressTypes = {"DOM", "INTL", "POSTAL", "PARCEL", "HOME", "WORK"};
// Indexed by bit like AddressTypes, but with numbering of its own: HOME is bit 2 here, not bit 4.
// A number can carry several kinds at once.
const std::array<const char *, 13> PhoneTypes = {"PREF", "WORK", "HOME",  "VOICE", "FAX",  "MSG",  "CELL",
                                                 "PAGER", "BBS", "MODEM", "CAR",   "ISDN", "VIDEO"};
// Here the position is the TmsEmailType value itself, not a bit, because an e-mail address holds
// exactly one type. Describe indexes the table with the enum and CardFrom casts the found position
// back, so the order must follow the enum.
const std::array<const char *, 13> EmailTypes = {"DEFAULT",    "AOL",       "APPLELINK", "ATTMAIL", "CIS",
                                                 "EWORLD",     "INTERNET",  "IBMMAIL",   "MCIMAIL", "POWERSHARE",
                                                 "PRODIGY",    "TLX",       "X400"};

// Every one-line text slot of a card, by the name the descriptions use.
std::vector<std::pair<const char *, QString *>> TextSlots(TmsVCard &card)
{
    // The returned pointers lead into the caller's card: writing through them fills it, and they
    // are valid only as long as that card lives. This is why the parameter is a non-const
    // reference, and why Describe works on a copy.
    TmsNameRec &name = card.Identification.Name;
    TmsAddressRec &a1 = card.DeliveryInfo.Address1;
    TmsAddressRec &a2 = card.DeliveryInfo.Address2;
    TmsTelecomInfo &tel = card.TelecomInfo;
    // Describe prints the slots in this order, so it is part of every expected description and of
    // the references for the .vcf files. CardFrom looks slots up by name and does not depend on
    // it.
    return {
        {"FN", &card.Identification.FormattedName},
        {"N.Family", &name.FamilyName},
        {"N.Given", &name.GivenName},
        {"N.Additional", &name.AdditionalNames},
        {"N.Prefix", &name.Prefix},
        {"N.Suffix", &name.Suffix},
        {"Address1.PO", &a1.POAddress},
        {"Address1.Extended", &a1.ExtendedAddress},
        {"Address1.Street", &a1.Street},
        {"Address1.Locality", &a1.Locality},
        {"Address1.Region", &a1.Region},
        {"Address1.PostalCode", &a1.PostalCode},
        {"Address1.Country", &a1.Country},
        {"Address2.PO", &a2.POAddress},
        {"Address2.Extended", &a2.ExtendedAddress},
        {"Address2.Street", &a2.Street},
        {"Address2.Locality", &a2.Locality},
        {"Address2.Region", &a2.Region},
        {"Address2.PostalCode", &a2.PostalCode},
        {"Address2.Country", &a2.Country},
        {"Phone1.Number", &tel.Phone1.Number},
        {"Phone2.Number", &tel.Phone2.Number},
        {"Phone3.Number", &tel.Phone3.Number},
        {"Email1.Address", &tel.Email1.Address},
        {"Email2.Address", &tel.Email2.Address},
        {"Org.Name", &card.BusinessInfo.Company.Name},
        {"Org.Unit", &card.BusinessInfo.Company.AUnit},
        {"Title", &card.BusinessInfo.Title},
        {"Role", &card.BusinessInfo.Role},
        {"URL1", &card.ExplanatoryInfo.URL1},
        {"URL2", &card.ExplanatoryInfo.URL2},
    };
}

// The attribute slots: the set and the names of its kinds.
template <std::size_t N> struct TypeSlot
{
    const char *name;
    // Points into the card: CardFrom writes the set through it, Describe reads it.
    unsigned *set;
    // The table that gives the bits of this set their names. Its length N is part of the type, so
    // an address set cannot be paired with the telephone names by mistake.
    const std::array<const char *, N> *names;
};

std::vector<TypeSlot<6>> AddressTypeSlots(TmsVCard &card)
{
    return {{"Address1.Types", &card.DeliveryInfo.Address1.Attributes, &AddressTypes},
            {"Address2.Types", &card.DeliveryInfo.Address2.Attributes, &AddressTypes}};
}

std::vector<TypeSlot<13>> PhoneTypeSlots(TmsVCard &card)
{
    TmsTelecomInfo &tel = card.TelecomInfo;
    return {{"Phone1.Types", &tel.Phone1.Attributes, &PhoneTypes},
            {"Phone2.Types", &tel.Phone2.Attributes, &PhoneTypes},
            {"Phone3.Types", &tel.Phone3.Attributes, &PhoneTypes}};
}

// These slots have a type of their own because the field holds one enum value, where addresses and
// telephones hold a set of bits.
std::vector<std::pair<const char *, TmsEmailType *>> EmailTypeSlots(TmsVCard &card)
{
    return {{"Email1.Type", &card.TelecomInfo.Email1.EmailType}, {"Email2.Type", &card.TelecomInfo.Email2.EmailType}};
}

// Puts a value on a single description line by escaping its line breaks and backslashes;
// DescriptionValue undoes it.
QString DescribedValue(QString value)
{
    // Backslashes must be doubled first. Done last, this would also double the ones just put in
    // for the breaks, and a line feed would come out as two backslashes and an n, which reads back
    // as a backslash followed by a plain n.
    value.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    value.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    value.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return value;
}

// Undoes DescribedValue in a single pass from left to right. Separate replacements would misread
// two backslashes followed by an n: the pass takes the pair as one backslash and leaves the n a
// letter.
QString DescriptionValue(const QString &text)
{
    QString value;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is. Before a
        // character other than n or r, the backslash is dropped and the character kept, which also
        // covers the doubled backslash.
        if (text.at(i) == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar next = text.at(++i);
            value += next == QLatin1Char('n') ? QChar(u'\n') : next == QLatin1Char('r') ? QChar(u'\r') : next;
        } else
            value += text.at(i);
    }
    return value;
}

// Lists the kinds of a set in table order, whatever order the card named them in: "ADR;WORK;INTL"
// is described as "INTL WORK". An empty set gives an empty string, which Describe then leaves out.
template <std::size_t N> QString TypeNames(unsigned set, const std::array<const char *, N> &names)
{
    QStringList listed;
    for (std::size_t kind = 0; kind < N; ++kind) {
        if (set & msBit(int(kind)))
            listed.append(QLatin1String(names[kind]));
    }
    return listed.join(QLatin1Char(' '));
}

// The inverse of TypeNames. Names are compared with their case, so descriptions must write them in
// capitals as the tables do; their order and repeated blanks do not matter.
template <std::size_t N> unsigned TypeSet(const QString &text, const std::array<const char *, N> &names)
{
    unsigned set = 0;
    for (const QString &name : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        std::size_t kind = 0;
        while (kind < N && name != QLatin1String(names[kind]))
            ++kind;
        // The search leaves kind at N when no name matched. The check is an EXPECT because ASSERT
        // needs a function that returns void, so execution goes on and the next line must keep the
        // index out of msBit.
        EXPECT_LT(kind, N) << "unknown type " << name.toStdString();
        set |= kind < N ? msBit(int(kind)) : 0;
    }
    return set;
}

// The filled slots of a card, one "Slot=value" line each.
QString Describe(TmsVCard card)
{
    QString text;
    // Empty values are dropped, so a description cannot tell a slot set to an empty text from one
    // never filled.
    const auto add = [&text](const char *slot, const QString &value) {
        if (!value.isEmpty())
            text += QLatin1String(slot) + QLatin1Char('=') + DescribedValue(value) + QLatin1Char('\n');
    };
    // The order is fixed: all one-line texts, then address kinds, telephone kinds, e-mail types
    // and the note. Expected strings in the tests therefore list Phone3.Number before
    // Phone1.Types, and a note last, even where the card has them the other way round.
    for (const auto &[slot, value] : TextSlots(card))
        add(slot, *value);
    for (const auto &slot : AddressTypeSlots(card))
        add(slot.name, TypeNames(*slot.set, *slot.names));
    for (const auto &slot : PhoneTypeSlots(card))
        add(slot.name, TypeNames(*slot.set, *slot.names));
    // The default type counts as unset and gives no line, so an address whose type was not
    // recognised looks the same as one without a type.
    for (const auto &[slot, type] : EmailTypeSlots(card))
        add(slot, *type == mseDefault ? QString() : QLatin1String(EmailTypes[*type]));
    // Note lines bypass the filter for empty values: an empty line within a note still shows as
    // "Note=", so the number of lines is compared too.
    for (const QString &line : card.ExplanatoryInfo.Comment)
        text += QLatin1String("Note=") + DescribedValue(line) + QLatin1Char('\n');
    return text;
}

// The card a description names; "Note=" lines are the note's lines in order.
TmsVCard CardFrom(const QString &description)
{
    TmsVCard card;
    for (const QString &line : description.split(QLatin1Char('\n'))) {
        // Blank lines and lines starting with "#" are free for spacing and remarks in the .card
        // files.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Only the first "=" separates, so a value such as a URL with a query keeps its own.
        // Blanks around the value are not trimmed and become part of it.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        const QString slot = line.left(equals);
        const QString value = DescriptionValue(line.mid(equals + 1));
        // Tracks whether some slot took the line. Without it a misspelt slot name in a .card file
        // would be dropped silently, and the golden file would pin a card with less in it than its
        // description says.
        bool known = slot == QLatin1String("Note");
        if (known)
            card.ExplanatoryInfo.Comment.append(value);
        for (const auto &[name, text] : TextSlots(card)) {
            if (slot == QLatin1String(name)) {
                *text = value;
                known = true;
            }
        }
        for (const auto &types : AddressTypeSlots(card)) {
            if (slot == QLatin1String(types.name)) {
                *types.set = TypeSet(value, *types.names);
                known = true;
            }
        }
        for (const auto &types : PhoneTypeSlots(card)) {
            if (slot == QLatin1String(types.name)) {
                *types.set = TypeSet(value, *types.names);
                known = true;
            }
        }
        for (const auto &[name, type] : EmailTypeSlots(card)) {
            if (slot == QLatin1String(name)) {
                const auto found = std::find(EmailTypes.begin(), EmailTypes.end(), value);
                // An unknown type fails the test here; the next line then falls back to value 0 so
                // that the end iterator's position is never cast to the enum.
                EXPECT_NE(found, EmailTypes.end()) << "unknown e-mail type " << value.toStdString();
                *type = TmsEmailType(found == EmailTypes.end() ? 0 : found - EmailTypes.begin());
                known = true;
            }
        }
        EXPECT_TRUE(known) << "unknown slot " << slot.toStdString();
    }
    return card;
}

// Card text from its lines, each ended by CR LF.
QString CardText(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QLatin1String("\r\n");
    return text;
}

// Reads a text into a fresh card and describes it, so the result holds nothing but what this text
// supplied.
QString ReadBack(const QString &text)
{
    TmsVCard card;
    card.SetText(text);
    return Describe(card);
}

QStringList TextLines(const QString &text)
{
    QStringList lines = text.split(QLatin1String("\r\n"));
    // Splitting a text that ends with the separator leaves an empty last piece. That piece is
    // checked and then removed, so the callers see only real lines. A single CR or LF does not
    // split, so a stray one would show up inside a line.
    EXPECT_EQ(lines.last(), QString()) << "the text ends with CR LF";
    lines.removeLast();
    return lines;
}

// ---- Written forms ---------------------------------------------------------------

class VCardWrittenGolden : public GoldenTest
{
};

// Checks both directions for each description: the bytes against the reference, then the card read
// from those bytes against the original. The second comparison goes through Describe, so a slot
// that was lost or moved shows up by name.
TEST_P(VCardWrittenGolden, BytesAreAsReferencedAndReadBackToTheSameBytes)
{
    const TmsVCard card = CardFrom(QString::fromUtf8(ReadTestFile(GetParam().input)));
    const QByteArray bytes = card.GetBytes();
    EXPECT_TRUE(MatchesGoldenFile(GetParam(), bytes, GoldenForm::Text));

    // Read back, the card is the same but for what the form cannot hold: a
    // line break in a one-line value is a blank, and the note's lines arrive
    // joined by blanks, broken again only where a line held a break.
    TmsVCard copy;
    copy.SetText(VCardTextFromBytes(bytes));
    TmsVCard expected = card;
    // CR LF must stand first among the alternatives: otherwise its two characters would match one
    // by one and become two blanks, or an extra empty note line.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    for (const auto &[slot, text] : TextSlots(expected))
        text->replace(lineBreak, QStringLiteral(" "));
    QStringList &note = expected.ExplanatoryInfo.Comment;
    // The lines "first" and "second<CR LF>third" are joined to "first second<CR LF>third" and
    // split into "first second" and "third". An empty note must skip this: joining and splitting
    // an empty list gives one empty line, which Describe would print as "Note=".
    if (!note.isEmpty())
        note = note.join(QLatin1Char(' ')).split(lineBreak);
    EXPECT_EQ(Describe(copy), Describe(expected));
}

ZANDREL_GOLDEN_ROWS(VCardWrittenGolden, "contacts/vcard", "*.card");

// Empty slots write no property at all, not even an N or FN line with nothing in it.
TEST(VCardTest, ACardWithoutSlotsIsItsThreeFrameLines)
{
    EXPECT_EQ(TmsVCard().GetText(), QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nEND:VCARD\r\n"));
    EXPECT_EQ(TmsVCard().GetBytes(), QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nEND:VCARD\r\n"));
}

TEST(VCardTest, EverySlotKeepsSemicolonsAndBackslashesThroughItsText)
{
    TmsVCard card;
    // The slot's own name starts its value, so two slots exchanged on the way out or back would be
    // noticed, not just lost characters.
    for (const auto &[slot, text] : TextSlots(card))
        *text = QLatin1String(slot) + QStringLiteral(";O\\;Neil\\Smith;");
    // In the value, a backslash followed by a semicolon becomes three backslashes and a semicolon:
    // the backslash is doubled and the semicolon gets one of its own. The bare semicolon before
    // N.Given is the separator between the two parts of the name.
    EXPECT_TRUE(card.GetText().contains(QLatin1String("N:N.Family\\;O\\\\\\;Neil\\\\Smith\\;;N.Given")));
    EXPECT_EQ(ReadBack(card.GetText()), Describe(card));
}

TEST(VCardTest, NoteLinesKeepSemicolonsAndBackslashes)
{
    TmsVCard card;
    card.ExplanatoryInfo.Comment = {QStringLiteral("a;b\\c")};
    // Index 2 is the first line after BEGIN and VERSION. The semicolon has to be escaped here
    // because an unescaped one starts a new note line when read.
    EXPECT_EQ(TextLines(card.GetText()).at(2), QStringLiteral("NOTE:a\\;b\\\\c"));
    EXPECT_EQ(ReadBack(card.GetText()), QStringLiteral("Note=a;b\\\\c\n"));
}

TEST(VCardTest, ALineBreakInAOneLineValueIsWrittenAsOneBlank)
{
    for (const char *lineBreak : {"\r\n", "\n", "\r"}) {
        // The break characters would not be readable in a failure message, so the trace shows
        // their hex codes.
        SCOPED_TRACE(QByteArray(lineBreak).toHex().toStdString());
        TmsVCard card;
        card.DeliveryInfo.Address1.Street = QStringLiteral("Main St") + QLatin1String(lineBreak) + QStringLiteral("5");
        card.Identification.Name.GivenName = QStringLiteral("Ann") + QLatin1String(lineBreak) + QStringLiteral("Lee");
        const QStringList lines = TextLines(card.GetText());
        // Empty parts keep their separators, since a part is known only by its position: the given
        // name is the second of five in N, the street the third of seven in ADR.
        EXPECT_EQ(lines, (QStringList{QStringLiteral("BEGIN:VCARD"), QStringLiteral("VERSION:3.0"),
                                      QStringLiteral("N:;Ann Lee;;;"), QStringLiteral("ADR:;;Main St 5;;;;"),
                                      QStringLiteral("END:VCARD")}));
        EXPECT_EQ(ReadBack(card.GetText()), QStringLiteral("N.Given=Ann Lee\nAddress1.Street=Main St 5\n"));
    }
}

TEST(VCardTest, TheNotesLinesAreContinuationLinesAndABreakInsideOneIsKept)
{
    TmsVCard card;
    card.ExplanatoryInfo.Comment = {QStringLiteral("first"), QStringLiteral("second\r\nthird")};
    const QStringList lines = TextLines(card.GetText());
    // The continuation line starts with two blanks. Reading removes one as the mark of a
    // continuation, and the other remains as the blank between "first" and "second". The break
    // inside the second line is written as an escape, as a real one would end the property.
    EXPECT_EQ(lines.mid(2, 3), (QStringList{QStringLiteral("NOTE:first"), QStringLiteral("  second\\nthird"),
                                            QStringLiteral("END:VCARD")}));
    // Writing must leave the card as it was; the folding and escaping happen on the text only.
    EXPECT_EQ(card.ExplanatoryInfo.Comment.size(), 2);
    // The comment lines join with a blank, as they always did; the break
    // inside the second comes back as a break.
    EXPECT_EQ(ReadBack(card.GetText()), QStringLiteral("Note=first second\nNote=third\n"));
}

// Version 3.0 is UTF-8 throughout: no line names a character set, and the
// bytes are the text as UTF-8 that reads back to the same card.
TEST(VCardTest, NonLatinNamesTravelAsUtf8)
{
    TmsVCard card;
    card.Identification.Name.FamilyName = QStringLiteral("Петров");
    card.Identification.Name.GivenName = QStringLiteral("Иван");
    card.Identification.FormattedName = QStringLiteral("Ελένη Παπαδοπούλου");
    card.TelecomInfo.Phone1.Number = QStringLiteral("+30 210 1234567");
    card.BusinessInfo.Company.Name = QStringLiteral("Café Zoë");
    card.ExplanatoryInfo.Comment = {QStringLiteral("plain"), QStringLiteral("Καλημέρα")};

    const QString text = card.GetText();
    EXPECT_EQ(TextLines(text),
              (QStringList{QStringLiteral("BEGIN:VCARD"), QStringLiteral("VERSION:3.0"),
                           QStringLiteral("FN:Ελένη Παπαδοπούλου"), QStringLiteral("N:Петров;Иван;;;"),
                           QStringLiteral("TEL:+30 210 1234567"), QStringLiteral("ORG:Café Zoë;"),
                           QStringLiteral("NOTE:plain"), QStringLiteral("  Καλημέρα"), QStringLiteral("END:VCARD")}));
    const QByteArray bytes = card.GetBytes();
    EXPECT_EQ(bytes, text.toUtf8());

    TmsVCard copy;
    copy.SetText(VCardTextFromBytes(bytes));
    // The two note lines come back as one, so the expected card is changed to that form before the
    // comparison; the other slots must match as they were set.
    card.ExplanatoryInfo.Comment = {QStringLiteral("plain Καλημέρα")};
    EXPECT_EQ(Describe(copy), Describe(card));
}

// A Latin-only card is UTF-8 too: other readers take a 3.0 card without a
// character set as UTF-8, and Windows-1252 bytes would be no text to them.
TEST(VCardTest, ALatinCardIsWrittenAsUtf8WithoutMarks)
{
    TmsVCard card;
    card.Identification.Name.FamilyName = QStringLiteral("Straße");
    card.BusinessInfo.Title = QStringLiteral("Gérant €");
    // The literal is split after \x9f because a hex escape takes every hex digit that follows, and
    // the "e" of the name would be taken as one. Adjacent literals are joined only after the
    // escapes are read.
    EXPECT_EQ(card.GetBytes(), QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Stra\xc3\x9f"
                                          "e;;;;\r\nTITLE:G\xc3\xa9rant \xe2\x82\xac\r\nEND:VCARD\r\n"));
    EXPECT_FALSE(card.GetText().contains(QLatin1String("CHARSET")));
}

// A comma is escaped as 3.0 says, so that readers which split a value at
// commas keep it whole; the model reads it back.
TEST(VCardTest, CommasAreEscaped)
{
    TmsVCard card;
    card.BusinessInfo.Company.Name = QStringLiteral("Acme, Inc.");
    card.ExplanatoryInfo.URL1 = QStringLiteral("http://a.example/?x=1,2");
    // The semicolon at the end is the separator before the empty unit; only the comma inside the
    // name is escaped.
    EXPECT_TRUE(card.GetText().contains(QLatin1String("ORG:Acme\\, Inc.;\r\n")));
    EXPECT_TRUE(card.GetText().contains(QLatin1String("URL:http://a.example/?x=1\\,2\r\n")));
    TmsVCard copy;
    copy.SetText(card.GetText());
    EXPECT_EQ(Describe(copy), Describe(card));
}

// ---- Reading -------------------------------------------------------------------------

TEST(VCardTest, ReadsEachPropertyIntoItsSlot)
{
    // Each row is read as a whole card between its frame lines. The frame says version 1.2, yet
    // the rows with TYPE= lists and escaped commas and breaks are read too, so these forms do not
    // depend on a version 3.0 line.
    const struct
    {
        const char *what;
        // Some rows turn on what is left out: a fourth telephone and a third address or URL find
        // no slot, and "  \tTEL:9" starts with a blank, so it is no property of its own and the
        // number 8 is the first. For "EMAIL;INTERNET;AOL" the type is INTERNET, which stands later
        // in EmailTypes though earlier on the line.
        QStringList lines;
        // In the form of Describe, so in its slot order and with backslashes doubled: the one
        // backslash left in "O;Neil\" appears here as two.
        QString read;
    } cases[] = {
        {"types", {"TEL;WORK;VOICE:123"}, "Phone1.Number=123\nPhone1.Types=WORK VOICE\n"},
        {"types in lower case", {"tel;work;voice:123"}, "Phone1.Number=123\nPhone1.Types=WORK VOICE\n"},
        {"four telephones",
         {"TEL;CELL:1", "TEL:2", "TEL;FAX:3", "TEL:4"},
         "Phone1.Number=1\nPhone2.Number=2\nPhone3.Number=3\nPhone1.Types=CELL\nPhone3.Types=FAX\n"},
        // Unfolding takes the line break and one blank or tab, nothing else.
        {"continuation lines", {"NOTE:first ", "  second", "\tthird", "TEL:1"}, "Phone1.Number=1\nNote=first  secondthird\n"},
        {"a note with semicolons", {"NOTE:one;two"}, "Note=one\nNote=two\n"},
        {"a title without role", {"TITLE:Boss"}, "Title=Boss\n"},
        {"two addresses on the web and a third",
         {"URL:http://a.example/x;y", "URL:http://b.example", "URL:http://c.example"},
         "URL1=http://a.example/x\nURL2=http://b.example\n"},
        {"a name without semicolons", {"N:Smith"}, "N.Family=Smith\n"},
        {"a formatted name is not the name", {"FN:Ann Smith", "NICKNAME:Annie"}, "FN=Ann Smith\n"},
        {"addresses and their kinds",
         {"ADR;HOME;postal:;;Main St 5;Town;;123;Land", "ADR;WORK;INTL:PO 7", "ADR;DOM:ignored"},
         "Address1.Street=Main St 5\nAddress1.Locality=Town\nAddress1.PostalCode=123\nAddress1.Country=Land\n"
         "Address2.PO=PO 7\nAddress1.Types=POSTAL HOME\nAddress2.Types=INTL WORK\n"},
        {"the last e-mail type named wins", {"EMAIL;INTERNET;AOL:a@b", "EMAIL;:c@d"},
         "Email1.Address=a@b\nEmail2.Address=c@d\nEmail1.Type=INTERNET\n"},
        {"bare e-mail types match in case only", {"EMAIL;internet:a@b"}, "Email1.Address=a@b\n"},
        {"company and unit", {"ORG:Acme;Sales;Extra"}, "Org.Name=Acme\nOrg.Unit=Sales\n"},
        {"blanks around the line", {"  \tTEL:9", "TEL:8 \t"}, "Phone1.Number=8\n"},
        {"a property without a colon", {"TEL;HOME"}, "Phone1.Types=HOME\n"},
        {"escaped semicolons and backslashes", {"N:O\\;Neil\\\\;Ann"}, "N.Family=O;Neil\\\\\nN.Given=Ann\n"},
        {"other backslashes stay", {"NOTE:C:\\temp\\x"}, "Note=C:\\\\temp\\\\x\n"},
        {"the charset is no type", {"TEL;CELL;CHARSET=UTF-8:1", "ADR;CHARSET=UTF-8;HOME:;;S"},
         "Address1.Street=S\nPhone1.Number=1\nAddress1.Types=HOME\nPhone1.Types=CELL\n"},
        {"type lists",
         {"TEL;TYPE=WORK,VOICE:1", "tel;type=cell:2", "TEL;TYPE=HOME;TYPE=\"fax,pref\":3", "EMAIL;type=internet:e"},
         "Phone1.Number=1\nPhone2.Number=2\nPhone3.Number=3\nEmail1.Address=e\nPhone1.Types=WORK VOICE\n"
         "Phone2.Types=CELL\nPhone3.Types=PREF HOME FAX\nEmail1.Type=INTERNET\n"},
        {"escaped commas and line breaks",
         {"ADR;TYPE=home:;;Main St\\, 5\\nBack;Town", "NOTE:one\\ntwo\\, three\\Nfour;five"},
         "Address1.Street=Main St, 5 Back\nAddress1.Locality=Town\nAddress1.Types=HOME\n"
         "Note=one\nNote=two, three\nNote=four\nNote=five\n"},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(ReadBack(CardText(QStringList{QStringLiteral("BEGIN:VCARD"), QStringLiteral("VERSION:1.2")} +
                                    row.lines + QStringList{QStringLiteral("END:VCARD")})),
                  row.read);
    }
}

TEST(VCardTest, LinesEndInCarriageReturnsLineFeedsOrBoth)
{
    for (const char *lineEnd : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(QByteArray(lineEnd).toHex().toStdString());
        const QString end = QLatin1String(lineEnd);
        // The last line has no line end and there is no END:VCARD, and the title must still be
        // read. The " b" line shows that continuation works with each kind of line end: the note
        // is "ab".
        EXPECT_EQ(ReadBack(QStringLiteral("BEGIN:VCARD") + end + QStringLiteral("TEL:1") + end +
                           QStringLiteral("NOTE:a") + end + QStringLiteral(" b") + end + QStringLiteral("TITLE:T")),
                  QStringLiteral("Phone1.Number=1\nTitle=T\nNote=ab\n"));
    }
}

// SetText replaces the card's content. If it appended, the second reading would give four note
// lines, and the second telephone number would land in Phone2.
TEST(VCardTest, ReadingTheSameTextTwiceGivesTheSameCardAndEmptiesWhatALaterTextLacks)
{
    const QString full = CardText({QStringLiteral("N:Smith;Ann"), QStringLiteral("TEL;CELL:1"),
                                   QStringLiteral("NOTE:a;b"), QStringLiteral("URL:u"), QStringLiteral("ORG:Acme")});
    TmsVCard card;
    card.SetText(full);
    const QString first = Describe(card);
    card.SetText(full);
    EXPECT_EQ(Describe(card), first);
    EXPECT_EQ(card.ExplanatoryInfo.Comment.size(), 2);

    // This text names a telephone only, so the name, note, URL and company of the earlier one must
    // be gone, and so must the CELL kind of the first number.
    card.SetText(CardText({QStringLiteral("TEL:2")}));
    EXPECT_EQ(Describe(card), QStringLiteral("Phone1.Number=2\n"));
}

TEST(VCardTest, BytesAreReadAsUtf8WhenValidElseAsWindows1252)
{
    // The choice is made for the bytes as a whole. 0xFC cannot occur in UTF-8, so the second row
    // is taken as Windows-1252, where 0x80 is the euro sign. In the third, 0xC3 begins a two-byte
    // sequence that never ends, so it is invalid as well. Plain ASCII is the same in both.
    const struct
    {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"N:M\xc3\xbcller;\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd", QStringLiteral("N:Müller;Иван")},
        {"N:M\xfcller;\x80", QStringLiteral("N:Müller;€")},
        {"N:\xc3", QStringLiteral("N:Ã")},
        {"N:plain", QStringLiteral("N:plain")},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.bytes.toHex().toStdString());
        EXPECT_EQ(VCardTextFromBytes(row.bytes), row.text);
    }
}

class VCardReadGolden : public GoldenTest
{
};

// Goes one way only: a card file from another program is read but not written again, since its
// layout need not match the model's own.
TEST_P(VCardReadGolden, CardFileReadsIntoTheReferencedSlots)
{
    TmsVCard card;
    card.SetText(VCardTextFromBytes(ReadTestFile(GetParam().input)));
    EXPECT_TRUE(MatchesGoldenFile(GetParam(), Describe(card).toUtf8(), GoldenForm::Text));
}

ZANDREL_GOLDEN_ROWS(VCardReadGolden, "contacts/vcard", "*.vcf");

// ---- The property parser ---------------------------------------------------------------

TEST(VCardPropertyParserTest, TakesThePropertyAndItsContinuationLinesOutOfTheLines)
{
    // TELX stands first to show that the whole property name must match, not just its beginning;
    // it must still be in the list at the end.
    QStringList lines = {QStringLiteral("TELX:0"), QStringLiteral("TEL;HOME:1"), QStringLiteral(" a"),
                         QStringLiteral("\tb"), QStringLiteral("TEL:2")};
    TmsPropertyParser parser;
    // The name is found in any case and with or without a colon after it, and the parameters
    // between name and colon do not hinder the match.
    ASSERT_TRUE(parser.Parse(lines, QStringLiteral("tel:")));
    EXPECT_EQ(parser.Buffer, QStringLiteral("TEL;HOME:1ab"));
    EXPECT_EQ(parser.Params, (QStringList{QStringLiteral("TEL"), QStringLiteral("HOME")}));
    EXPECT_EQ(parser.Values, QStringList{QStringLiteral("1ab")});
    // A found property is removed together with its continuation lines. The next Parse for the
    // same name therefore finds the next occurrence, which is how repeated telephones or addresses
    // can be read in turn.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("TELX:0"), QStringLiteral("TEL:2")}));

    ASSERT_TRUE(parser.Parse(lines, QStringLiteral("TEL")));
    EXPECT_EQ(parser.Params, QStringList{QStringLiteral("TEL")});
    EXPECT_EQ(parser.Values, QStringList{QStringLiteral("2")});
    // With no match left, the call returns false and empties Params and Values, so a caller cannot
    // take the previous property's pieces for new ones.
    EXPECT_FALSE(parser.Parse(lines, QStringLiteral("TEL")));
    EXPECT_TRUE(parser.Params.isEmpty());
    EXPECT_TRUE(parser.Values.isEmpty());
    EXPECT_EQ(lines, QStringList{QStringLiteral("TELX:0")});
}

TEST(VCardPropertyParserTest, CutsTooLongPropertiesAndPiecesInsteadOfOverrunning)
{
    const QString longValue(5000, QLatin1Char('v'));
    const QString longParam(5000, QLatin1Char('P'));
    const struct
    {
        const char *what;
        QStringList lines;
        // Length of the unfolded property, cut at 8191 characters. The first row stays below that:
        // 5 for "NOTE:" and 5000 for the value.
        qsizetype buffer;
        // The number of parameters, with the property name counted as the first.
        qsizetype params;
        // Lengths of the values. In the second row "NOTE;", the parameter and the colon take 5006
        // of the 8191 characters, which leaves 3185 for the first value and nothing for the
        // second. In the third, 4095 is the limit for all values together: "a;" uses two, so 4093
        // remain.
        QList<qsizetype> values;
    } cases[] = {
        {"a long value", {QStringLiteral("NOTE:") + longValue}, 5005, 1, {4095}},
        {"long values after a long parameter",
         {QStringLiteral("NOTE;") + longParam + QLatin1Char(':') + longValue + QLatin1Char(';') + longValue},
         8191, 2, {8191 - 5006}},
        {"long continuation lines",
         {QStringLiteral("NOTE:a;") + longValue, QLatin1Char(' ') + longValue, QLatin1Char(' ') + longValue},
         8191, 1, {1, 4093}},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.what);
        QStringList lines = row.lines + QStringList{QStringLiteral("TEL:1")};
        TmsPropertyParser parser;
        ASSERT_TRUE(parser.Parse(lines, QStringLiteral("NOTE")));
        EXPECT_EQ(parser.Buffer.size(), row.buffer);
        ASSERT_EQ(parser.Params.size(), row.params);
        // The row gives only the number of parameters; their length is checked against the limit
        // alone, which the parameter of 5000 characters in the second row puts to the test.
        for (const QString &param : parser.Params)
            EXPECT_LE(param.size(), TmsPropertyParser::MaxPart);
        QList<qsizetype> sizes;
        for (const QString &value : parser.Values)
            sizes.append(value.size());
        EXPECT_EQ(sizes, row.values);
        // If the cut-off rest stayed in the list, the next Parse would meet continuation lines
        // that belong to no property, so only the TEL line may remain.
        EXPECT_EQ(lines, QStringList{QStringLiteral("TEL:1")}) << "continuation lines are taken even when cut";
    }
}

} // namespace
