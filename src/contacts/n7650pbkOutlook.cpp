// The exchange with the mail program's contact folders, and the helpers
// both desktop exchanges share.
// Items are reached by property name; the tables below are the mapping
// between those names and the contact's field kinds and locations.

#include "contacts/n7650pbkExchange.h"

#include "contacts/ImportOptions.h"
#include "contacts/PhonebookEntry.h"
#include "contacts/PhoneNumber.h"
#include "link/copies/EntryCopies.h"
#include "link/core/Locales.h"
#include "link/core/TraceLog.h"
#include "link/media/Bitmap.h"
#include "platform/DesktopContacts.h"
#include "platform/FileBatch.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QHash>

#include <algorithm>
#include <charconv>

namespace {

// Pictures travel from this version of the store on.
constexpr int kFirstPictureVersion = 11;
// A birthday this many days ahead or more is a placeholder, not a date.
constexpr double kFarFutureDays = 10000;
// Labels that tell apart numbers of one kind and place.
const QString kRadioPhone = QStringLiteral("Radio phone");
// The import attaches these labels and the export compares them character for character. With
// another text for the car, radio or company label, contacts holding the old one would be exported
// as ordinary numbers.
const QString kCarPhone = QStringLiteral("Car phone");
const QString kCompanyPhone = QStringLiteral("Company phone");
const QString kOtherPhone = QStringLiteral("Other phone");

// The rows are walked from top to bottom, and that is the order in which the item's fields are
// handed to the entry. Two rows may share a kind and place, as the two home numbers do.
struct TImportRow
{
    const char *Property;
    TFieldKind Kind;
    // Follows FieldLocation: 0 is general, 1 home, 2 business.
    int Location;
    // Points at one of the label constants above; null gives the field an empty label.
    const QString *Label;
    // Goes through the prefix rules.
    bool Number;
};

// Taken whatever the options say.
const TImportRow kNameAndNumberRows[] = {
    {"FirstName", FieldKind::FirstName, 0, nullptr, false},
    {"LastName", FieldKind::LastName, 0, nullptr, false},
    {"MiddleName", FieldKind::MiddleName, 0, nullptr, false},
    {"Title", FieldKind::NamePrefix, 0, nullptr, false},
    {"Suffix", FieldKind::NameSuffix, 0, nullptr, false},
    {"NickName", FieldKind::Nickname, 0, nullptr, false},
    {"CompanyName", FieldKind::Company, 0, nullptr, false},
    {"JobTitle", FieldKind::JobTitle, 0, nullptr, false},
    {"PrimaryTelephoneNumber", FieldKind::Telephone, 0, nullptr, true},
    {"MobileTelephoneNumber", FieldKind::Mobile, 0, nullptr, true},
    {"RadioTelephoneNumber", FieldKind::Mobile, 0, &kRadioPhone, true},
    {"CarTelephoneNumber", FieldKind::Mobile, 0, &kCarPhone, true},
    {"HomeTelephoneNumber", FieldKind::Telephone, 1, nullptr, true},
    {"Home2TelephoneNumber", FieldKind::Telephone, 1, nullptr, true},
    {"BusinessTelephoneNumber", FieldKind::Telephone, 2, nullptr, true},
    {"Business2TelephoneNumber", FieldKind::Telephone, 2, nullptr, true},
    {"CompanyMainTelephoneNumber", FieldKind::Telephone, 2, &kCompanyPhone, true},
    {"BusinessFaxNumber", FieldKind::Fax, 2, nullptr, true},
    {"HomeFaxNumber", FieldKind::Fax, 1, nullptr, true},
    {"OtherFaxNumber", FieldKind::Fax, 0, nullptr, true},
    {"OtherTelephoneNumber", FieldKind::Telephone, 0, &kOtherPhone, true},
    {"PagerNumber", FieldKind::Pager, 0, nullptr, true},
};

// Left out when only numbers are transferred; the birthday follows them.
const TImportRow kMoreRows[] = {
    {"Email1Address", FieldKind::Email, 0, nullptr, false},
    {"Email2Address", FieldKind::Email, 0, nullptr, false},
    {"Email3Address", FieldKind::Email, 0, nullptr, false},
};

// The address parts in the order they are taken, with the property's part
// name; the locations follow as business, home, other.
struct TAddressPart
{
    // The tail of a property name: "City" behind the prefix "HomeAddress" names "HomeAddressCity".
    const char *Part;
    TFieldKind Kind;
};
// Import, export, digest and SetOutlookAddress all walk this one table. A row added here is
// therefore read, written and cleared alike, but it also changes the digest of items that hold
// such a part, which then look changed on the card's side at the next exchange.
const TAddressPart kAddressParts[] = {
    {"PostOfficeBox", FieldKind::PostOfficeBox}, {"Street", FieldKind::Street}, {"PostalCode", FieldKind::PostalCode},
    {"City", FieldKind::City},                   {"State", FieldKind::Region},  {"Country", FieldKind::Country},
};
constexpr int kAddressImportOrder[] = {FieldLocation::Business, FieldLocation::Home, FieldLocation::General};

// The location indexes the prefix table directly, so it has to be 0, 1 or 2; callers pass the
// FieldLocation constants or test the range first. Location 2 with "City" gives
// "BusinessAddressCity".
QString AddressProperty(int location, const char *part)
{
    static const char *const prefixes[] = {"OtherAddress", "HomeAddress", "BusinessAddress"};
    return QLatin1String(prefixes[location]) + QLatin1String(part);
}

// An address extension is not in the table, so it does not set off the writing of an address by
// itself; the export joins it to the street instead.
bool IsExportedAddressPart(TFieldKind kind)
{
    return std::any_of(std::begin(kAddressParts), std::end(kAddressParts),
                       [kind](const TAddressPart &part) { return part.Kind == kind; });
}

// A null label becomes an empty one, so callers without a label can leave the argument out.
void AddField(TSymbianPhonebookEntry &entry, const QString &text, int valueType, TFieldKind kind, int location,
              const QString *label = nullptr)
{
    entry.Fields().AddNewField(0, label ? *label : QString(), text, valueType, kind, location, false,
                               TSymbianPhoneNumberList::Append);
}

// The import of one contact item's properties.
void TakeProperties(T7650Phonebook &phonebook, const IDesktopContactItem &item, TSymbianPhonebookEntry &entry)
{
    // May be null: then no prefix rules are applied and nothing is held back.
    const TImportOptions *options = phonebook.ImportOptions;
    // The text is cleaned first, then the number goes through the prefix rules, and emptiness is
    // tested last, so a value that either step leaves empty adds no field.
    auto take = [&](const TImportRow &row) {
        QString text = CleanOutlookText(item.Text(QLatin1String(row.Property)));
        if (row.Number && options)
            text = ApplyPrefixRules(*options, text);
        // A property of blanks alone would give an empty field.
        if (!text.isEmpty())
            AddField(entry, text, TSymbianPhoneNumber::TextValue, row.Kind, row.Location, row.Label);
    };
    for (const TImportRow &row : kNameAndNumberRows)
        take(row);
    // ItemFields stops at the same point. If the two drifted apart, a field kind listed there but
    // not read here would look dropped from the card, and BringIn would delete it from the
    // contact.
    if (options && options->TransferNumbersOnly)
        return;
    for (const TImportRow &row : kMoreRows)
        take(row);
    // A note keeps its lines; the phone's note field holds them.
    const QString body = CleanOutlookNote(item.Text(QStringLiteral("Body")));
    // A note of blank lines alone is empty after cleaning and adds no field.
    if (!body.isEmpty())
        AddField(entry, body, TSymbianPhoneNumber::TextValue, FieldKind::Note, 0);
    // Every web address of the item, not only the first.
    for (const QString &page : item.Lines(QStringLiteral("WebPages"))) {
        const QString text = CleanOutlookText(page);
        if (!text.isEmpty())
            AddField(entry, text, TSymbianPhoneNumber::TextValue, FieldKind::WebAddress, 0);
    }

    const QDateTime birthday = item.Birthday();
    if (birthday.isValid()) {
        const TDateTime value = EncodeDateTime(birthday);
        // Dates count in days, so the limit lies 10000 days, about 27 years, after the present
        // moment. A birthday next month still passes, while one 40 years ahead is left out. The
        // value 0 stands for no date, as in PutBirthday.
        if (value != 0 && value < EncodeDateTime(QDateTime::currentDateTime()) + kFarFutureDays)
            AddField(entry, DateTimeFieldText(value), TSymbianPhoneNumber::DateTimeValue, FieldKind::Birthday, 0);
    }
    // The item's location is kept in the field, so the same part can come in up to three times,
    // once for each address.
    for (const int location : kAddressImportOrder) {
        for (const TAddressPart &part : kAddressParts) {
            const QString text = CleanOutlookText(item.Text(AddressProperty(location, part.Part)));
            if (!text.isEmpty())
                AddField(entry, text, TSymbianPhoneNumber::TextValue, part.Kind, location);
        }
    }
}

// An item without a picture and one whose bytes do not decode both leave the entry as it is, and
// no error is raised. The two therefore give the same digest.
void TakePicture(const IDesktopContactItem &item, TSymbianPhonebookEntry &entry)
{
    const QByteArray bytes = item.Picture();
    if (bytes.isEmpty())
        return;
    TBitmap picture;
    if (LoadBitmapFromData(bytes, &picture))
        entry.SetPicture(&picture);
}

// What an item can hold, as the import takes it with these options.
QSet<int> ItemFields(const TImportOptions *options)
{
    QSet<int> fields;
    // These are listed for all three places, since a property does not always keep the place. A
    // mobile number held under home is exported to MobileTelephoneNumber and comes back with
    // location 0, so the item has to answer for mobiles wherever they stand.
    for (const TImportRow &row : kNameAndNumberRows)
        AddCardFieldKind(fields, row.Kind, row.Location, true);
    if (options && options->TransferNumbersOnly)
        return fields;
    for (const TImportRow &row : kMoreRows)
        AddCardFieldKind(fields, row.Kind, row.Location, true);
    for (const TFieldKind kind : {FieldKind::Note, FieldKind::WebAddress, FieldKind::Birthday})
        AddCardFieldKind(fields, kind, FieldLocation::General, true);
    // An address property carries its place in its name, so each part counts for that place alone:
    // a missing home street says nothing about the business one.
    for (const int location : kAddressImportOrder) {
        for (const TAddressPart &part : kAddressParts)
            AddCardFieldKind(fields, part.Kind, location, false);
    }
    return fields;
}

// The item as an import would read it, as a digest.
QByteArray ItemDigest(T7650Phonebook &phonebook, const IDesktopContactItem &item, int version)
{
    // A scratch entry is filled just as the import fills one, so the digest follows the cleaning,
    // the prefix rules and the numbers-only option. Properties that the import does not read leave
    // it unchanged. No groups are set here, so a change of categories alone does not count as a
    // change of the card.
    TSymbianPhonebookEntry read;
    TakeProperties(phonebook, item, read);
    if (version >= kFirstPictureVersion)
        TakePicture(item, read);
    return DesktopExchangeDigest(read);
}

// Turns the exchange mode into a folder. The import allows the selection and the export does not,
// so exporting with exSelection ends as exNoFolder, as does an unknown mode.
bool OpenFolder(IDesktopContactStore *store, quint8 mode, bool allowSelection, IDesktopContactFolder *&folder)
{
    switch (mode) {
    case exDefaultFolder:
        return OpenOutlookContactsFolder(true, store, folder);
    case exPickedFolder:
        return OpenOutlookContactsFolder(false, store, folder);
    case exSelection:
        return allowSelection && GetOutlookSelection(store, folder);
    default:
        return false;
    }
}

} // namespace

// ---- shared by both exchanges ----

void CallExchangeProgress(const TPBExchangeProgress &progress, qint32 total, qint32 index, qint32 count, bool &cancel)
{
    // Without a callback the cancel flag keeps the value the caller gave it.
    if (!progress)
        return;
    try {
        // The callback asks for a stop through cancel, which goes by reference; the loops read it
        // after this call. What it set before throwing still counts.
        progress(total, index, count, cancel);
    } catch (...) {
        // The wait window's troubles must not end the exchange.
    }
}

// Runs the waiting events between two items, so that windows repaint and a click on cancel gets
// through. Handlers run in the middle of the exchange loop, so they must not alter the lists it
// walks. Without an application object there are no events to run.
void LetInterfaceBreathe()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

// Wider than a plain trim: control characters that are no white space, such as a zero character,
// go as well.
bool IsTrimmedChar(QChar c)
{
    return c.isSpace() || c.category() == QChar::Other_Control;
}

// Works on the two ends and leaves blanks inside alone: "  Ann Lee " becomes "Ann Lee". In a text
// of blanks alone the first loop runs up to the end, and the result is empty.
QString TrimControls(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsTrimmedChar(text.at(begin)))
        ++begin;
    while (end > begin && IsTrimmedChar(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

QString DateTimeFieldText(TDateTime value)
{
    // Fixed notation, as the field reads it back, in the fewest digits that
    // keep the value.
    char buffer[400];
    // The shortest fixed form of a double needs fewer than 400 characters even for the largest and
    // smallest values, so the result needs no check. It does not depend on the locale: 36526.5
    // gives "36526.5" with a point everywhere.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

// ---- writing into a card, finding a contact's card ----

QString TDesktopCardMerge::ReadBack(const QString &text, TReading reading) const
{
    // Brings a text into the form the import would give it, so that two texts count as equal when
    // they would reach the contact as the same value. Raw skips this and compares them as they
    // stand.
    if (reading == Raw)
        return text;
    if (reading == Note)
        return CleanOutlookNote(text);
    const QString clean = CleanOutlookText(text);
    // The prefix rules apply to numbers alone, and after the cleaning, in the same order as in
    // TakeProperties.
    return reading == Number && Options ? ApplyPrefixRules(*Options, clean) : clean;
}

// Writes a property when its meaning would change. With a reading that cleans, an item's "Anna "
// and the contact's "Anna" are the same, so the item is neither touched nor saved for the sake of
// a blank.
void TDesktopCardMerge::Put(const QString &property, const QString &value, TReading reading, const QString &written)
{
    const QString current = Card.Text(property);
    if (current == value || ReadBack(current, reading) == ReadBack(value, reading))
        return;
    // The written form may differ from the compared one: a note is compared with any line breaks
    // but stored with CR LF. A null text means that the value itself is written.
    const QString text = written.isNull() ? value : written;
    Card.SetText(property, text);
    // The card may hold the value already in another form (a number under
    // another type), and then it did not change.
    if (Card.Text(property) != current)
        Written = true;
}

void TDesktopCardMerge::PutLines(const QString &property, const QString &value, TReading reading)
{
    const QStringList current = Card.Lines(property);
    // The card's lines are joined for the comparison, so the lines "a" and "b" equal the value
    // "a", line break, "b".
    if (ReadBack(current.join(QLatin1Char('\n')), reading) == ReadBack(value, reading))
        return;
    // The whole value goes in as one element and replaces all the lines the property had.
    Card.SetLines(property, {value});
    if (Card.Lines(property) != current)
        Written = true;
}

// Adds to the list without removing anything. The comparison ignores case, so "Home" is not added
// beside "home".
void TDesktopCardMerge::AddLine(const QString &property, const QString &value)
{
    QStringList lines = Card.Lines(property);
    if (lines.contains(value, Qt::CaseInsensitive))
        return;
    lines.append(value);
    Card.SetLines(property, lines);
    Written = true;
}

void TDesktopCardMerge::PutBirthday(TDateTime value)
{
    // A date of 0 is no birthday: it would write 30 December 1899.
    if (value == 0)
        return;
    const QDateTime current = Card.Birthday();
    // Only the day is compared: a card that keeps the birthday with another time of day is not
    // rewritten. An invalid date in the card counts as none, and the value is written.
    if (current.isValid() && current.date() == DatePart(value))
        return;
    Card.SetBirthday(DecodeDateTime(value));
    Written = true;
}

namespace {

// Cards and contacts are found by one key: their names when they have
// any, else their company; none without either.
QString CardKey(QString first, QString last, QString company, bool trimmed)
{
    // The flag has to be the same for cards and contacts, or a name with a blank at its end would
    // be found on one side and not on the other.
    if (trimmed) {
        first = TrimControls(first);
        last = TrimControls(last);
        company = TrimControls(company);
    }
    // The leading letter keeps persons and companies apart, so a company "Acme" does not meet a
    // person whose first name is "Acme". The separator keeps the two names apart: "Ann" as first
    // name and "Ann" as last name give different keys.
    if (!first.isEmpty() || !last.isEmpty())
        return QStringLiteral("n") + first + QChar(0x1F) + last;
    if (!company.isEmpty())
        return QStringLiteral("c") + company;
    // Callers test for the empty key and skip it; otherwise all nameless cards would share one
    // name.
    return QString();
}

QString ContactKey(const TSymbianPhonebookEntry *entry, bool trimmed)
{
    return CardKey(entry->GetFirstName(), entry->GetLastName(), entry->GetCompany(), trimmed);
}

// Serves the messages, not the matching. The outer trim removes the blank that is left when one of
// the names is missing.
QString ShownName(const TSymbianPhonebookEntry *entry)
{
    const QString names = TrimControls(entry->GetFirstName() + QLatin1Char(' ') + entry->GetLastName());
    return names.isEmpty() ? TrimControls(entry->GetCompany()) : names;
}

} // namespace

// Returns one number for each card: the position in entries of the contact it belongs to, or -1.
// Cards are bound by UID first, and names are tried for what is left, so a renamed contact still
// finds its card. No position is given to two cards. A null problems list keeps the ambiguous
// names untold.
QList<int> MatchDesktopCards(const QList<TCardKeys> &cards, const QList<TSymbianPhonebookEntry *> &entries,
                             const TSymbianPhonebook &phonebook, bool trimmed, QStringList *problems)
{
    QList<int> match(cards.size(), -1);
    QSet<int> taken;

    // The UID first: a card is the card of the contact that keeps its UID.
    QHash<QString, int> byUid;
    for (int i = 0; i < entries.size(); ++i) {
        // When two contacts carry the same UID, the first in the list gets the card.
        if (!entries.at(i)->Desktop.Uid.isEmpty() && !byUid.contains(entries.at(i)->Desktop.Uid))
            byUid.insert(entries.at(i)->Desktop.Uid, i);
    }
    QSet<QString> uidsHere;
    for (int c = 0; c < cards.size(); ++c) {
        if (!cards.at(c).Contact || cards.at(c).Uid.isEmpty())
            continue;
        uidsHere.insert(cards.at(c).Uid);
        const auto it = byUid.constFind(cards.at(c).Uid);
        // When two cards carry the same UID, the first takes the contact. The second stays without
        // an owner, and the name pass skips it too, because its UID is among the bound ones.
        if (it != byUid.cend() && !taken.contains(*it)) {
            match[c] = *it;
            taken.insert(*it);
        }
    }

    // Everyone who might be the person of a card: the contacts to write and
    // the phonebook's, each once, but for those whose card is here.
    QList<const TSymbianPhonebookEntry *> people;
    QSet<const TSymbianPhonebookEntry *> seen;
    QSet<QString> boundUids;
    auto consider = [&](const TSymbianPhonebookEntry *entry) {
        // The same contact usually stands in entries and in the phonebook. Counted twice, it would
        // be its own rival, and no name would be unique.
        if (!entry || seen.contains(entry))
            return;
        seen.insert(entry);
        // Gathered from the whole phonebook, not just from the contacts being written: a card that
        // belongs to a contact outside this export must not go by name to another one.
        if (!entry->Desktop.Uid.isEmpty())
            boundUids.insert(entry->Desktop.Uid);
        // A contact whose card is in the folder is settled and does not compete for a name. One
        // whose UID is not found here may have a card under another UID, so it stays in.
        if (entry->Desktop.Uid.isEmpty() || !uidsHere.contains(entry->Desktop.Uid))
            people.append(entry);
    };
    for (const TSymbianPhonebookEntry *entry : entries)
        consider(entry);
    for (int i = 0; i < phonebook.Count(); ++i)
        consider(phonebook.GetEntry(i));

    // Then the names, for cards no contact is bound to: only one card and
    // one person of a name make a pair.
    QHash<QString, QList<int>> cardsByKey;
    for (int c = 0; c < cards.size(); ++c) {
        const TCardKeys &card = cards.at(c);
        // Passed over are groups, cards matched by UID, and cards whose UID belongs to some known
        // contact.
        if (!card.Contact || match.at(c) >= 0 || (!card.Uid.isEmpty() && boundUids.contains(card.Uid)))
            continue;
        const QString key = CardKey(card.First, card.Last, card.Company, trimmed);
        if (!key.isEmpty())
            cardsByKey[key].append(c);
    }
    QHash<QString, int> peopleByKey;
    for (const TSymbianPhonebookEntry *person : people) {
        const QString key = ContactKey(person, trimmed);
        // Counts people only for names that a free card bears; the other names cannot make a pair.
        if (cardsByKey.contains(key))
            ++peopleByKey[key];
    }
    QHash<const TSymbianPhonebookEntry *, int> positions;
    for (int i = 0; i < entries.size(); ++i)
        positions.insert(entries.at(i), i);
    for (int i = 0; i < entries.size(); ++i) {
        // If one contact stands in the list twice, say at 0 and 3, the later insert wins in
        // positions and only place 3 is tried by name.
        if (taken.contains(i) || positions.value(entries.at(i)) != i)
            continue;
        const QString key = ContactKey(entries.at(i), trimmed);
        const auto named = cardsByKey.constFind(key);
        // No free card bears the name, which is the plain case of a new contact, so nothing is
        // reported.
        if (key.isEmpty() || named == cardsByKey.cend())
            continue;
        // With one free card "Ann Lee" and two contacts of that name there is no telling whose it
        // is. Neither is matched, and a line is added for each of them that is being written.
        if (named->size() == 1 && peopleByKey.value(key) == 1) {
            match[named->first()] = i;
            taken.insert(i);
        } else if (problems) {
            *problems << QStringLiteral("More than one card or contact is named %1: the contact was written to a "
                                        "card of its own")
                             .arg(ShownName(entries.at(i)));
        }
    }
    return match;
}

// Returns before touching anything when the binding is the same, so an exchange that changes
// nothing does not mark the phonebook as unsaved. An empty UID leaves the former binding in place.
void BindToDesktopCard(TSymbianPhonebook &phonebook, TSymbianPhonebookEntry &entry, const QString &uid,
                       const QString &store)
{
    if (uid.isEmpty() || (entry.Desktop.Uid == uid && entry.Desktop.Store == store))
        return;
    entry.Desktop.Uid = uid;
    entry.Desktop.Store = store;
    phonebook.SetSaved(false);
}

// Tells a card the user deleted from one that was never written. The contact must be bound to this
// store, the card's UID must be missing from the folder, and the contact must be unchanged since
// the last exchange.
bool DeletedInDesktop(const TSymbianPhonebookEntry &entry, const QString &store, const QSet<QString> &uidsHere)
{
    // Only a card known to have lived in this very store: one bound
    // elsewhere, or before stores were told apart, is written as before.
    if (store.isEmpty() || entry.Desktop.Store != store || !entry.Desktop.Agreed()
        || uidsHere.contains(entry.Desktop.Uid))
        return false;
    // The user's change since wins over the delete.
    return entry.Desktop.Digest == DesktopExchangeDigest(entry);
}

// The name and the place go in with a single arg call, so a name that happens to contain "%2" is
// not taken for a placeholder. The translation is looked up by the context and the exact English
// text; changing either one loses it.
QString DeletedInDesktopLine(const TSymbianPhonebookEntry &entry, const QString &where)
{
    return QCoreApplication::translate("TPhonebookForm",
                                       "The card of %1 was deleted %2 and was not written again; to send it again, "
                                       "change the contact and export it again.")
        .arg(ShownName(&entry), where);
}

// A fingerprint of what an exchange carries: the fields in list order, then the groups, then the
// picture. The same fields in another order give another digest. The UID, the store and the kept
// digests are not part of it, so binding a contact does not make it look changed.
QByteArray DesktopExchangeDigest(const TSymbianPhonebookEntry &entry)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // Each part with its length, so that no two lists of parts read alike.
    const auto add = [&hash](const QByteArray &part) {
        // The parts "ab" and "c" go in as "2:ab1:c", while "a" and "bc" go in as "1:a2:bc";
        // without the lengths both would read "abc".
        hash.addData(QByteArray::number(part.size()) + ':');
        hash.addData(part);
    };
    const TSymbianPhoneNumberList &fields = entry.Fields();
    for (int i = 0; i < fields.Count(); ++i) {
        const TSymbianPhoneNumber *field = fields.GetField(i);
        add(QByteArray::number(int(field->GetKind())) + ',' + QByteArray::number(field->GetLocation()));
        add(field->FieldLabel().toUtf8());
        add(field->ValueText().toUtf8());
    }
    // The marker divides the group numbers from the fields before them; it goes in even when the
    // contact is in no group.
    add("groups");
    for (const qint32 group : entry.Groups.Values())
        add(QByteArray::number(group));
    // The pixels, not an encoding of them: the same picture gives the same
    // bytes each time.
    if (const TBitmap *picture = entry.GetPicture(); picture && !picture->isNull()) {
        // A null picture and a missing one add nothing, so they give the same digest.
        add("picture");
        add(SaveBitmapToData(picture, 0));
    }
    return hash.result().toHex();
}

// Stores the state both sides agree on, against which DecideCardWrite later measures changes. The
// card's digest has to be read after the last write to the card, or that write would look like a
// change made on the other side.
void RecordDesktopExchange(TSymbianPhonebook &phonebook, TSymbianPhonebookEntry &entry, const QByteArray &cardDigest)
{
    const QByteArray digest = DesktopExchangeDigest(entry);
    // When both digests are the same already, the phonebook is not marked as unsaved.
    if (entry.Desktop.Digest == digest && entry.Desktop.ItemDigest == cardDigest)
        return;
    entry.Desktop.Digest = digest;
    entry.Desktop.ItemDigest = cardDigest;
    phonebook.SetSaved(false);
}

// Decides from the two kept digests which side changed since the last exchange. The import uses
// the answer too, through Settle, where "leave the card" means that the card may come in.
TCardWrite DecideCardWrite(const TSymbianPhonebookEntry &entry, const QString &cardUid,
                           const QByteArray &cardDigestNow)
{
    // What the contact agreed on was with the card of its UID only.
    if (entry.Desktop.Uid.isEmpty() || entry.Desktop.Uid != cardUid)
        return TCardWrite::Write;
    // The card is the other copy here, in the place of the phone's.
    TEntryCopies copies;
    copies.BoundToPhone = true;
    copies.OnPhone = true;
    copies.ReadWhole = true;
    // A missing digest of the contact counts as a change here, while a missing digest of the card,
    // on the next line, counts as none. A contact bound without digests thus appears changed on
    // our side alone.
    copies.UserChanged = entry.Desktop.Digest.isEmpty() || entry.Desktop.Digest != DesktopExchangeDigest(entry);
    copies.PhoneChanged = !entry.Desktop.ItemDigest.isEmpty() && entry.Desktop.ItemDigest != cardDigestNow;
    switch (ResolveCopies(copies)) {
    case TCopyOutcome::KeepOurs:
        return TCardWrite::Write;
    case TCopyOutcome::KeepBoth:
        return TCardWrite::ChangedOnBoth;
    // For the remaining outcomes there is nothing of ours to write, and the card stays as it is.
    default:
        return TCardWrite::LeaveCard;
    }
}

QString ChangedOnBothLine(const TSymbianPhonebookEntry &entry, const QString &where)
{
    return QCoreApplication::translate("TPhonebookForm",
                                       "%1 was changed both here and %2 since the last exchange; neither was written "
                                       "over. Compare the two: to keep one, delete the other and exchange again.")
        .arg(ShownName(&entry), where);
}

// Worded to stand in the middle of a sentence, as in "was deleted in the desktop contacts and was
// not written again".
QString DesktopContactsSide()
{
    return QCoreApplication::translate("TPhonebookForm", "in the desktop contacts");
}

QString AddressBookSide()
{
    return QCoreApplication::translate("TPhonebookForm", "in the address book");
}

// Sorts the contacts once, before the first card is read. It keeps plain pointers to the
// phonebook's entries, so these must live as long as this object. Contacts whose card is not among
// uidsHere are set aside as candidates for Rebind, which is why that set has to be complete
// beforehand.
TContactsByCard::TContactsByCard(const TSymbianPhonebook &phonebook, const QSet<QString> &uidsHere)
{
    for (int i = 0; i < phonebook.Count(); ++i) {
        TSymbianPhonebookEntry *held = phonebook.GetEntry(i);
        // A contact bound before the exchange kept its digests cannot tell
        // which side changed: its card is matched by name, as it was then.
        if (!held || !held->Desktop.Agreed())
            continue;
        // If two contacts hold the same UID, the later one replaces the earlier one here.
        byUid_.insert(held->Desktop.Uid, held);
        if (!uidsHere.contains(held->Desktop.Uid))
            unbound_.append(held);
    }
}

// Finds the contact a card is bound to. A null result has two meanings that leave tells apart:
// true means skip this card, false means that no contact is known for it and the caller goes on.
// The digest comes as a function, so it is worked out only when a contact was found.
TSymbianPhonebookEntry *TContactsByCard::Meet(const QString &uid, const std::function<QByteArray()> &cardDigest,
                                              const QString &where, QStringList *problems, bool &leave) const
{
    leave = false;
    TSymbianPhonebookEntry *held = uid.isEmpty() ? nullptr : byUid_.value(uid);
    if (!held)
        return nullptr;
    return Settle(held, uid, cardDigest(), where, problems, leave);
}

// The second try, for a card whose UID no contact bears: some stores give a card a new UID. It
// looks among the contacts whose own card is missing. A single candidate is bound to the new UID;
// with several, the card comes in as a new contact and a line says so.
TSymbianPhonebookEntry *TContactsByCard::Rebind(TSymbianPhonebook &phonebook, const TSymbianPhonebookEntry &card,
                                                const QByteArray &cardDigest, const QString &where,
                                                QStringList *problems, bool &leave)
{
    leave = false;
    const QString uid = card.Desktop.Uid;
    const QString key = ContactKey(&card, false);
    QList<TSymbianPhonebookEntry *> candidates;
    for (TSymbianPhonebookEntry *held : std::as_const(unbound_)) {
        // Either test is enough: the digest finds a card with unchanged content, the name finds
        // one whose other fields were edited. A contact without names or company can be found by
        // its digest alone.
        if (held->Desktop.ItemDigest == cardDigest || (!key.isEmpty() && ContactKey(held, false) == key))
            candidates.append(held);
    }
    // Without a candidate this is simply a new card, and nothing is reported.
    if (uid.isEmpty() || candidates.isEmpty())
        return nullptr;
    QString line;
    TSymbianPhonebookEntry *held = nullptr;
    if (candidates.size() == 1) {
        held = candidates.first();
        // Taken off the list so that a later card of the same name cannot claim this contact as
        // well.
        unbound_.removeOne(held);
        // The old UID is needed for this removal, so it has to come before the contact gets the
        // new one.
        byUid_.remove(held->Desktop.Uid);
        byUid_.insert(uid, held);
        held->Desktop.Uid = uid;
        phonebook.SetSaved(false);
        line = QCoreApplication::translate("TPhonebookForm",
                                           "The card of %1 %2 has a new UID: it was taken as the card of the same "
                                           "contact, found by its name or content")
                   .arg(ShownName(held), where);
    } else {
        line = QCoreApplication::translate("TPhonebookForm",
                                           "The card of %1 %2 has a new UID, and more than one contact could be its "
                                           "own: it came in as a contact of its own")
                   .arg(ShownName(&card), where);
    }
    CallLogger.Log(QStringLiteral("Contacts import: %1").arg(line));
    if (problems)
        *problems << line;
    // Settling comes after the rebinding: DecideCardWrite answers Write for a contact that bears
    // another UID, and the card would be skipped.
    return held ? Settle(held, uid, cardDigest, where, problems, leave) : nullptr;
}

// Reads the export's decision from the import's side. LeaveCard means the contact has nothing
// newer, so it is returned to take the card in. Write means the contact is newer, and the card is
// passed over without a message. A change on both sides is passed over too, but with a line in the
// log and the problems.
TSymbianPhonebookEntry *TContactsByCard::Settle(TSymbianPhonebookEntry *held, const QString &uid,
                                                const QByteArray &cardDigest, const QString &where,
                                                QStringList *problems, bool &leave) const
{
    switch (DecideCardWrite(*held, uid, cardDigest)) {
    case TCardWrite::LeaveCard:
        return held;
    case TCardWrite::ChangedOnBoth: {
        const QString line = ChangedOnBothLine(*held, where);
        CallLogger.Log(QStringLiteral("Contacts import: %1").arg(line));
        if (problems)
            *problems << line;
        break;
    }
    case TCardWrite::Write:
        break;
    }
    leave = true;
    return nullptr;
}

// With anyPlace the kind is entered for general, home and business, and the given location is not
// used; without it, just the one pair of kind and place is entered.
void AddCardFieldKind(QSet<int> &fields, TFieldKind kind, int location, bool anyPlace)
{
    if (!anyPlace) {
        fields.insert(CardFieldKey(kind, location));
        return;
    }
    for (const int place : {FieldLocation::General, FieldLocation::Home, FieldLocation::Business})
        fields.insert(CardFieldKey(kind, place));
}

namespace {

bool IsNumberKind(TFieldKind kind)
{
    return kind == FieldKind::Telephone || kind == FieldKind::Mobile || kind == FieldKind::Fax
           || kind == FieldKind::Pager;
}

// A value as the card and the contact are compared by: a number by its
// dialable characters, as the prefix rules and the cards' own spacing leave
// them.
QString CardValueKey(const TSymbianPhoneNumber &field)
{
    const QString value = field.ValueText().trimmed();
    // Other values are compared as they stand apart from blanks at the ends; a difference in case
    // makes them different.
    if (!IsNumberKind(field.GetKind()))
        return value;
    // "+1 (555) 010-20" and "+1 555 01020" both become "+155501020", so spacing alone does not
    // make a number look replaced.
    QString dialable;
    for (const QChar c : value) {
        if (c.isDigit() || c == QLatin1Char('+') || c == QLatin1Char('*') || c == QLatin1Char('#'))
            dialable += c;
    }
    return dialable;
}

// The contact's values of the fields a card holds that the card no longer
// has go: a number replaced in the card is replaced here, not kept beside
// the new one. The names are the card's already; what the card cannot
// hold stays.
void DropWhatTheCardDropped(TSymbianPhonebookEntry &held, const TSymbianPhonebookEntry &card,
                            const QSet<int> &cardFields)
{
    // The key is the kind and the value, without the place. A number that the card returns under
    // another place is therefore still found, and the contact keeps its field.
    QSet<QString> cardValues;
    const TSymbianPhoneNumberList &from = card.Fields();
    for (int i = 0; i < from.Count(); ++i)
        cardValues.insert(QString::number(from.GetField(i)->GetKind()) + QLatin1Char(':')
                          + CardValueKey(*from.GetField(i)));
    TSymbianPhoneNumberList &fields = held.Fields();
    // Runs from the end because a deletion moves the fields behind it; going forward, the field
    // after a deleted one would be skipped.
    for (int i = fields.Count() - 1; i >= 0; --i) {
        const TSymbianPhoneNumber *field = fields.GetField(i);
        const TFieldKind kind = field->GetKind();
        if (kind == FieldKind::FirstName || kind == FieldKind::LastName || kind == FieldKind::MiddleName
            || kind == FieldKind::Company || kind == FieldKind::Picture)
            continue;
        // When only numbers are transferred, kinds such as e-mail are not in this set, so the
        // contact's addresses survive an import that did not read them.
        if (!cardFields.contains(CardFieldKey(kind, field->GetLocation())))
            continue;
        if (!cardValues.contains(QString::number(kind) + QLatin1Char(':') + CardValueKey(*field)))
            fields.DeleteField(i);
    }
}

} // namespace

// Takes ownership of the card's entry. With a contact at hand the entry is merged into it, and
// without one it becomes a new contact.
void TContactsByCard::BringIn(TSymbianPhonebook &phonebook, TSymbianPhonebookEntry *held,
                              std::unique_ptr<TSymbianPhonebookEntry> card, const QSet<int> &cardFields)
{
    // Has to run before the move below, after which card is empty and there is nothing left to
    // compare with.
    if (held && card)
        DropWhatTheCardDropped(*held, *card, cardFields);
    if (held)
        phonebook.TakeCardInto(held, std::move(card));
    else
        phonebook.AddEntry(std::move(card), false);
}

// The two lists run in parallel, so removed needs a mark for each entry. The order of those that
// stay is kept.
QList<TSymbianPhonebookEntry *> WithoutRemoved(const QList<TSymbianPhonebookEntry *> &entries,
                                               const QList<bool> &removed)
{
    QList<TSymbianPhonebookEntry *> left;
    left.reserve(entries.size());
    for (int i = 0; i < entries.size(); ++i) {
        if (!removed.at(i))
            left.append(entries.at(i));
    }
    return left;
}

// ---- the mail program ----

QString CleanOutlookText(const QString &text)
{
    QString cleaned = text;
    // Each break or tab becomes one blank and blanks are not merged: a CR LF between two words
    // leaves two. The ends are trimmed afterwards, so that blanks made here disappear there.
    for (QChar &c : cleaned) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
        else if (c == QChar(0x00B8))
            c = QChar(0x0435);
    }
    return TrimControls(cleaned);
}

QString CleanOutlookNote(const QString &text)
{
    QString note = text;
    // The pair goes first, then the single CR. The other way round, each CR LF would turn into two
    // line breaks.
    note.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    note.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = note.split(QLatin1Char('\n'));
    // Each line as any other text, but for its ends: a note's indentation
    // is its writer's.
    for (QString &line : lines) {
        for (QChar &c : line) {
            if (c == QLatin1Char('\t'))
                c = QLatin1Char(' ');
            else if (c == QChar(0x00B8))
                c = QChar(0x0435);
        }
    }
    // The trim covers the ends of the whole note, so blank lines before and after the text go
    // while the lines within keep their leading blanks.
    return TrimControls(lines.join(QLatin1Char('\n')));
}

// Adds a CR where a line break has none and leaves complete pairs alone, so running it twice
// changes nothing more. Three lines divided by LF and then CR LF end up with CR LF in both places.
QString NormalizeLineBreaks(const QString &text)
{
    QString result;
    // At most one character is added for each LF, so this room is enough.
    result.reserve(text.size() + text.count(QLatin1Char('\n')));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\n') && (i == 0 || text.at(i - 1) != QLatin1Char('\r')))
            result += QLatin1Char('\r');
        result += c;
    }
    return result;
}

// On failure folder is null and the result false, whether the store is missing, the user picked
// nothing, or the picked folder holds no contacts. The default folder is not asked about its
// content.
bool OpenOutlookContactsFolder(bool defaultFolder, IDesktopContactStore *store, IDesktopContactFolder *&folder)
{
    folder = nullptr;
    if (!store)
        return false;
    IDesktopContactFolder *opened = defaultFolder ? store->DefaultFolder() : store->PickFolder();
    if (!opened || (!defaultFolder && !opened->HoldsContacts()))
        return false;
    folder = opened;
    return true;
}

// The selected items come behind the same interface as a folder, so the import walks them with the
// same loop.
bool GetOutlookSelection(IDesktopContactStore *store, IDesktopContactFolder *&selection)
{
    selection = store ? store->Selection() : nullptr;
    return selection != nullptr;
}

// Empties all parts of one address of the item without saving it; a location outside the three
// known ones is ignored.
void SetOutlookAddress(IDesktopContactItem &item, int location)
{
    if (location < FieldLocation::General || location > FieldLocation::Business)
        return;
    for (const TAddressPart &part : kAddressParts)
        item.SetText(AddressProperty(location, part.Part), QString());
}

// The result is the number of contacts brought in, or exNoStore or exNoFolder when there was
// nothing to read from.
qint32 ImportFromOutlookDefaultFolder(T7650Phonebook &phonebook, const TPBExchangeProgress &progress)
{
    return ImportFromOutlook(phonebook, exDefaultFolder, progress);
}

qint32 ImportFromOutlookPickedFolder(T7650Phonebook &phonebook, const TPBExchangeProgress &progress)
{
    return ImportFromOutlook(phonebook, exPickedFolder, progress);
}

qint32 ImportFromOutlookSelection(T7650Phonebook &phonebook, const TPBExchangeProgress &progress)
{
    return ImportFromOutlook(phonebook, exSelection, progress);
}

// The store is owned here and closed on return, so no folder or item taken from it may be kept
// beyond the call.
qint32 ImportFromOutlook(T7650Phonebook &phonebook, quint8 mode, const TPBExchangeProgress &progress,
                         QStringList *problems)
{
    const std::unique_ptr<IDesktopContactStore> store = OpenDesktopContactStore();
    if (!store)
        return exNoStore;
    return ImportFromOutlook(phonebook, store.get(), store->Version(), mode, progress, problems);
}

// Reads the folder twice: first the UIDs of all its contacts, then the items one by one. Each item
// is matched to a contact, read into a new entry and merged or added. An exception in the second
// pass ends the import, but the count of what came in is still returned.
qint32 ImportFromOutlook(T7650Phonebook &phonebook, IDesktopContactStore *store, int version, quint8 mode,
                         const TPBExchangeProgress &progress, QStringList *problems)
{
    if (!store)
        return exNoStore;
    IDesktopContactFolder *folder = nullptr;
    if (!OpenFolder(store, mode, true, folder))
        return exNoFolder;

    // Items are numbered from 1, up to and including the total.
    const qint32 total = folder->Count();
    QSet<QString> uidsHere;
    for (qint32 index = 1; index <= total; ++index) {
        if (const IDesktopContactItem *item = folder->Item(index); item && item->IsContact())
            uidsHere.insert(item->Uid());
    }
    // Needs the full set of UIDs: with a partial one, contacts whose cards come later in the
    // folder would be taken for contacts that lost theirs.
    TContactsByCard bound(phonebook, uidsHere);
    const QSet<int> cardFields = ItemFields(phonebook.ImportOptions);

    qint32 added = 0;
    bool cancel = false;
    for (qint32 index = 1; index <= total; ++index) {
        try {
            CallExchangeProgress(progress, total, index, added, cancel);
            const IDesktopContactItem *item = folder->Item(index);
            if (!item)
                continue;
            // What the folder holds and the import leaves out is named, as
            // a file's import names it.
            const auto leftOut = [&](const QString &why) {
                // The item is named by its names, else by its company, else by its UID, so the
                // line is not left without a subject.
                QString name = TrimControls(item->Text(QStringLiteral("FirstName")) + QLatin1Char(' ')
                                            + item->Text(QStringLiteral("LastName")));
                if (name.isEmpty())
                    name = TrimControls(item->Text(QStringLiteral("CompanyName")));
                const QString line = why.arg(name.isEmpty() ? item->Uid() : name);
                CallLogger.Log(QStringLiteral("Contacts import: %1").arg(line));
                if (problems)
                    *problems << line;
            };
            if (!item->IsContact()) {
                leftOut(QCoreApplication::translate("TPhonebookForm",
                                                    "%1 is the card of a group, no contact: it was not imported"));
                continue;
            }
            bool leave = false;
            // Asked before the item is read in full, so that a card whose contact is newer, or
            // changed as well, is skipped early.
            TSymbianPhonebookEntry *held =
                bound.Meet(item->Uid(), [&] { return ItemDigest(phonebook, *item, version); },
                           DesktopContactsSide(), problems, leave);
            if (leave)
                continue;
            // Without import options the test below is skipped: the contact gets no groups, and no
            // item is left out for its categories.
            TIntegerList groups;
            // The item's categories are a list: joined into one text, a
            // category holding the list separator would split in two.
            if (phonebook.ImportOptions &&
                CategoriesToGroups(item->Categories(), phonebook.CallerGroupList(),
                                   phonebook.ImportOptions->OutlookMapping, groups) != cgMapped) {
                leftOut(QCoreApplication::translate("TPhonebookForm",
                                                    "%1 was not imported: the import options leave out its "
                                                    "categories"));
                continue;
            }

            auto entry = std::make_unique<TSymbianPhonebookEntry>();
            entry->SetPhonebook(&phonebook);
            for (const qint32 id : groups.Values())
                entry->Groups.AddUnique(id);
            TakeProperties(phonebook, *item, *entry);
            if (version >= kFirstPictureVersion)
                TakePicture(*item, *entry);
            // The contact knows its card from now on; an export finds it by
            // this, whatever the names become.
            entry->Desktop.Uid = item->Uid();
            entry->Desktop.Store = folder->Identity();
            // What came in is what the contact and its card agree on.
            entry->Desktop.Digest = DesktopExchangeDigest(*entry);
            // Not the same as the digest above, which includes the groups just set. ItemDigest
            // reads the item without groups, and it is that form which later exchanges compare.
            entry->Desktop.ItemDigest = ItemDigest(phonebook, *item, version);
            // Tried only now because it needs the card's names and digest, which exist once the
            // entry is filled.
            if (!held) {
                held = bound.Rebind(phonebook, *entry, entry->Desktop.ItemDigest,
                                    QStringLiteral("the desktop contacts"), problems, leave);
                if (leave)
                    continue;
            }
            TContactsByCard::BringIn(phonebook, held, std::move(entry), cardFields);
            // Counts contacts that were updated as well as new ones.
            ++added;
            // A stop asked for during the progress call takes effect here, after the item in hand
            // has been brought in.
            if (cancel)
                break;
        } catch (...) {
            // What was added so far stays; the rest is not read.
            break;
        }
    }
    // The files the folder passed over (too large to be anyone's card, or
    // holding none) are told to the caller and in the trace log.
    for (const QString &line : folder->Problems())
        CallLogger.Log(QStringLiteral("Contacts import: %1").arg(line));
    if (problems)
        *problems += folder->Problems();
    return added;
}

// Carries one contact into one item, property by property, and saves the item if something
// changed. The result tells whether it was saved; a failed save is raised as an error. Empty names
// and kinds the contact lacks leave the item's values alone, while an address is replaced as a
// whole.
bool CopyEntryToOutlook(T7650Phonebook &phonebook, IDesktopContactItem &item, IDesktopContactFolder *folder,
                        const TSymbianPhonebookEntry &entry, bool defaultFolder, bool newItem, int version)
{
    const TImportOptions *options = phonebook.ImportOptions;
    TDesktopCardMerge merge(options, item);
    // A new item counts as changed from the start, so it is saved even when no property had to be
    // written.
    if (newItem)
        merge.SetChanged();

    if (options) {
        const QStringList current = item.Categories();
        const QStringList categories =
            GroupsToCategories(current, phonebook.CallerGroupList(), options->OutlookMapping, entry.Groups);
        if (categories != current)
            item.SetCategories(categories);
    }

    // Numbers are compared after the prefix rules, as the import reads them, so a number that
    // differs only by what those rules alter is not written back.
    auto write = [&](const QString &property, const QString &value) {
        merge.Put(property, value, TDesktopCardMerge::Number);
    };
    auto writeName = [&](const char *property, const QString &value) {
        if (!value.isEmpty())
            merge.Put(QLatin1String(property), value);
    };

    const bool numbersOnly = options && options->TransferNumbersOnly;
    const TSymbianPhoneNumberList &fields = entry.Fields();
    // These counters hand out the numbered properties in field order: the first home number goes
    // to HomeTelephoneNumber, the next to Home2TelephoneNumber, and business numbers likewise.
    int homePhones = 0;
    int businessPhones = 0;
    int mobiles = 0;
    bool addressWritten[3] = {false, false, false};
    QStringList emails;
    QStringList webPages;

    for (int i = 0; i < fields.Count(); ++i) {
        const TSymbianPhoneNumber *field = fields.GetField(i);
        const TFieldKind kind = field->GetKind();
        const int location = field->GetLocation();
        const QString &value = field->ValueText();
        const QString &label = field->FieldLabel();
        // Names and numbers are finished inside the switch and go on to the next field; only the
        // remaining kinds reach the test for numbers alone below it.
        switch (kind) {
        case FieldKind::FirstName:
            writeName("FirstName", entry.GetFirstName());
            continue;
        case FieldKind::LastName:
            writeName("LastName", entry.GetLastName());
            continue;
        case FieldKind::MiddleName:
            writeName("MiddleName", entry.GetMiddleName());
            continue;
        case FieldKind::NameSuffix:
            writeName("Suffix", entry.GetSuffix());
            continue;
        case FieldKind::NamePrefix:
            writeName("Title", entry.GetPrefix());
            continue;
        case FieldKind::Nickname:
            // A card file shows the nickname like any other property: there
            // is nothing "invisible" in it to hold back.
            writeName("NickName", entry.GetNickname());
            continue;
        case FieldKind::Company:
            writeName("CompanyName", entry.GetCompany());
            continue;
        case FieldKind::JobTitle:
            writeName("JobTitle", entry.GetJobTitle());
            continue;
        case FieldKind::Telephone:
            if (location == FieldLocation::General)
                write(QStringLiteral("PrimaryTelephoneNumber"), value);
            else if (location == FieldLocation::Home)
                write(homePhones++ == 0 ? QStringLiteral("HomeTelephoneNumber")
                                        : QStringLiteral("Home2TelephoneNumber"),
                      value);
            else if (label == kCompanyPhone)
                write(QStringLiteral("CompanyMainTelephoneNumber"), value);
            else
                write(businessPhones++ == 0 ? QStringLiteral("BusinessTelephoneNumber")
                                            : QStringLiteral("Business2TelephoneNumber"),
                      value);
            continue;
        // The label is looked at before the counter, so a car or radio number does not use up the
        // mobile property. The first other mobile takes it, and later ones do not overwrite it.
        case FieldKind::Mobile:
            if (label == kCarPhone)
                write(QStringLiteral("CarTelephoneNumber"), value);
            else if (label == kRadioPhone)
                write(QStringLiteral("RadioTelephoneNumber"), value);
            else if (mobiles++ == 0)
                write(QStringLiteral("MobileTelephoneNumber"), value);
            continue;
        case FieldKind::Fax:
            write(location == FieldLocation::Home       ? QStringLiteral("HomeFaxNumber")
                  : location == FieldLocation::Business ? QStringLiteral("BusinessFaxNumber")
                                                        : QStringLiteral("OtherFaxNumber"),
                  value);
            continue;
        case FieldKind::Pager:
            write(QStringLiteral("PagerNumber"), value);
            continue;
        default:
            break;
        }
        if (numbersOnly)
            continue;
        // E-mail and web addresses are only collected here, because placing them needs the
        // complete list.
        if (kind == FieldKind::Email) {
            emails.append(value);
        } else if (kind == FieldKind::WebAddress) {
            webPages.append(value);
        } else if (kind == FieldKind::Note) {
            // Compared as the import reads a body, its line breaks whatever
            // they are; written with CR LF.
            merge.Put(QStringLiteral("Body"), value, TDesktopCardMerge::Note, NormalizeLineBreaks(value));
        } else if (kind == FieldKind::Birthday) {
            merge.PutBirthday(field->ValueDateTime());
        } else if (IsExportedAddressPart(kind) && location >= 0 && location <= 2 && !addressWritten[location]) {
            // The contact's address replaces the item's whole, so no part of
            // an older address lingers beside it; a part the item holds
            // already, a street on several lines among them, stays as it is,
            // and so does one the phone could not hold.
            addressWritten[location] = true;
            // The first part met for a location writes all six. A contact with just a business
            // city clears the item's business street, provided the phone model has a field for
            // that street.
            for (const TAddressPart &part : kAddressParts) {
                const QList<TSymbianPhoneNumber *> same = fields.ListKind(part.Kind, location);
                // A part the phone keeps no field for is the item's alone.
                if (same.isEmpty()
                    && !TSymbianPhoneNumber::IsFieldSupported(part.Kind, location, phonebook.ModelNumber()))
                    continue;
                // Of several fields of one kind and place the last one is written. None at all
                // gives an empty text, which clears the property.
                QString text = same.isEmpty() ? QString() : same.last()->ValueText();
                // An extension "Flat 2" and a street "High Street 5" are written as "Flat 2, High
                // Street 5". Without a street the extension is not written.
                if (part.Kind == FieldKind::Street && !text.isEmpty()) {
                    const TSymbianPhoneNumber *extension = fields.FindKind(FieldKind::AddressExtension, location);
                    const QString extra = extension ? extension->ValueText().trimmed() : QString();
                    if (!extra.isEmpty())
                        text = extra + QStringLiteral(", ") + text;
                }
                merge.Put(AddressProperty(location, part.Part), text);
            }
        }
    }

    // The first three addresses, each once: one the item holds already (in
    // any of its slots) keeps its place, and one that is new takes an empty
    // slot, or one holding an address the contact does not have.
    QStringList slots;
    for (int n = 1; n <= 3; ++n)
        slots << QStringLiteral("Email%1Address").arg(n);
    // Reads the item anew on each call, so an address written a moment ago counts as held, and a
    // duplicate in the contact takes no second slot.
    const auto held = [&](const QString &address) {
        return std::any_of(slots.cbegin(), slots.cend(), [&](const QString &slot) {
            return item.Text(slot).trimmed().compare(address.trimmed(), Qt::CaseInsensitive) == 0;
        });
    };
    // Looks through all the contact's addresses, not just the first three, so a slot that holds
    // the fourth is not given away.
    const auto contacts = [&](const QString &address) { return emails.contains(address.trimmed(), Qt::CaseInsensitive); };
    for (const QString &address : emails.mid(0, 3)) {
        if (held(address))
            continue;
        auto slot = std::find_if(slots.cbegin(), slots.cend(), [&](const QString &s) { return item.Text(s).isEmpty(); });
        // With slots a, b, c and a contact holding a, d, e, address a stays, d replaces b and e
        // replaces c. If each slot holds an address of the contact, nothing is replaced.
        if (slot == slots.cend())
            slot = std::find_if(slots.cbegin(), slots.cend(), [&](const QString &s) { return !contacts(item.Text(s)); });
        if (slot != slots.cend())
            merge.Put(*slot, address);
    }

    // Every web address, in the contact's order; a contact without any
    // leaves the item's as they are, as for every other property.
    if (!webPages.isEmpty()) {
        QStringList current;
        for (const QString &page : item.Lines(QStringLiteral("WebPages")))
            current << CleanOutlookText(page);
        // The lists are compared with their order, the item's pages cleaned as the import cleans
        // them. Any difference replaces the whole list.
        if (current != webPages) {
            item.SetLines(QStringLiteral("WebPages"), webPages);
            merge.SetChanged();
        }
    }

    // The phone re-encodes a picture (and may scale it): the item's stays
    // unless the contact's shows another.
    if (version >= kFirstPictureVersion) {
        const TBitmap *picture = entry.GetPicture();
        if (picture && !picture->isNull()) {
            TBitmap current;
            const QByteArray held = item.Picture();
            // The order of the tests matters: current holds a picture only once the item's bytes
            // have been decoded. A missing or unreadable picture is replaced without a comparison.
            if (held.isEmpty() || !LoadBitmapFromData(held, &current) || !SamePicture(current, *picture)) {
                const QByteArray bytes = SaveBitmapToData(picture, 100);
                if (!bytes.isEmpty()) {
                    item.SetPicture(bytes);
                    merge.SetChanged();
                }
            }
        }
    }

    // An item with nothing new is not saved, and the caller does not count it as updated.
    if (!merge.Changed())
        return false;
    if (!item.Save())
        throw EDesktopContactsError(item.ErrorString());
    // New items are born in the default folder; the move is best effort, the
    // item being saved either way.
    if (newItem && !defaultFolder && folder)
        item.Move(*folder);
    return true;
}

qint32 ExportToOutlookDefaultFolder(T7650Phonebook &phonebook, QList<TSymbianPhonebookEntry *> &entries,
                                    const TPBExchangeProgress &matching, const TPBExchangeProgress &creating)
{
    return ExportToOutlook(phonebook, entries, exDefaultFolder, matching, creating);
}

qint32 ExportToOutlookPickedFolder(T7650Phonebook &phonebook, QList<TSymbianPhonebookEntry *> &entries,
                                   const TPBExchangeProgress &matching, const TPBExchangeProgress &creating)
{
    return ExportToOutlook(phonebook, entries, exPickedFolder, matching, creating);
}

// The result is the number of items written, or exNoStore or exNoFolder. The entries list is
// shortened by the contacts that are settled, so a caller that needs the full list has to keep a
// copy.
qint32 ExportToOutlook(T7650Phonebook &phonebook, QList<TSymbianPhonebookEntry *> &entries, quint8 mode,
                       const TPBExchangeProgress &matching, const TPBExchangeProgress &creating, QStringList *problems)
{
    const std::unique_ptr<IDesktopContactStore> store = OpenDesktopContactStore();
    if (!store)
        return exNoStore;
    return ExportToOutlook(phonebook, store.get(), store->Version(), entries, mode, matching, creating, problems);
}

namespace {

qint32 ExportItems(T7650Phonebook &phonebook, IDesktopContactStore *store, int version,
                   QList<TSymbianPhonebookEntry *> &entries, quint8 mode, const TPBExchangeProgress &matching,
                   const TPBExchangeProgress &creating, QStringList *problems);

} // namespace

// Puts one file batch around the whole export, so that it is committed after a normal end and
// after an error alike.
qint32 ExportToOutlook(T7650Phonebook &phonebook, IDesktopContactStore *store, int version,
                       QList<TSymbianPhonebookEntry *> &entries, quint8 mode, const TPBExchangeProgress &matching,
                       const TPBExchangeProgress &creating, QStringList *problems)
{
    // The items' files reach the disk together at the end, on every way
    // out: the contacts that left the list went to items that are written.
    Zandrel::TFileBatch batch;
    qint32 updated = 0;
    try {
        updated = ExportItems(phonebook, store, version, entries, mode, matching, creating, problems);
    } catch (...) {
        QString why;
        // A failure to commit is only logged here; raising it would hide the first error, which is
        // passed on below.
        if (!batch.Commit(&why))
            CallLogger.Log(QStringLiteral("Contacts export: the written items failed too: %1").arg(why));
        throw;
    }
    QString why;
    // After a normal run a failed commit is the error itself, since the count would speak of items
    // that are not on the disk.
    if (!batch.Commit(&why))
        throw EDesktopContactsError(QStringLiteral("The contact items could not be written: %1").arg(why));
    return updated;
}

namespace {

// Works in three steps: settle which card belongs to which contact, write the matched cards, then
// create items for the contacts left over. Cancelling ends it between two items and returns the
// count so far.
qint32 ExportItems(T7650Phonebook &phonebook, IDesktopContactStore *store, int version,
                   QList<TSymbianPhonebookEntry *> &entries, quint8 mode, const TPBExchangeProgress &matching,
                   const TPBExchangeProgress &creating, QStringList *problems)
{
    if (!store)
        return exNoStore;
    IDesktopContactFolder *folder = nullptr;
    if (!OpenFolder(store, mode, false, folder))
        return exNoFolder;
    const bool defaultFolder = mode == exDefaultFolder;

    // Taken once for the progress display; entries keeps its length until the function is left.
    const qint32 count = qint32(entries.size());
    const qint32 total = folder->Count();
    qint32 updated = 0;
    qint32 matched = 0;
    bool cancel = false;

    // Matched contacts leave the list on every way out, a raised error
    // included: the items they went to are written.
    QList<bool> removed(entries.size(), false);
    // The shortening happens in the destructor, so it also runs on cancel and on an exception. It
    // is declared after removed and thus destroyed before it. Until then the positions in entries
    // stay fixed, which owners and removed rely on.
    struct TCompact
    {
        QList<TSymbianPhonebookEntry *> &List;
        const QList<bool> &Removed;
        ~TCompact() { List = WithoutRemoved(List, Removed); }
    } compact{entries, removed};

    // Which card is whose is settled over the whole folder first: a name
    // decides only when no other card or contact bears it.
    const QString folderId = folder->Identity();
    QList<TCardKeys> keys;
    QSet<QString> uidsHere;
    keys.reserve(total);
    for (qint32 i = 1; i <= total; ++i) {
        const IDesktopContactItem *item = folder->Item(i);
        // Groups and missing items get a key record too, with Contact false, so that position i -
        // 1 in the keys always belongs to item i.
        TCardKeys card;
        card.Contact = item && item->IsContact();
        if (card.Contact) {
            card.Uid = item->Uid();
            uidsHere.insert(card.Uid);
            card.First = item->Text(QStringLiteral("FirstName"));
            card.Last = item->Text(QStringLiteral("LastName"));
            card.Company = item->Text(QStringLiteral("CompanyName"));
        }
        keys.append(card);
    }
    QStringList told;
    // The messages go to a list of their own first, so they reach the log even when the caller
    // passed no problems list.
    const QList<int> owners = MatchDesktopCards(keys, entries, phonebook, false, &told);
    for (const QString &line : told)
        CallLogger.Log(QStringLiteral("Contacts export: %1").arg(line));
    if (problems)
        *problems += told;

    for (qint32 i = 1; i <= total; ++i) {
        CallExchangeProgress(matching, total, i, updated, cancel);
        if (cancel)
            return updated;
        IDesktopContactItem *item = folder->Item(i);
        const int position = owners.at(i - 1);
        if (item && position >= 0) {
            ++matched;
            TSymbianPhonebookEntry *entry = entries.at(position);
            // The card is digested as it stands now, before anything is written, to see whether it
            // changed since the last exchange.
            switch (DecideCardWrite(*entry, item->Uid(), ItemDigest(phonebook, *item, version))) {
            case TCardWrite::Write:
                if (CopyEntryToOutlook(phonebook, *item, folder, *entry, defaultFolder, false, version))
                    ++updated;
                // Digested again after the copy, so that the new state of the card is the agreed
                // one. This is recorded also when the copy found nothing to write.
                RecordDesktopExchange(phonebook, *entry, ItemDigest(phonebook, *item, version));
                break;
            // No digests are recorded here, so the conflict stays known and is reported again
            // until one side gives way.
            case TCardWrite::ChangedOnBoth: {
                const QString line = ChangedOnBothLine(*entry, DesktopContactsSide());
                CallLogger.Log(QStringLiteral("Contacts export: %1").arg(line));
                if (problems)
                    *problems << line;
                break;
            }
            case TCardWrite::LeaveCard:
                break;
            }
            // Set for all three decisions: a contact whose card was left alone must not get a
            // second card in the loop below.
            removed[position] = true;
            // Done even when the card was left alone, so that a contact matched by UID also learns
            // which store its card lives in.
            BindToDesktopCard(phonebook, *entry, item->Uid(), folderId);
        }
        LetInterfaceBreathe();
    }

    for (int position = 0; position < entries.size(); ++position) {
        if (removed.at(position))
            continue;
        // Asked before an item is created; otherwise a card the user deleted would come back with
        // the next export.
        if (DeletedInDesktop(*entries.at(position), folderId, uidsHere)) {
            const QString line = DeletedInDesktopLine(*entries.at(position), DesktopContactsSide());
            CallLogger.Log(QStringLiteral("Contacts export: %1").arg(line));
            if (problems)
                *problems << line;
            removed[position] = true;
            continue;
        }
        // The counting goes on from the matched contacts: with 10 contacts and 7 matched, the
        // first new one is reported as 8 of 10.
        ++matched;
        CallExchangeProgress(creating, count, matched, updated, cancel);
        if (cancel)
            return updated;
        const std::unique_ptr<IDesktopContactItem> item = store->CreateItem();
        if (!item)
            throw EDesktopContactsError(QStringLiteral("No new contact item"));
        // The result is not needed: a new item counts as changed, so the call either saves it or
        // raises an error.
        CopyEntryToOutlook(phonebook, *item, folder, *entries.at(position), defaultFolder, true, version);
        // The UID is read once the item has been saved and, for a picked folder, moved.
        BindToDesktopCard(phonebook, *entries.at(position), item->Uid(), folderId);
        // The contact is not marked as removed: contacts that went to new items stay in the
        // caller's list, unlike the matched ones.
        RecordDesktopExchange(phonebook, *entries.at(position), ItemDigest(phonebook, *item, version));
        LetInterfaceBreathe();
        ++updated;
    }
    return updated;
}

} // namespace

qint32 ImportFromLotusNotes(T7650Phonebook &, const TPBExchangeProgress &, const TPBExchangeProgress &)
{
    return 0;
}
