/*
 * Carries the fields of a vCard to and from the text lines of a card. WriteTo appends lines only
 * for what is filled; ReadFrom has TmsPropertyParser find the first line of a property and take it
 * out of the list. The parts of a card work on that one list, so the next read of the same name
 * finds the next line: the first TEL fills the first phone slot, the second TEL the second. The
 * order of calls thus decides the slots, and lines no slot asks for stay in the list. Fields are
 * emptied before they are read, so nothing of an earlier card remains.
 */
#include "contacts/Msvcls.h"

#include "contacts/Msvcard.h"

#include <QRegularExpression>

#include <array>

namespace {

// The parameter names, in the order of the kinds they name.
constexpr std::array<QLatin1StringView, 6> AddressTypeNames = {
    QLatin1StringView("DOM"),    QLatin1StringView("INTL"), QLatin1StringView("POSTAL"),
    QLatin1StringView("PARCEL"), QLatin1StringView("HOME"), QLatin1StringView("WORK"),
};
// The position is the bit: entry 6, CELL, stands for msBit(6). Moving or inserting a name would
// change what the attributes already held mean.
constexpr std::array<QLatin1StringView, 13> PhoneTypeNames = {
    QLatin1StringView("PREF"),  QLatin1StringView("WORK"),  QLatin1StringView("HOME"), QLatin1StringView("VOICE"),
    QLatin1StringView("FAX"),   QLatin1StringView("MSG"),   QLatin1StringView("CELL"), QLatin1StringView("PAGER"),
    QLatin1StringView("BBS"),   QLatin1StringView("MODEM"), QLatin1StringView("CAR"),  QLatin1StringView("ISDN"),
    QLatin1StringView("VIDEO"),
};
// TmsEmailRec uses its type as the index here, one type for an address, where the two tables above
// give bits that can be combined.
constexpr std::array<QLatin1StringView, 13> EmailTypeNames = {
    QLatin1StringView(""),          QLatin1StringView("AOL"),     QLatin1StringView("APPLELINK"),
    QLatin1StringView("ATTMAIL"),   QLatin1StringView("CIS"),     QLatin1StringView("EWORLD"),
    QLatin1StringView("INTERNET"),  QLatin1StringView("IBMMAIL"), QLatin1StringView("MCIMAIL"),
    QLatin1StringView("POWERSHARE"), QLatin1StringView("PRODIGY"), QLatin1StringView("TLX"),
    QLatin1StringView("X400"),
};

const QRegularExpression &LineBreak()
{
    // CR LF comes first in the pattern, so a pair counts as one break and becomes one blank, not
    // two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    return lineBreak;
}

// "\", ";" and "," escaped as 3.0 says: a value part never splits on
// reading, and readers that split a value at commas keep it whole.
QString Escaped(QString text)
{
    // The backslash goes first; later it would double those just added. "a;b\c" becomes "a;b\\c",
    // then "a\;b\\c".
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char(';'), QLatin1String("\\;"));
    text.replace(QLatin1Char(','), QLatin1String("\\,"));
    return text;
}

// One value part of a one-line property: a line break inside would start a
// new card line, so it is written as a blank.
QString OneLineValue(const QString &text)
{
    QString line = text;
    line.replace(LineBreak(), QStringLiteral(" "));
    return Escaped(line);
}

QString JoinedValues(std::initializer_list<const QString *> values)
{
    QString joined;
    bool first = true;
    for (const QString *value : values) {
        if (!first)
            joined += QLatin1Char(';');
        // The separator is written even beside an empty value, as readers go by position: "a", ""
        // and "c" give "a;;c". It is added outside the escaping, so only these semicolons split.
        joined += OneLineValue(*value);
        first = false;
    }
    return joined;
}

bool AnyNotEmpty(std::initializer_list<const QString *> values)
{
    for (const QString *value : values) {
        if (!value->isEmpty())
            return true;
    }
    return false;
}

template <std::size_t N>
QString TypeParams(unsigned attributes, const std::array<QLatin1StringView, N> &names)
{
    QString params;
    for (std::size_t kind = 0; kind < N; ++kind) {
        // Each name brings its own semicolon: HOME and WORK of an address give ";HOME;WORK", and
        // no bits give nothing, leaving "ADR:".
        if (attributes & msBit(int(kind)))
            params += QLatin1Char(';') + names[kind];
    }
    return params;
}

// Attributes are matched without regard to case, as older cards write them
// either way.
template <std::size_t N>
unsigned TypesOf(const TmsPropertyParser &parser, const std::array<QLatin1StringView, N> &names)
{
    unsigned attributes = 0;
    for (std::size_t kind = 0; kind < N; ++kind) {
        if (parser.HasType(names[kind]))
            attributes |= msBit(int(kind));
    }
    return attributes;
}

} // namespace

// ---- Names ------------------------------------------------------------------------

void TmsNameRec::Clear()
{
    *this = TmsNameRec();
}

void TmsNameRec::WriteTo(QStringList &lines) const
{
    const std::initializer_list<const QString *> parts = {&FamilyName, &GivenName, &AdditionalNames, &Prefix,
                                                          &Suffix};
    // One filled part writes all five: a family name "a" alone gives "N:a;;;;".
    if (AnyNotEmpty(parts))
        lines.append(QLatin1String("N:") + JoinedValues(parts));
}

void TmsNameRec::ReadFrom(QStringList &lines)
{
    Clear();
    TmsPropertyParser parser;
    // The parser wants ":" or ";" right after the name, so "N" does not take a NOTE line.
    if (!parser.Parse(lines, QStringLiteral("N")))
        return;
    FamilyName = parser.Value(0);
    GivenName = parser.Value(1);
    AdditionalNames = parser.Value(2);
    Prefix = parser.Value(3);
    Suffix = parser.Value(4);
}

void TmsIdentification::Clear()
{
    Name.Clear();
    FormattedName.clear();
}

void TmsIdentification::WriteTo(QStringList &lines) const
{
    if (!FormattedName.isEmpty())
        lines.append(QLatin1String("FN:") + OneLineValue(FormattedName));
    Name.WriteTo(lines);
}

void TmsIdentification::ReadFrom(QStringList &lines)
{
    Clear();
    TmsPropertyParser parser;
    if (parser.Parse(lines, QStringLiteral("FN")))
        FormattedName = parser.Value(0);
    Name.ReadFrom(lines);
}

// ---- Addresses --------------------------------------------------------------------

bool TmsAddressRec::IsEmpty() const
{
    // Attributes are not asked: an address with types but no text counts as empty and is not
    // written.
    return !AnyNotEmpty({&POAddress, &ExtendedAddress, &Street, &Locality, &Region, &PostalCode, &Country});
}

void TmsAddressRec::Clear()
{
    *this = TmsAddressRec();
}

void TmsAddressRec::WriteTo(QStringList &lines) const
{
    if (IsEmpty())
        return;
    lines.append(QLatin1String("ADR") + TypeParams(Attributes, AddressTypeNames) + QLatin1Char(':') +
                 JoinedValues({&POAddress, &ExtendedAddress, &Street, &Locality, &Region, &PostalCode, &Country}));
}

void TmsAddressRec::ReadFrom(QStringList &lines)
{
    Clear();
    TmsPropertyParser parser;
    if (!parser.Parse(lines, QStringLiteral("ADR")))
        return;
    Attributes = TypesOf(parser, AddressTypeNames);
    POAddress = parser.Value(0);
    ExtendedAddress = parser.Value(1);
    Street = parser.Value(2);
    Locality = parser.Value(3);
    Region = parser.Value(4);
    PostalCode = parser.Value(5);
    Country = parser.Value(6);
}

void TmsDeliveryInfo::Clear()
{
    Address1.Clear();
    Address2.Clear();
}

void TmsDeliveryInfo::WriteTo(QStringList &lines) const
{
    Address1.WriteTo(lines);
    Address2.WriteTo(lines);
}

void TmsDeliveryInfo::ReadFrom(QStringList &lines)
{
    // The card does not number its addresses: with only Address2 filled, one ADR line is written,
    // and it reads back into Address1.
    Address1.ReadFrom(lines);
    Address2.ReadFrom(lines);
}

// ---- Telephones and e-mail ---------------------------------------------------------

void TmsPhoneRec::Clear()
{
    *this = TmsPhoneRec();
}

void TmsPhoneRec::WriteTo(QStringList &lines) const
{
    if (!Number.isEmpty())
        lines.append(QLatin1String("TEL") + TypeParams(Attributes, PhoneTypeNames) + QLatin1Char(':') +
                     OneLineValue(Number));
}

void TmsPhoneRec::ReadFrom(QStringList &lines)
{
    Clear();
    TmsPropertyParser parser;
    if (!parser.Parse(lines, QStringLiteral("TEL")))
        return;
    Attributes = TypesOf(parser, PhoneTypeNames);
    Number = parser.Value(0);
}

void TmsEmailRec::Clear()
{
    *this = TmsEmailRec();
}

void TmsEmailRec::WriteTo(QStringList &lines) const
{
    // The name is written in the table's capitals, as a bare parameter, which is what the
    // case-sensitive match in ReadFrom needs. EmailType must be an index of the table.
    if (!Address.isEmpty())
        lines.append(QLatin1String("EMAIL;") + EmailTypeNames[EmailType] + QLatin1Char(':') + OneLineValue(Address));
}

void TmsEmailRec::ReadFrom(QStringList &lines)
{
    Clear();
    TmsPropertyParser parser;
    if (!parser.Parse(lines, QStringLiteral("EMAIL")))
        return;
    Address = parser.Value(0);
    // The last type named wins. A bare parameter must match in case, as it
    // always had to; a "TYPE=" list is matched in any case.
    for (int type = mseX400; type > mseDefault; --type) {
        // Last is by the table, not by the card: "EMAIL;X400;INTERNET" gives X400, as the search
        // goes down from the end. With no match EmailType stays as Clear() left it.
        if (parser.HasType(EmailTypeNames[type], Qt::CaseSensitive)) {
            EmailType = TmsEmailType(type);
            return;
        }
    }
}

void TmsTelecomInfo::Clear()
{
    Phone1.Clear();
    Phone2.Clear();
    Phone3.Clear();
    Email1.Clear();
    Email2.Clear();
}

void TmsTelecomInfo::WriteTo(QStringList &lines) const
{
    Phone1.WriteTo(lines);
    Phone2.WriteTo(lines);
    Phone3.WriteTo(lines);
    Email1.WriteTo(lines);
    Email2.WriteTo(lines);
}

void TmsTelecomInfo::ReadFrom(QStringList &lines)
{
    // Phones and e-mails are different properties and do not compete; a fourth TEL or a third
    // EMAIL is left unread.
    Phone1.ReadFrom(lines);
    Phone2.ReadFrom(lines);
    Phone3.ReadFrom(lines);
    Email1.ReadFrom(lines);
    Email2.ReadFrom(lines);
}

// ---- Business ---------------------------------------------------------------------

void TmsCompanyRec::Clear()
{
    Name.clear();
    AUnit.clear();
}

void TmsBusinessInfo::Clear()
{
    Title.clear();
    Role.clear();
    Company.Clear();
}

void TmsBusinessInfo::WriteTo(QStringList &lines) const
{
    // A unit without a name still needs its place: "ORG:;b" reads back as AUnit "b".
    if (AnyNotEmpty({&Company.Name, &Company.AUnit}))
        lines.append(QLatin1String("ORG:") + JoinedValues({&Company.Name, &Company.AUnit}));
    if (!Title.isEmpty())
        lines.append(QLatin1String("TITLE:") + OneLineValue(Title));
    if (!Role.isEmpty())
        lines.append(QLatin1String("ROLE:") + OneLineValue(Role));
}

void TmsBusinessInfo::ReadFrom(QStringList &lines)
{
    Clear();
    // One parser serves all three properties, as Parse clears the last one's values first.
    TmsPropertyParser parser;
    if (parser.Parse(lines, QStringLiteral("ORG"))) {
        Company.Name = parser.Value(0);
        Company.AUnit = parser.Value(1);
    }
    if (parser.Parse(lines, QStringLiteral("TITLE")))
        Title = parser.Value(0);
    if (parser.Parse(lines, QStringLiteral("ROLE")))
        Role = parser.Value(0);
}

// ---- Note and addresses on the web ----------------------------------------------------

void TmsExplanatoryInfo::Clear()
{
    Comment.clear();
    URL1.clear();
    URL2.clear();
}

void TmsExplanatoryInfo::WriteTo(QStringList &lines) const
{
    // The note's lines are continuation lines. A line break inside one of
    // them is written as the escape "\n", which reads back as the break:
    // a continuation line of its own would be read as a blank.
    bool first = true;
    for (const QString &line : Comment) {
        // Escaping comes before the breaks are replaced; the other way round the backslash of "\n"
        // would be doubled and read back as a backslash and an "n".
        QString piece = Escaped(line);
        piece.replace(LineBreak(), QStringLiteral("\\n"));
        lines.append((first ? QLatin1String("NOTE:") : QLatin1String("  ")) + piece);
        first = false;
    }
    if (!URL1.isEmpty())
        lines.append(QLatin1String("URL:") + OneLineValue(URL1));
    if (!URL2.isEmpty())
        lines.append(QLatin1String("URL:") + OneLineValue(URL2));
}

void TmsExplanatoryInfo::ReadFrom(QStringList &lines)
{
    Clear();
    TmsPropertyParser parser;
    // Values is read rather than Value(), which would turn the breaks into blanks. "NOTE:a\nb;c"
    // holds two values, the first with a break in it, and gives the three lines "a", "b" and "c".
    if (parser.Parse(lines, QStringLiteral("NOTE"))) {
        // Each value is a line, and so is each part of one that "\n" breaks.
        for (const QString &value : parser.Values)
            Comment.append(value.split(QLatin1Char('\n')));
    }
    if (parser.Parse(lines, QStringLiteral("URL")))
        URL1 = parser.Value(0);
    // The first URL line is gone from the list by now, so this finds the second; a lone one, even
    // if written from URL2, fills URL1.
    if (parser.Parse(lines, QStringLiteral("URL")))
        URL2 = parser.Value(0);
}
