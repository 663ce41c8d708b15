// The property names of the desktop contacts and the vCard properties behind
// them (README.md beside this file lists the table).

#include "platform/DesktopContactMapping.h"

#include "platform/DesktopContacts.h"
#include "platform/DesktopFileReads.h"

#include <QDate>
#include <QTimeZone>

#include <vector>

namespace Zandrel {

namespace {

enum class TTarget { Name, FullName, Nickname, Org, JobTitle, Tel, Email, Url, Note, Address };

// Kinds of telephone number, told apart by a TEL's TYPE set.
enum TTelKind { Primary, Mobile, Radio, Car, Home, Business, CompanyMain, BusinessFax, HomeFax, OtherFax, Other, Pager };

enum TPlace { HomePlace, WorkPlace, OtherPlace };

// N: Last;First;Middle;Prefix;Suffix. ADR: PostOfficeBox;Extended;Street;City;State;PostalCode;Country.
constexpr int NameParts = 5;
constexpr int AddressParts = 7;
constexpr int StreetPart = 2;

struct TMapping
{
    QString item;   // the item's name; empty when items have none
    QString record; // the record's name; empty when records have none
    TTarget target;
    int which = 0; // N part, telephone kind or address place
    int nth = 1;   // which TEL or EMAIL of its kind (from 1), or the ADR part
};

const std::vector<TMapping> &Mappings()
{
    static const std::vector<TMapping> table = [] {
        std::vector<TMapping> t{
            {QStringLiteral("FirstName"), QStringLiteral("GivenName"), TTarget::Name, 1},
            {QStringLiteral("LastName"), QStringLiteral("Surname"), TTarget::Name, 0},
            {QStringLiteral("MiddleName"), QStringLiteral("MiddleName"), TTarget::Name, 2},
            // The item's Title is the name prefix; the record's is the job title.
            {QStringLiteral("Title"), QStringLiteral("NamePrefix"), TTarget::Name, 3},
            {QStringLiteral("Suffix"), QString(), TTarget::Name, 4},
            {QString(), QStringLiteral("DisplayName"), TTarget::FullName},
            {QStringLiteral("NickName"), QString(), TTarget::Nickname},
            {QStringLiteral("CompanyName"), QStringLiteral("CompanyName"), TTarget::Org},
            {QStringLiteral("JobTitle"), QStringLiteral("Title"), TTarget::JobTitle},
            {QStringLiteral("PrimaryTelephoneNumber"), QString(), TTarget::Tel, Primary},
            {QStringLiteral("MobileTelephoneNumber"), QStringLiteral("MobileTelephoneNumber"), TTarget::Tel, Mobile},
            {QStringLiteral("RadioTelephoneNumber"), QString(), TTarget::Tel, Radio},
            {QStringLiteral("CarTelephoneNumber"), QString(), TTarget::Tel, Car},
            {QStringLiteral("HomeTelephoneNumber"), QStringLiteral("HomeTelephoneNumber"), TTarget::Tel, Home},
            {QStringLiteral("Home2TelephoneNumber"), QString(), TTarget::Tel, Home, 2},
            {QStringLiteral("BusinessTelephoneNumber"), QStringLiteral("BusinessTelephoneNumber"), TTarget::Tel,
             Business},
            {QStringLiteral("Business2TelephoneNumber"), QString(), TTarget::Tel, Business, 2},
            {QStringLiteral("CompanyMainTelephoneNumber"), QString(), TTarget::Tel, CompanyMain},
            {QStringLiteral("BusinessFaxNumber"), QStringLiteral("BusinessFaxNumber"), TTarget::Tel, BusinessFax},
            {QStringLiteral("HomeFaxNumber"), QStringLiteral("HomeFaxNumber"), TTarget::Tel, HomeFax},
            {QStringLiteral("OtherFaxNumber"), QString(), TTarget::Tel, OtherFax},
            {QStringLiteral("OtherTelephoneNumber"), QStringLiteral("OtherTelephoneNumber"), TTarget::Tel, Other},
            {QStringLiteral("PagerNumber"), QStringLiteral("PagerTelephoneNumber"), TTarget::Tel, Pager},
            {QStringLiteral("Email1Address"), QString(), TTarget::Email, 0, 1},
            {QStringLiteral("Email2Address"), QString(), TTarget::Email, 0, 2},
            {QStringLiteral("Email3Address"), QString(), TTarget::Email, 0, 3},
            {QStringLiteral("Body"), QString(), TTarget::Note},
            {QStringLiteral("WebPage"), QString(), TTarget::Url},
        };
        const struct
        {
            const char *name;
            TPlace place;
        } places[] = {{"Home", HomePlace}, {"Business", WorkPlace}, {"Other", OtherPlace}};
        const struct
        {
            const char *item;
            const char *record;
            int part;
        } parts[] = {{"PostOfficeBox", nullptr, 0}, {"Street", nullptr, 2},        {"City", "City", 3},
                     {"State", "StateOrProvince", 4}, {"PostalCode", "PostalCode", 5}, {"Country", "Country", 6}};
        for (const auto &place : places)
            for (const auto &part : parts) {
                const QString prefix = QLatin1String(place.name) + QLatin1String("Address");
                // Records have home and business addresses only.
                const QString record = part.record && place.place != OtherPlace
                                           ? prefix + QLatin1String(part.record)
                                           : QString();
                t.push_back({prefix + QLatin1String(part.item), record, TTarget::Address, place.place, part.part});
            }
        return t;
    }();
    return table;
}

const TMapping *FindMapping(TContactShape shape, const QString &property)
{
    for (const TMapping &m : Mappings()) {
        const QString &name = shape == TContactShape::Item ? m.item : m.record;
        if (!name.isEmpty() && name.compare(property, Qt::CaseInsensitive) == 0)
            return &m;
    }
    return nullptr;
}

const QString TEL = QStringLiteral("TEL");
const QString EMAIL = QStringLiteral("EMAIL");
const QString ADR = QStringLiteral("ADR");
const QString N = QStringLiteral("N");
const QString FN = QStringLiteral("FN");
const QString ORG = QStringLiteral("ORG");
const QString NOTE = QStringLiteral("NOTE");
const QString URL = QStringLiteral("URL");
const QString PHOTO = QStringLiteral("PHOTO");
const QString CATEGORIES = QStringLiteral("CATEGORIES");
const QString BDAY = QStringLiteral("BDAY");

// The kind of a TEL. Types the table does not use (VOICE, MSG, TEXT,
// VIDEO ...) are passed over, and where a card combines types that no kind
// has exactly, the most telling one decides. A record has no primary number:
// a number marked preferred and nothing else is its other number, as a
// number of no type is (the mark stays on the card).
TTelKind TelKind(const TVCardProperty &tel, TContactShape shape)
{
    auto has = [&](const char *type) { return tel.HasType(QLatin1String(type)); };
    if (has("FAX"))
        return has("HOME") ? HomeFax : has("WORK") ? BusinessFax : OtherFax;
    if (has("PAGER"))
        return Pager;
    if (has("CELL"))
        return Mobile;
    if (has("CAR"))
        return Car;
    if (has("X-RADIO"))
        return Radio;
    if (has("X-COMPANY"))
        return CompanyMain;
    if (has("WORK"))
        return Business;
    if (has("HOME"))
        return Home;
    return has("PREF") && shape == TContactShape::Item ? Primary : Other;
}

QStringList TelTypes(TTelKind kind)
{
    switch (kind) {
    case Primary:
        return {QStringLiteral("VOICE"), QStringLiteral("PREF")};
    case Mobile:
        return {QStringLiteral("CELL")};
    case Radio:
        return {QStringLiteral("X-RADIO")};
    case Car:
        return {QStringLiteral("CAR")};
    case Home:
        return {QStringLiteral("HOME")};
    case Business:
        return {QStringLiteral("WORK")};
    case CompanyMain:
        return {QStringLiteral("WORK"), QStringLiteral("X-COMPANY")};
    case BusinessFax:
        return {QStringLiteral("WORK"), QStringLiteral("FAX")};
    case HomeFax:
        return {QStringLiteral("HOME"), QStringLiteral("FAX")};
    case OtherFax:
        return {QStringLiteral("FAX")};
    case Other:
        return {QStringLiteral("VOICE")};
    case Pager:
        return {QStringLiteral("PAGER")};
    }
    return {};
}

TPlace AddressPlace(const TVCardProperty &adr)
{
    if (adr.HasType(QStringLiteral("WORK")))
        return WorkPlace;
    return adr.HasType(QStringLiteral("HOME")) ? HomePlace : OtherPlace;
}

// The index in the card of the nth property of `name` that `accept` takes;
// -1 when there are fewer.
template <typename Accept>
int NthIndex(const TVCard &card, const QString &name, int nth, Accept accept)
{
    int seen = 0;
    for (int i = 0; i < card.properties.size(); ++i)
        if (card.properties.at(i).name == name && accept(card.properties.at(i)) && ++seen == nth)
            return i;
    return -1;
}

int TelIndex(const TVCard &card, TContactShape shape, int kind, int nth)
{
    return NthIndex(card, TEL, nth, [kind, shape](const TVCardProperty &p) { return TelKind(p, shape) == kind; });
}

int AddressIndex(const TVCard &card, int place)
{
    return NthIndex(card, ADR, 1, [place](const TVCardProperty &p) { return AddressPlace(p) == place; });
}

int FirstIndex(const TVCard &card, const QString &name)
{
    return NthIndex(card, name, 1, [](const TVCardProperty &) { return true; });
}

// New properties go after the last of their name, so a card's numbers and
// addresses stay together; else at the end.
void InsertProperty(TVCard &card, const TVCardProperty &property)
{
    const QList<int> same = card.IndexesOf(property.name);
    if (same.isEmpty())
        card.properties.append(property);
    else
        card.properties.insert(same.last() + 1, property);
}

TVCardProperty MakeProperty(const QString &name, const QString &value, const QStringList &types = {})
{
    TVCardProperty p;
    p.name = name;
    p.value = value;
    if (!types.isEmpty())
        p.params.append({QStringLiteral("TYPE"), types});
    return p;
}

QString PropertyText(const TVCard &card, int index)
{
    return index < 0 ? QString() : UnescapeVCardText(card.properties.at(index).value);
}

// Sets the text of the property at `index`, or adds one when there is none;
// an empty text removes it.
void PutText(TVCard &card, int index, const QString &name, const QString &value, const QStringList &types = {})
{
    if (index >= 0) {
        if (value.isEmpty()) {
            card.properties.removeAt(index);
        } else {
            card.properties[index].value = EscapeVCardText(value);
            // A number read as a tel: URI is written back as plain text.
            if (name == TEL)
                card.properties[index].RemoveParam(QStringLiteral("VALUE"));
        }
    } else if (!value.isEmpty()) {
        InsertProperty(card, MakeProperty(name, EscapeVCardText(value), types));
    }
}

QStringList Parts(const TVCard &card, int index, int count)
{
    QStringList parts = index < 0 ? QStringList() : SplitVCardValue(card.properties.at(index).value, QLatin1Char(';'));
    while (parts.size() < count)
        parts.append(QString());
    return parts;
}

QString Part(const TVCard &card, int index, int part)
{
    return index < 0 ? QString() : Parts(card, index, part + 1).at(part);
}

// Sets one part of a structured property, adding the property when it is
// missing; a property left with no text at all is removed.
void PutPart(TVCard &card, int index, const QString &name, int count, int part, const QString &value,
             const QStringList &types = {})
{
    if (index < 0 && value.isEmpty())
        return;
    QStringList parts = Parts(card, index, count);
    parts[part] = value;
    const bool empty = std::all_of(parts.cbegin(), parts.cend(), [](const QString &p) { return p.isEmpty(); });
    if (index >= 0 && empty && name == ADR) {
        card.properties.removeAt(index);
        return;
    }
    const QString joined = JoinVCardValue(parts, QLatin1Char(';'));
    if (index >= 0)
        card.properties[index].value = joined;
    else
        InsertProperty(card, MakeProperty(name, joined, types));
}

// A name given only as FN, split as the desktop's address books split one:
// "Last, First", else the last word is the family name and the words
// before it the given name; one word is a given name.
QStringList SplitFullName(const QString &full)
{
    QStringList parts(NameParts);
    const QString name = full.simplified();
    const qsizetype comma = name.indexOf(QLatin1Char(','));
    if (comma >= 0) {
        parts[0] = name.left(comma).trimmed();
        parts[1] = name.mid(comma + 1).trimmed();
        return parts;
    }
    const qsizetype blank = name.lastIndexOf(QLatin1Char(' '));
    if (blank < 0) {
        parts[1] = name;
    } else {
        parts[0] = name.mid(blank + 1);
        parts[1] = name.left(blank);
    }
    return parts;
}

// The five name parts: N's, or, for a card whose N is missing or empty,
// those of its FN (unless FN names the company, as a company's card does).
QStringList NameOf(const TVCard &card)
{
    // Two given names "Anna,Maria" are one given name "Anna Maria" here.
    const int n = FirstIndex(card, N);
    QStringList parts = n < 0 ? QStringList() : SplitVCardComponents(card.properties.at(n).value);
    while (parts.size() < NameParts)
        parts.append(QString());
    if (std::any_of(parts.cbegin(), parts.cend(), [](const QString &p) { return !p.trimmed().isEmpty(); }))
        return parts;
    const QString full = PropertyText(card, FirstIndex(card, FN)).trimmed();
    if (full.isEmpty() || full == Part(card, FirstIndex(card, ORG), 0).trimmed())
        return parts;
    return SplitFullName(full);
}

QString ComposedName(const TVCard &card)
{
    const QStringList parts = NameOf(card);
    QStringList words;
    for (int i : {3, 1, 2, 0, 4})
        if (!parts.at(i).trimmed().isEmpty())
            words.append(parts.at(i).trimmed());
    if (!words.isEmpty())
        return words.join(QLatin1Char(' '));
    return Part(card, FirstIndex(card, ORG), 0).trimmed();
}

// Whether FN was made from the card's name: every word of it (read
// without the comma of "Last, First") is one of the name parts' or the
// company's words, in any order and with some left out. A name of the
// user's own ("Mum") was not, and stays when the name changes.
bool FullNameFromParts(const TVCard &card, const QString &full)
{
    QStringList parts = NameOf(card);
    parts << Part(card, FirstIndex(card, ORG), 0);
    QStringList words;
    for (const QString &part : std::as_const(parts))
        words += part.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QStringList fullWords = QString(full).replace(QLatin1Char(','), QLatin1Char(' '))
                                      .simplified()
                                      .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return std::all_of(fullWords.cbegin(), fullWords.cend(),
                       [&words](const QString &word) { return words.contains(word, Qt::CaseInsensitive); });
}

// A number as the phone holds it: a tel: URI's number, and an extension
// (";ext=" of the URI, or of a text that carries one) dialled after a pause.
QString NumberText(const TVCard &card, int index)
{
    QString number = PropertyText(card, index).trimmed();
    const bool uri = number.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive);
    if (uri)
        number = number.mid(4);
    if (!uri && !number.contains(QLatin1String(";ext="), Qt::CaseInsensitive))
        return number;
    const qsizetype params = number.indexOf(QLatin1Char(';'));
    if (params < 0)
        return number;
    QString extension;
    for (const QString &param : number.mid(params + 1).split(QLatin1Char(';')))
        if (param.startsWith(QLatin1String("ext="), Qt::CaseInsensitive))
            extension = param.mid(4).trimmed();
    number.truncate(params);
    return extension.isEmpty() ? number : number + QLatin1Char('p') + extension;
}

// Two writings of one number: only what is dialled counts.
QString DialledForm(const QString &number)
{
    QString dialled;
    for (const QChar c : number)
        if (c.isDigit() || c == QLatin1Char('+') || c == QLatin1Char('*') || c == QLatin1Char('#'))
            dialled += c;
        else if (c.isLetter())
            dialled += c.toLower(); // the pauses and waits of an extension
    return dialled;
}

// Whether the card holds the number in any TEL, of whatever type, group or
// preference.
bool HoldsNumber(const TVCard &card, const QString &number)
{
    const QString wanted = DialledForm(number);
    if (wanted.isEmpty())
        return false;
    for (int i : card.IndexesOf(TEL))
        if (DialledForm(NumberText(card, i)) == wanted)
            return true;
    return false;
}

bool HoldsEmail(const TVCard &card, const QString &address)
{
    for (int i : card.IndexesOf(EMAIL))
        if (PropertyText(card, i).trimmed().compare(address.trimmed(), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A street the phone holds on one line is the card's lines joined.
QString OneLine(const QString &text)
{
    QString line = text;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line.simplified();
}

QString Text(const TVCard &card, TContactShape shape, const TMapping &m)
{
    switch (m.target) {
    case TTarget::Name:
        return NameOf(card).at(m.which);
    case TTarget::Org:
        return Part(card, FirstIndex(card, ORG), 0);
    case TTarget::FullName:
        return PropertyText(card, FirstIndex(card, FN));
    case TTarget::Nickname:
        return PropertyText(card, FirstIndex(card, QStringLiteral("NICKNAME")));
    case TTarget::JobTitle:
        return PropertyText(card, FirstIndex(card, QStringLiteral("TITLE")));
    case TTarget::Url:
        return PropertyText(card, FirstIndex(card, URL));
    case TTarget::Note:
        return PropertyText(card, FirstIndex(card, NOTE));
    case TTarget::Tel:
        return NumberText(card, TelIndex(card, shape, m.which, m.nth));
    case TTarget::Email:
        return PropertyText(card, NthIndex(card, EMAIL, m.nth, [](const TVCardProperty &) { return true; }));
    case TTarget::Address:
        return Part(card, AddressIndex(card, m.which), m.nth);
    }
    return QString();
}

// Whether `value` would change what the card says for the mapping: a
// value it reads the same already, a number or address it holds in any
// of its TELs or EMAILs, a street it holds on several lines, changes
// nothing, and nothing is written.
bool WouldChange(const TVCard &card, TContactShape shape, const TMapping &m, const QString &value)
{
    const QString current = Text(card, shape, m);
    if (current == value)
        return false;
    if (value.isEmpty())
        return true;
    switch (m.target) {
    case TTarget::Tel:
        return !HoldsNumber(card, value);
    case TTarget::Email:
        return !HoldsEmail(card, value);
    case TTarget::Address:
        return m.nth != StreetPart || OneLine(current) != OneLine(value);
    default:
        return true;
    }
}

void SetText(TVCard &card, TContactShape shape, const TMapping &m, const QString &value)
{
    switch (m.target) {
    case TTarget::Name:
    case TTarget::Org: {
        // FN follows the name parts as long as it was made from them.
        const bool follows = FullNameFromParts(card, PropertyText(card, FirstIndex(card, FN)));
        if (m.target == TTarget::Name) {
            // A name read from FN alone goes into N whole.
            QStringList parts = NameOf(card);
            parts[m.which] = value;
            const int n = FirstIndex(card, N);
            const QString joined = JoinVCardValue(parts, QLatin1Char(';'));
            if (n >= 0) {
                card.properties[n].value = joined;
            } else {
                const int fn = FirstIndex(card, FN);
                card.properties.insert(fn >= 0 ? fn + 1 : card.properties.size(), MakeProperty(N, joined));
            }
        } else {
            PutPart(card, FirstIndex(card, ORG), ORG, 1, 0, value);
        }
        if (follows)
            PutText(card, FirstIndex(card, FN), FN, ComposedName(card));
        return;
    }
    case TTarget::FullName:
        return PutText(card, FirstIndex(card, FN), FN, value);
    case TTarget::Nickname:
        return PutText(card, FirstIndex(card, QStringLiteral("NICKNAME")), QStringLiteral("NICKNAME"), value);
    case TTarget::JobTitle:
        return PutText(card, FirstIndex(card, QStringLiteral("TITLE")), QStringLiteral("TITLE"), value);
    case TTarget::Url:
        return PutText(card, FirstIndex(card, URL), URL, value);
    case TTarget::Note:
        return PutText(card, FirstIndex(card, NOTE), NOTE, value);
    case TTarget::Tel:
        return PutText(card, TelIndex(card, shape, m.which, m.nth), TEL, value, TelTypes(TTelKind(m.which)));
    case TTarget::Email:
        return PutText(card, NthIndex(card, EMAIL, m.nth, [](const TVCardProperty &) { return true; }), EMAIL,
                       value, {QStringLiteral("INTERNET")});
    case TTarget::Address: {
        static const QStringList types[] = {{QStringLiteral("HOME")}, {QStringLiteral("WORK")}, {}};
        return PutPart(card, AddressIndex(card, m.which), ADR, AddressParts, m.nth, value, types[m.which]);
    }
    }
}

QStringList SplitLines(const QString &text)
{
    if (text.isEmpty())
        return {};
    QString unified = text;
    unified.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return unified.split(QLatin1Char('\n'));
}

int StreetPlace(const QString &property)
{
    if (property.compare(QLatin1String("HomeAddressStreet"), Qt::CaseInsensitive) == 0)
        return HomePlace;
    if (property.compare(QLatin1String("BusinessAddressStreet"), Qt::CaseInsensitive) == 0)
        return WorkPlace;
    return -1;
}

bool Is(const QString &property, const char *name)
{
    return property.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

} // namespace

QString CardText(const TVCard &card, TContactShape shape, const QString &property)
{
    const TMapping *m = FindMapping(shape, property);
    // A card may hold more than any phone field takes; the rest would only
    // travel to the phone to be refused there.
    return m ? BoundedDesktopValue(Text(card, shape, *m), DesktopContactValueLimit) : QString();
}

bool SetCardText(TVCard &card, TContactShape shape, const QString &property, const QString &value)
{
    const TMapping *m = FindMapping(shape, property);
    if (!m || !WouldChange(card, shape, *m, value))
        return false;
    SetText(card, shape, *m, value);
    return true;
}

QStringList CardLines(const TVCard &card, const QString &property)
{
    const auto bounded = [](const QString &value) { return BoundedDesktopValue(value, DesktopContactValueLimit); };
    if (Is(property, "EmailAddresses")) {
        QStringList lines;
        for (int i : card.IndexesOf(EMAIL))
            lines.append(bounded(PropertyText(card, i)));
        return lines;
    }
    if (Is(property, "WebPages")) {
        QStringList lines;
        for (int i : card.IndexesOf(URL))
            lines.append(bounded(PropertyText(card, i)));
        return lines;
    }
    if (Is(property, "Comment"))
        return SplitLines(bounded(PropertyText(card, FirstIndex(card, NOTE))));
    const int place = StreetPlace(property);
    if (place >= 0)
        return SplitLines(bounded(Part(card, AddressIndex(card, place), StreetPart)));
    return {};
}

bool SetCardLines(TVCard &card, const QString &property, const QStringList &lines)
{
    const QStringList current = CardLines(card, property);
    if (current == lines)
        return false;
    const bool emails = Is(property, "EmailAddresses");
    if (emails || Is(property, "WebPages")) {
        const QString &name = emails ? EMAIL : URL;
        const QStringList types = emails ? QStringList{QStringLiteral("INTERNET")} : QStringList();
        QList<int> indexes = card.IndexesOf(name);
        // Values taken out of the list, none added: just those properties
        // go, and the others stay as they are, their parameters with them.
        QList<int> gone;
        qsizetype next = 0;
        for (qsizetype i = 0; i < current.size(); ++i) {
            if (next < lines.size() && current.at(i) == lines.at(next))
                ++next;
            else
                gone.append(indexes.at(i));
        }
        if (next == lines.size()) {
            for (qsizetype i = gone.size() - 1; i >= 0; --i)
                card.properties.removeAt(gone.at(i));
            return true;
        }
        // Else the values already there keep their parameters, in their
        // places.
        for (qsizetype i = indexes.size() - 1; i >= lines.size(); --i)
            card.properties.removeAt(indexes.at(i));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            indexes = card.IndexesOf(name);
            PutText(card, i < indexes.size() ? indexes.at(i) : -1, name, lines.at(i), types);
        }
        return true;
    }
    if (Is(property, "Comment")) {
        PutText(card, FirstIndex(card, NOTE), NOTE, lines.join(QLatin1Char('\n')));
        return true;
    }
    const int place = StreetPlace(property);
    if (place < 0)
        return false;
    if (OneLine(current.join(QLatin1Char('\n'))) == OneLine(lines.join(QLatin1Char('\n'))))
        return false;
    static const QStringList types[] = {{QStringLiteral("HOME")}, {QStringLiteral("WORK")}};
    PutPart(card, AddressIndex(card, place), ADR, AddressParts, StreetPart, lines.join(QLatin1Char('\n')),
            types[place]);
    return true;
}

namespace {

// The kind a first property names, and how many of the kind the shape names
// one by one; null for a property that names no number or address.
const TMapping *OverflowKind(TContactShape shape, const QString &property, int &named)
{
    const TMapping *first = FindMapping(shape, property);
    if (!first || (first->target != TTarget::Tel && first->target != TTarget::Email) || first->nth != 1)
        return nullptr;
    named = 0;
    for (const TMapping &m : Mappings()) {
        const QString &name = shape == TContactShape::Item ? m.item : m.record;
        if (!name.isEmpty() && m.target == first->target && (m.target == TTarget::Email || m.which == first->which))
            named = std::max(named, m.nth);
    }
    return first;
}

// The indexes of the kind's properties after the `named` first ones.
QList<int> OverflowIndexes(const TVCard &card, TContactShape shape, const TMapping &kind, int named)
{
    QList<int> indexes;
    int seen = 0;
    for (int i = 0; i < card.properties.size(); ++i) {
        const TVCardProperty &p = card.properties.at(i);
        const bool ofKind =
            kind.target == TTarget::Tel ? p.name == TEL && TelKind(p, shape) == kind.which : p.name == EMAIL;
        if (ofKind && ++seen > named)
            indexes.append(i);
    }
    return indexes;
}

QString OverflowText(const TVCard &card, const TMapping &kind, int index)
{
    return kind.target == TTarget::Tel ? NumberText(card, index) : PropertyText(card, index);
}

} // namespace

QStringList CardOverflow(const TVCard &card, TContactShape shape, const QString &property)
{
    int named = 0;
    const TMapping *kind = OverflowKind(shape, property, named);
    QStringList values;
    if (!kind)
        return values;
    for (const int index : OverflowIndexes(card, shape, *kind, named)) {
        const QString value = BoundedDesktopValue(OverflowText(card, *kind, index), DesktopContactValueLimit);
        if (!value.isEmpty())
            values.append(value);
    }
    return values;
}

bool CardOverflows(TContactShape shape, const QString &property)
{
    int named = 0;
    return OverflowKind(shape, property, named) != nullptr;
}

bool SetCardOverflow(TVCard &card, TContactShape shape, const QString &property, const QStringList &values)
{
    int named = 0;
    const TMapping *kind = OverflowKind(shape, property, named);
    if (!kind)
        return false;
    bool changed = false;
    const bool tel = kind->target == TTarget::Tel;
    const auto same = [tel](const QString &a, const QString &b) {
        return tel ? DialledForm(a) == DialledForm(b) : a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
    };
    // The ones taken out of the list go, the others keep their places and
    // parameters.
    const QList<int> indexes = OverflowIndexes(card, shape, *kind, named);
    for (qsizetype i = indexes.size() - 1; i >= 0; --i) {
        const QString held = OverflowText(card, *kind, indexes.at(i));
        if (std::none_of(values.cbegin(), values.cend(), [&](const QString &value) { return same(held, value); })) {
            card.properties.removeAt(indexes.at(i));
            changed = true;
        }
    }
    for (const QString &value : values) {
        if (value.trimmed().isEmpty() || (tel ? HoldsNumber(card, value) : HoldsEmail(card, value)))
            continue;
        const QStringList types = tel ? TelTypes(TTelKind(kind->which)) : QStringList{QStringLiteral("INTERNET")};
        InsertProperty(card, MakeProperty(tel ? TEL : EMAIL, EscapeVCardText(value), types));
        changed = true;
    }
    return changed;
}

QDateTime CardBirthday(const TVCard &card)
{
    QString text = PropertyText(card, FirstIndex(card, BDAY)).trimmed();
    const qsizetype t = text.indexOf(QLatin1Char('T'));
    if (t >= 0)
        text.truncate(t);
    // "1980-01-31" (3.0) and "19800131" (2.1, 4.0); "--0131" and "--01-31"
    // have no year and come in DesktopNoBirthYear.
    QDate date;
    if (text.startsWith(QLatin1String("--"))) {
        const QString monthDay = text.mid(2).remove(QLatin1Char('-'));
        if (monthDay.size() == 4)
            date = QDate::fromString(QString::number(DesktopNoBirthYear) + monthDay, QStringLiteral("yyyyMMdd"));
    } else {
        date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        if (!date.isValid())
            date = QDate::fromString(text, QStringLiteral("yyyyMMdd"));
    }
    return date.isValid() ? QDateTime(date, QTime(0, 0)) : QDateTime();
}

bool SetCardBirthday(TVCard &card, const QDateTime &birthday)
{
    const QDateTime current = CardBirthday(card);
    if (current.isValid() == birthday.isValid() && (!current.isValid() || current.date() == birthday.date()))
        return false;
    QString text;
    if (birthday.isValid())
        text = birthday.date().year() == DesktopNoBirthYear ? birthday.date().toString(QStringLiteral("--MMdd"))
                                                            : birthday.date().toString(QStringLiteral("yyyy-MM-dd"));
    PutText(card, FirstIndex(card, BDAY), BDAY, text);
    return true;
}

QStringList CardCategories(const TVCard &card)
{
    QStringList categories;
    for (int i : card.IndexesOf(CATEGORIES))
        for (const QString &c : SplitVCardValue(card.properties.at(i).value, QLatin1Char(','))) {
            const QString name = c.trimmed();
            if (!name.isEmpty() && !categories.contains(name))
                categories.append(name);
        }
    return categories;
}

void SetCardCategories(TVCard &card, const QStringList &categories)
{
    QStringList names;
    for (const QString &c : categories)
        if (!c.trimmed().isEmpty() && !names.contains(c.trimmed()))
            names.append(c.trimmed());
    const QList<int> indexes = card.IndexesOf(CATEGORIES);
    for (qsizetype i = indexes.size() - 1; i >= 1; --i)
        card.properties.removeAt(indexes.at(i));
    const int first = indexes.isEmpty() ? -1 : indexes.first();
    if (names.isEmpty()) {
        if (first >= 0)
            card.properties.removeAt(first);
    } else if (first >= 0) {
        card.properties[first].value = JoinVCardValue(names, QLatin1Char(','));
    } else {
        InsertProperty(card, MakeProperty(CATEGORIES, JoinVCardValue(names, QLatin1Char(','))));
    }
}

QByteArray CardPicture(const TVCard &card)
{
    const int index = FirstIndex(card, PHOTO);
    if (index < 0)
        return {};
    const TVCardProperty &photo = card.properties.at(index);
    QString value = photo.value;
    value.remove(QLatin1Char(' '));
    value.remove(QLatin1Char('\t'));
    if (value.startsWith(QLatin1String("data:"), Qt::CaseInsensitive)) {
        // 4.0: data:image/jpeg;base64,<bytes>
        const qsizetype comma = value.indexOf(QLatin1Char(','));
        if (comma < 0 || !value.left(comma).endsWith(QLatin1String(";base64"), Qt::CaseInsensitive))
            return {};
        value = value.mid(comma + 1);
    } else {
        const QStringList encoding = photo.ParamValues(QStringLiteral("ENCODING"));
        if (encoding.isEmpty() || (encoding.first().compare(QLatin1String("b"), Qt::CaseInsensitive) != 0
                                   && encoding.first().compare(QLatin1String("BASE64"), Qt::CaseInsensitive) != 0))
            return {}; // a link to a picture elsewhere is not fetched
    }
    const auto decoded = QByteArray::fromBase64Encoding(value.toLatin1());
    return decoded ? *decoded : QByteArray();
}

bool SetCardPicture(TVCard &card, const QByteArray &jpeg)
{
    if (CardPicture(card) == jpeg)
        return false;
    const QList<int> indexes = card.IndexesOf(PHOTO);
    const int at = indexes.isEmpty() ? -1 : indexes.first();
    for (qsizetype i = indexes.size() - 1; i >= 0; --i)
        card.properties.removeAt(indexes.at(i));
    if (jpeg.isEmpty())
        return true;
    TVCardProperty photo = MakeProperty(PHOTO, QString::fromLatin1(jpeg.toBase64()));
    photo.params = {{QStringLiteral("ENCODING"), {QStringLiteral("b")}}, {QStringLiteral("TYPE"), {QStringLiteral("JPEG")}}};
    if (at >= 0)
        card.properties.insert(at, photo);
    else
        card.properties.append(photo);
    return true;
}

bool CardIsContact(const TVCard &card)
{
    for (const char *name : {"KIND", "X-ADDRESSBOOKSERVER-KIND"}) {
        const int index = FirstIndex(card, QLatin1String(name));
        if (index >= 0 && PropertyText(card, index).trimmed().compare(QLatin1String("group"), Qt::CaseInsensitive) == 0)
            return false;
    }
    return true;
}

QString CardUid(const TVCard &card)
{
    return PropertyText(card, FirstIndex(card, QStringLiteral("UID"))).trimmed();
}

TVCard NewCard(const QString &uid)
{
    TVCard card;
    card.properties.append(MakeProperty(QStringLiteral("UID"), EscapeVCardText(uid)));
    return card;
}

void StampCardForSave(TVCard &card, const QString &uid)
{
    if (CardUid(card).isEmpty()) {
        const int old = FirstIndex(card, QStringLiteral("UID"));
        if (old >= 0)
            card.properties.removeAt(old);
        card.properties.prepend(MakeProperty(QStringLiteral("UID"), EscapeVCardText(uid)));
    }
    if (FirstIndex(card, N) < 0)
        card.properties.prepend(MakeProperty(N, QStringLiteral(";;;;")));
    const int fn = FirstIndex(card, FN);
    if (fn < 0)
        card.properties.prepend(MakeProperty(FN, EscapeVCardText(ComposedName(card))));
    else if (PropertyText(card, fn).isEmpty())
        card.properties[fn].value = EscapeVCardText(ComposedName(card));
    // A 4.0 card's REV is a timestamp in the basic form only; 3.0 takes
    // the extended one other programs read most widely.
    const bool four = card.version.trimmed() == QLatin1String("4.0");
    const QString rev = QDateTime::currentDateTimeUtc().toString(four ? QStringLiteral("yyyyMMddTHHmmssZ")
                                                                       : QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"));
    const int old = FirstIndex(card, QStringLiteral("REV"));
    if (old >= 0)
        card.properties[old].value = rev;
    else
        card.properties.append(MakeProperty(QStringLiteral("REV"), rev));
}

} // namespace Zandrel
