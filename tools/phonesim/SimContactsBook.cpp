// Reading, generating and looking up the simulated contacts database.

#include "phonesim/SimContactsBook.h"

#include "phonesim/PhoneDescriptionJson.h"
#include "phonesim/SimBytes.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <utility>

using namespace DescriptionJson;

namespace {

// Field-type UIDs and vCard types of the fields the built-in template and
// the generator make.
constexpr quint32 kUidFirstName = 0x1000137c;
constexpr quint32 kUidLastName = 0x1000137d;
constexpr quint32 kUidPhone = 0x1000130e;
constexpr quint32 kUidMobile = 0x10003e71;
constexpr quint32 kUidVoice = 0x100039dd;
constexpr quint32 kUidHome = 0x100039db;
constexpr quint32 kUidWork = 0x100039da;
constexpr quint32 kUidEmail = 0x1000178e;
constexpr quint32 kUidCompany = 0x1000130d;
constexpr quint32 kUidJobTitle = 0x10009398;
constexpr quint32 kUidNote = 0x1000401c;
constexpr quint32 kUidCity = 0x10004df6;
constexpr quint32 kVCardName = 0x1000402e;
constexpr quint32 kVCardTel = 0x1000402a;
constexpr quint32 kVCardEmail = 0x10004020;
constexpr quint32 kVCardOrg = 0x10004026;
constexpr quint32 kVCardTitle = 0x1000402c;
constexpr quint32 kVCardNote = 0x10004025;
constexpr quint32 kVCardCity = 0x10004dec;

// The label points at a string literal, which lives as long as the program, so nothing has to own
// or free it.
struct FieldShape
{
    QList<quint32> uids;
    quint32 vcardType;
    const char *label;
};

// The template's fields, also the order in which generated contacts take
// their fields (repeated from the top when a contact has more).
const QList<FieldShape> &Shapes()
{
    // Built once, on first use. The positions matter: the switch in Generate picks a value by the
    // same index, so inserting or moving a shape here means changing its cases too.
    static const QList<FieldShape> shapes = {
        {{kUidFirstName}, kVCardName, "First name"},
        {{kUidLastName}, kVCardName, "Last name"},
        {{kUidPhone, kUidMobile}, kVCardTel, "Mobile"},
        {{kUidPhone, kUidVoice, kUidHome}, kVCardTel, "Telephone (home)"},
        {{kUidEmail}, kVCardEmail, "E-mail"},
        {{kUidCompany}, kVCardOrg, "Company"},
        {{kUidJobTitle}, kVCardTitle, "Job title"},
        {{kUidPhone, kUidVoice, kUidWork}, kVCardTel, "Telephone (business)"},
        {{kUidCity}, kVCardCity, "City"},
        {{kUidNote}, kVCardNote, "Note"},
    };
    return shapes;
}

// Field values are held as the bytes a reply carries, which lets PutField send them without
// knowing their kind.
QByteArray UCS2(const QString &text)
{
    QByteArray bytes;
    SimBytes::PutUCS2(bytes, text);
    return bytes;
}

// For identifiers that have no sensible default: a missing key is an error naming the field, where
// the other readers take a fallback. The full 32-bit range is accepted.
quint32 ReadId(const QJsonObject &object, const QString &key, const QString &where)
{
    if (!object.contains(key))
        Fail(Join(where, key), QStringLiteral("is missing"));
    return quint32(ReadUnsigned(object.value(key), Join(where, key), 0xFFFFFFFFu));
}

QList<quint32> ReadIdList(const QJsonObject &object, const QString &key, const QString &where)
{
    QList<quint32> ids;
    const QJsonArray list = ReadArray(object, key, where);
    // The index goes into the path, so that a bad element is reported as, for example, uids[1] and
    // not just as the list.
    for (qsizetype i = 0; i < list.size(); ++i)
        ids.append(quint32(ReadUnsigned(list[i], Join(where, key) + QStringLiteral("[%1]").arg(i), 0xFFFFFFFFu)));
    return ids;
}

// Takes one of the four names, spelled exactly, or a number for a kind that has no name. A missing
// or null kind means text.
quint16 ReadKind(const QJsonObject &object, const QString &where)
{
    const QString key = QStringLiteral("kind");
    const QJsonValue value = object.value(key);
    if (value.isString()) {
        static const QList<std::pair<QString, quint16>> names = {
            {QStringLiteral("text"), SimValueText},
            {QStringLiteral("bytes"), SimValueBytes},
            {QStringLiteral("dateTime"), SimValueDateTime},
            {QStringLiteral("file"), SimValueFile},
        };
        for (const auto &[name, kind] : names) {
            if (value.toString() == name)
                return kind;
        }
    }
    if (value.isUndefined() || value.isNull())
        return SimValueText;
    const QString text = value.toString().trimmed();
    // A string that starts with a digit goes on to ReadUnsigned like a number. Any other unknown
    // string stops here, where the message can list the names that are allowed.
    if (value.isString() && (text.isEmpty() || !text[0].isDigit()))
        Fail(Join(where, key), QStringLiteral("\"%1\" is none of text, bytes, dateTime, file or a number")
                                   .arg(value.toString()));
    return quint16(ReadUnsigned(value, Join(where, key), 0xFFFF));
}

QByteArray ReadBase64(const QJsonObject &object, const QString &key, const QString &where)
{
    const QString text = ReadText(object, key, where, QString());
    // With this option a stray character makes the decoding fail; by default Qt skips it and would
    // quietly return other bytes. A character outside Latin-1 becomes "?", which is no Base64
    // digit and fails as well. A missing text decodes to an empty value.
    auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        Fail(Join(where, key), QStringLiteral("not valid Base64"));
    return *decoded;
}

// Turns the readable value of the description into the bytes the kind calls for, so the kind has
// to be known before the value is read.
SimContactField ReadField(const QJsonObject &object, const QString &where)
{
    SimContactField field;
    // Left unset when absent, in which case PutField answers the field's index as its identifier.
    if (object.contains(QStringLiteral("fieldId")))
        field.fieldId = ReadId(object, QStringLiteral("fieldId"), where);
    field.uids = ReadIdList(object, QStringLiteral("uids"), where);
    field.vcardType = quint32(ReadUnsigned(object, QStringLiteral("vcard"), where, 0xFFFFFFFFu, 0));
    field.disabled = ReadFlag(object, QStringLiteral("disabled"), where, false);
    field.hidden = ReadFlag(object, QStringLiteral("hidden"), where, false);
    field.privateField = ReadFlag(object, QStringLiteral("private"), where, false);
    field.readOnly = ReadFlag(object, QStringLiteral("readOnly"), where, false);
    field.label = ReadText(object, QStringLiteral("label"), where, QString());
    field.kind = ReadKind(object, where);
    const QString value = QStringLiteral("value");
    switch (field.kind) {
    case SimValueText:
        field.value = UCS2(ReadText(object, value, where, QString()));
        break;
    case SimValueDateTime: {
        const QDateTime at = ReadDateTime(object, value, where);
        SimBytes::PutDateTime7(field.value, at);
        break;
    }
    case SimValueFile:
        field.value = ReadBase64(object, value, where);
        field.fileName = ReadText(object, QStringLiteral("fileName"), where, QString());
        // PutValueFile appends this name to the agent's own folder, so a separator in it would
        // lead to some other folder.
        if (field.fileName.contains(QLatin1Char('\\')) || field.fileName.contains(QLatin1Char('/')))
            Fail(Join(where, QStringLiteral("fileName")), QStringLiteral("a name without a folder is expected"));
        break;
    // Plain bytes and the kinds given by number have no readable form here, so their value is
    // described as Base64.
    default:
        field.value = ReadBase64(object, value, where);
        break;
    }
    // PutField sends the length in 16 bits, and the rest of the field needs room too. The limit
    // counts bytes, so a text may have 30000 UTF-16 units at two bytes each.
    if (field.value.size() > 60000)
        Fail(Join(where, value), QStringLiteral("longer than a reply can carry"));
    return field;
}

// Serves both the template and the entries. Whether the groups exist and the identifier is free is
// checked by FromJson, which knows the rest of the book.
SimContact ReadContact(const QJsonObject &object, const QString &where)
{
    SimContact contact;
    contact.id = ReadId(object, QStringLiteral("id"), where);
    contact.accessCount = quint16(ReadUnsigned(object, QStringLiteral("accessCount"), where, 0xFFFF, 0));
    contact.modified = ReadDateTime(object, QStringLiteral("modified"), where);
    contact.markDeleted = ReadFlag(object, QStringLiteral("markDeleted"), where, false);
    contact.hidden = ReadFlag(object, QStringLiteral("hidden"), where, false);
    contact.groups = ReadIdList(object, QStringLiteral("groups"), where);
    contact.uid = ReadText(object, QStringLiteral("uid"), where, QString());
    const QJsonArray fields = ReadArray(object, QStringLiteral("fields"), where);
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const QString at = Join(where, QStringLiteral("fields[%1]").arg(i));
        if (!fields[i].isObject())
            Fail(at, QStringLiteral("an object is expected"));
        contact.fields.append(ReadField(fields[i].toObject(), at));
    }
    // The header carries the field count in 16 bits, and fields are asked for by a 16-bit index.
    if (contact.fields.size() > 0xFFFF)
        Fail(Join(where, QStringLiteral("fields")), QStringLiteral("more than 65535 fields"));
    return contact;
}

// A small deterministic generator (xorshift32), so that generated books are
// the same on every run and every machine.
class Sequence
{
public:
    // Xorshift maps 0 to 0 and would return nothing else, so a seed of 0 is replaced by a fixed
    // non-zero one.
    explicit Sequence(quint32 seed) : state_(seed ? seed : 0x9E3779B9u) {}
    quint32 Next()
    {
        // The three shifts and their order define the sequence; changing one changes every
        // generated book. Each step can be undone, so a non-zero state does not become 0. Seed 1
        // goes to 8193, stays there in the second step and ends as 270369, the first number
        // returned.
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // The array's length is deduced, so a list can grow without a count to keep in step, though
    // its new length shifts what is picked. One pick uses one number of the sequence.
    template <typename T, qsizetype N>
    const T &Pick(const T (&list)[N]) { return list[Next() % N]; }

private:
    quint32 state_;
};

// Uses one number of the sequence per digit. The result is text, so leading zeros survive.
QString Digits(Sequence &random, int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text.append(QChar(u'0' + char16_t(random.Next() % 10)));
    return text;
}

} // namespace

SimContactField SimContactField::Text(QList<quint32> uids, quint32 vcardType, const QString &label,
                                      const QString &text)
{
    SimContactField field;
    field.uids = std::move(uids);
    field.vcardType = vcardType;
    field.label = label;
    field.kind = SimValueText;
    field.value = UCS2(text);
    return field;
}

// A new book already has a template, with identifier 0 and empty values, so a description without
// a "template" still answers Find(0).
SimContactsBook::SimContactsBook()
{
    templateContact.id = 0;
    for (const FieldShape &shape : Shapes())
        templateContact.fields.append(
            SimContactField::Text(shape.uids, shape.vcardType, QString::fromLatin1(shape.label), QString()));
}

// The order of the sections matters. Groups come first because contacts name them, the template
// before the entries because no entry may take its identifier, and generation last because it
// avoids the identifiers and fills the room the described contacts leave.
SimContactsBook SimContactsBook::FromJson(const QJsonValue &section, const QString &where)
{
    SimContactsBook book;
    if (section.isUndefined() || section.isNull() || section.isArray())
        return book;
    if (!section.isObject())
        Fail(where, QStringLiteral("an object is expected"));
    const QJsonObject object = section.toObject();

    QSet<quint32> groupIds;
    const QJsonArray groups = ReadArray(object, QStringLiteral("groups"), where);
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const QString at = Join(where, QStringLiteral("groups[%1]").arg(i));
        if (!groups[i].isObject())
            Fail(at, QStringLiteral("an object is expected"));
        SimCallerGroup group;
        group.id = ReadId(groups[i].toObject(), QStringLiteral("id"), at);
        group.name = ReadText(groups[i].toObject(), QStringLiteral("name"), at, QString());
        if (groupIds.contains(group.id))
            Fail(at, QStringLiteral("caller group %1 is described twice").arg(group.id));
        groupIds.insert(group.id);
        book.groups.append(group);
    }

    QSet<quint32> contactIds;
    // Captures groupIds by reference; it gives the right answer only because all groups have been
    // read by the time it is called.
    auto checkGroups = [&](const SimContact &contact, const QString &at) {
        for (quint32 group : contact.groups) {
            if (!groupIds.contains(group))
                Fail(Join(at, QStringLiteral("groups")), QStringLiteral("caller group %1 is not described").arg(group));
        }
    };
    const QJsonObject templateObject = ReadObject(object, QStringLiteral("template"), where);
    if (!templateObject.isEmpty()) {
        const QString at = Join(where, QStringLiteral("template"));
        // The described template replaces the built-in one as a whole: fields it does not list are
        // gone, not merged.
        book.templateContact = ReadContact(templateObject, at);
        checkGroups(book.templateContact, at);
    }
    const QJsonArray entries = ReadArray(object, QStringLiteral("entries"), where);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString at = Join(where, QStringLiteral("entries[%1]").arg(i));
        if (!entries[i].isObject())
            Fail(at, QStringLiteral("an object is expected"));
        SimContact contact = ReadContact(entries[i].toObject(), at);
        // 0 is refused even when the template has another identifier, because Find answers the
        // template for both and would not reach such an entry.
        if (contact.id == 0 || contact.id == book.templateContact.id)
            Fail(Join(at, QStringLiteral("id")),
                 QStringLiteral("%1 is the template contact's identifier").arg(contact.id));
        if (contactIds.contains(contact.id))
            Fail(Join(at, QStringLiteral("id")), QStringLiteral("contact %1 is described twice").arg(contact.id));
        checkGroups(contact, at);
        contactIds.insert(contact.id);
        book.entries.append(contact);
    }

    const QJsonArray dials = ReadArray(object, QStringLiteral("speedDials"), where);
    for (qsizetype i = 0; i < dials.size(); ++i) {
        const QString at = Join(where, QStringLiteral("speedDials[%1]").arg(i));
        if (!dials[i].isObject())
            Fail(at, QStringLiteral("an object is expected"));
        const QJsonObject dialObject = dials[i].toObject();
        SimSpeedDial dial;
        const QJsonValue position = dialObject.value(QStringLiteral("position"));
        if (position.isUndefined())
            Fail(Join(at, QStringLiteral("position")), QStringLiteral("is missing"));
        dial.position = quint16(ReadUnsigned(position, Join(at, QStringLiteral("position")), 9));
        if (dial.position < 1)
            Fail(Join(at, QStringLiteral("position")), QStringLiteral("a position from 1 to 9 is expected"));
        // The lookup sees the dials appended so far, which makes it the check for duplicates too.
        if (book.SpeedDial(dial.position))
            Fail(Join(at, QStringLiteral("position")), QStringLiteral("position %1 is bound twice").arg(dial.position));
        dial.contact = ReadId(dialObject, QStringLiteral("contact"), at);
        dial.number = ReadText(dialObject, QStringLiteral("number"), at, QString());
        book.speedDials.append(dial);
    }

    // Set only when the key is there, so a described 0 is reported as 0, while without the key
    // DatabaseSize works out an estimate.
    if (object.contains(QStringLiteral("databaseSize")))
        book.databaseSize = quint32(ReadUnsigned(object, QStringLiteral("databaseSize"), where, 0xFFFFFFFFu, 0));
    book.pageSize = int(ReadUnsigned(object, QStringLiteral("pageSize"), where, MaxPageSize, DefaultPageSize));
    // With a page size of 0, ReadContactIDs would return no identifiers, the same start index and
    // no last-page flag, and a reader following the pages would not get any further.
    if (book.pageSize < 1)
        Fail(Join(where, QStringLiteral("pageSize")), QStringLiteral("a page holds at least one contact"));
    book.refuseOpen = ReadFlag(object, QStringLiteral("refuseOpen"), where, false);
    book.keepStampOnCommit = ReadFlag(object, QStringLiteral("keepStampOnCommit"), where, false);

    const QJsonObject generate = ReadObject(object, QStringLiteral("generate"), where);
    if (!generate.isEmpty()) {
        const QString at = Join(where, QStringLiteral("generate"));
        SimContactsGeneration generation;
        // The limit is the room still left under MaxContacts, so described and generated contacts
        // together stay within it.
        generation.count = int(ReadUnsigned(generate, QStringLiteral("count"), at,
                                            quint64(MaxContacts - book.entries.size()), 0));
        generation.fieldsPerContact = int(ReadUnsigned(generate, QStringLiteral("fieldsPerContact"), at, 64, 5));
        generation.firstId = quint32(ReadUnsigned(generate, QStringLiteral("firstId"), at, 0xFFFFFFFFu, 0));
        generation.seed = quint32(ReadUnsigned(generate, QStringLiteral("seed"), at, 0xFFFFFFFFu, 1));
        // Marks where the generated contacts begin, since Generate appends to the same list.
        const qsizetype described = book.entries.size();
        book.Generate(generation);
        for (qsizetype i = described; i < book.entries.size(); ++i) {
            const quint32 id = book.entries[i].id;
            // An explicit firstId can run into a described contact: with contact 12 described,
            // firstId 10 and a count of 5 give 10 to 14 and fail at 12. The test for 0 catches a
            // count that wrapped past the largest 32-bit number.
            if (id == 0 || id == book.templateContact.id || contactIds.contains(id))
                Fail(Join(at, QStringLiteral("firstId")),
                     QStringLiteral("generated contact %1 has a described contact's identifier").arg(id));
        }
    }
    return book;
}

// The contacts depend on the order in which numbers are drawn from the sequence. An extra draw, or
// one moved, changes what follows it, even with the same seed.
void SimContactsBook::Generate(const SimContactsGeneration &generation)
{
    static const char16_t *const firstNames[] = {u"Anna", u"Ben", u"Clara", u"David", u"Eva", u"Felix", u"Greta",
                                                  u"Hugo", u"Ida", u"Jonas", u"Karla", u"Lukas", u"Mia", u"Noah",
                                                  u"Olga", u"Paul", u"Zoë", u"Søren", u"Łucja", u"Ярослав"};
    static const char16_t *const lastNames[] = {u"Adler", u"Becker", u"Conrad", u"Dietrich", u"Engel", u"Fischer",
                                                 u"Graf", u"Hoffmann", u"Iversen", u"Jansen", u"König", u"Lange",
                                                 u"Müller", u"Novak", u"Ortiz", u"Petrov", u"山田", u"Øster"};
    static const char16_t *const companies[] = {u"Northwind", u"Contoso", u"Fabrikam", u"Initech", u"Globex"};
    static const char16_t *const titles[] = {u"Engineer", u"Manager", u"Designer", u"Teacher", u"Nurse"};
    static const char16_t *const cities[] = {u"Berlin", u"Oslo", u"Kraków", u"Lyon", u"Porto", u"Tartu"};

    quint32 nextId = generation.firstId;
    if (nextId == 0) {
        // Without a firstId, numbering starts above the template and all present contacts:
        // template 0 with contacts 3 and 9 gives 10.
        nextId = templateContact.id + 1;
        for (const SimContact &contact : std::as_const(entries))
            nextId = std::max(nextId, contact.id + 1);
    }
    // Callers other than FromJson may pass any count, so it is limited here again; a negative one
    // makes no contacts.
    const int count = std::clamp(generation.count, 0, int(MaxContacts - entries.size()));
    const QList<FieldShape> &shapes = Shapes();
    Sequence random(generation.seed);
    // In UTC, so that the times are the same on every machine (no
    // daylight-saving gaps).
    const QDateTime epoch(QDate(2007, 1, 1), QTime(8, 0), Qt::UTC);
    entries.reserve(entries.size() + count);
    for (int i = 0; i < count; ++i) {
        SimContact contact;
        contact.id = nextId++;
        contact.accessCount = quint16(random.Next() % 20);
        // The times rise with the index: the random part is at most 59 seconds against a step of
        // 97, so neighbours are at least 38 seconds apart.
        contact.modified = epoch.addSecs(qint64(i) * 97 + random.Next() % 60);
        contact.uid = QStringLiteral("sim-%1-%2").arg(generation.seed).arg(contact.id);
        // About one contact in four joins a group. Without groups the draw itself is skipped, so
        // the same seed gives other contacts in a book that has groups.
        if (!groups.isEmpty() && random.Next() % 4 == 0)
            contact.groups.append(groups[random.Next() % groups.size()].id);
        // Both names are drawn before the fields, whatever their number, and kept for the whole
        // contact: when the shapes repeat, fields 10 and 11 show the same names as 0 and 1.
        const QString first = QString::fromUtf16(random.Pick(firstNames));
        const QString last = QString::fromUtf16(random.Pick(lastNames));
        for (int f = 0; f < generation.fieldsPerContact; ++f) {
            const FieldShape &shape = shapes[f % shapes.size()];
            QString value;
            // The cases follow the order of Shapes(). Field 12 comes to 12 % 10 = 2 and is a
            // second mobile number, with digits of its own.
            switch (f % shapes.size()) {
            case 0:
                value = first;
                break;
            case 1:
                value = last;
                break;
            case 2:
                value = QStringLiteral("+4917") + Digits(random, 8);
                break;
            // The home and the business telephone share one form of number.
            case 3:
            case 7:
                value = QStringLiteral("+4930") + Digits(random, 7);
                break;
            case 4:
                value = QStringLiteral("contact%1@example.org").arg(contact.id);
                break;
            case 5:
                value = QString::fromUtf16(random.Pick(companies));
                break;
            case 6:
                value = QString::fromUtf16(random.Pick(titles));
                break;
            case 8:
                value = QString::fromUtf16(random.Pick(cities));
                break;
            default:
                // The field number keeps repeated notes of one contact apart, such as fields 9 and
                // 19.
                value = QStringLiteral("Generated contact %1, field %2").arg(contact.id).arg(f);
                break;
            }
            contact.fields.append(
                SimContactField::Text(shape.uids, shape.vcardType, QString::fromLatin1(shape.label), value));
        }
        entries.append(contact);
    }
}

void SimContactsBook::Renumber(quint32 firstId)
{
    // Maps old identifiers to new ones for the speed dials. With firstId 5 and a group 6, contacts
    // 20 and 21 become 5 and 7, and a dial to 21 then names 7.
    QHash<quint32, quint32> given;
    quint32 next = firstId;
    for (SimContact &contact : entries) {
        // The template and the groups keep theirs: no contact takes one.
        while (next == templateContact.id || Group(next))
            ++next;
        given.insert(contact.id, next);
        contact.id = next++;
    }
    // Done in one pass after all contacts have their numbers, so that a new identifier equal to
    // another contact's old one is not translated twice. A dial whose contact is not in the list
    // keeps its number.
    for (SimSpeedDial &dial : speedDials)
        dial.contact = given.value(dial.contact, dial.contact);
    // The hint is only a starting point for Find; after renumbering the search begins at the top
    // again.
    findHint_ = 0;
}

const SimContact *SimContactsBook::Find(quint32 id) const
{
    // Both 0 and the template's own identifier mean the template, which is not part of entries.
    if (id == templateContact.id || id == 0)
        return &templateContact;
    // Contacts are mostly asked for in list order: look after the last hit
    // first, so that reading a large book is no quadratic search.
    const qsizetype n = entries.size();
    // Visits each entry at most once, wrapping at the end: with four contacts and the hint at 2,
    // the order is 2, 3, 0, 1. The modulo also brings back a hint that lies past the end, and an
    // empty list does not reach it.
    for (qsizetype step = 0; step < n; ++step) {
        const qsizetype i = (findHint_ + step) % n;
        if (entries[i].id == id) {
            // The hint changes although the method is const, so even plain lookups must not run at
            // the same time on one book.
            findHint_ = i + 1;
            return &entries[i];
        }
    }
    return nullptr;
}

SimContact *SimContactsBook::Find(quint32 id)
{
    // as_const selects the const overload; without it the method would call itself without end.
    return const_cast<SimContact *>(std::as_const(*this).Find(id));
}

// Returns null for an unknown group, which Renumber uses as the sign that a number is free of
// groups.
const SimCallerGroup *SimContactsBook::Group(quint32 id) const
{
    for (const SimCallerGroup &group : groups) {
        if (group.id == id)
            return &group;
    }
    return nullptr;
}

SimCallerGroup *SimContactsBook::Group(quint32 id)
{
    return const_cast<SimCallerGroup *>(std::as_const(*this).Group(id));
}

const SimSpeedDial *SimContactsBook::SpeedDial(quint16 position) const
{
    for (const SimSpeedDial &dial : speedDials) {
        if (dial.position == position)
            return &dial;
    }
    return nullptr;
}

quint32 SimContactsBook::DatabaseSize() const
{
    // A described size wins over the estimate, however many contacts there are.
    if (databaseSize)
        return *databaseSize;
    // A rough stand-in for the database file: a fixed head, a record per
    // contact and the values themselves.
    quint64 size = 8192;
    // A single contact with the UID "sim-1-1" and one field holding "Anna" comes to 8192 + 96 + 14
    // + 24 + 8 = 8334 bytes.
    for (const SimContact &contact : entries) {
        size += 96 + quint64(contact.uid.size()) * 2;
        for (const SimContactField &field : contact.fields)
            size += 24 + quint64(field.value.size());
    }
    // The sum is kept in 64 bits and capped, because the reply has only 32 bits for it.
    return quint32(std::min<quint64>(size, 0xFFFFFFFFu));
}

// Looks at the groups and the template as well as the contacts, so the new number is unused by all
// three: template 0, contacts 3 and 9 and group 12 give 13.
quint32 SimContactsBook::NewId() const
{
    quint32 largest = templateContact.id;
    for (const SimContact &contact : entries)
        largest = std::max(largest, contact.id);
    for (const SimCallerGroup &group : groups)
        largest = std::max(largest, group.id);
    return largest + 1;
}

void SimContactsBook::BindSpeedDial(const SimSpeedDial &dial)
{
    // Frees the position first, so that it has one dial at most; SpeedDial returns the first match
    // and would otherwise keep finding the old one.
    FreeSpeedDial(dial.position);
    speedDials.append(dial);
}

void SimContactsBook::FreeSpeedDial(quint16 position)
{
    // A position that is already free is no error: nothing matches and the list stays as it is.
    speedDials.removeIf([position](const SimSpeedDial &dial) { return dial.position == position; });
}

// Also what the request to close the database runs. The contacts themselves stay, while an edit
// still in progress is dropped.
void SimContactsBook::StartSession()
{
    databaseOpen = false;
    openContact.reset();
    editContact.reset();
}
