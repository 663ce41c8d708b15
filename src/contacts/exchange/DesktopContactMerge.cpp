// The property-wise merge into the user's desktop cards, shared by the
// mail program's folders and the address book: TDesktopContactMerge writes a
// property only where the card, read back as the import reads it, holds
// another value, and empties (or takes out of a list) only what the card
// still holds as the contact's; and a contact's card is found by identity
// (the UID it keeps), by its names only where they name one card and one
// contact.
//
// Failures: none thrown; a contact kept from a card by namesakes is a line
// for the user.

#include "contacts/exchange/DesktopContactNames.h"
#include "contacts/exchange/DesktopContactExchange.h"

#include "contacts/exchange/ImportOptions.h"
#include "contacts/model/PhonebookEntry.h"
#include "platform/DesktopContacts.h"

#include <QCoreApplication>
#include <QCryptographicHash>

#include <algorithm>

namespace {

// The birthday is a date, not a text property: it is owned under this name.
const QString BirthdayProperty = QStringLiteral("Birthday");

QString BirthdayText(const IDesktopCard &card)
{
    const QDateTime birthday = card.Birthday();
    return birthday.isValid() ? birthday.date().toString(Qt::ISODate) : QString();
}

} // namespace

QString TDesktopContactMerge::ReadBack(const QString &text, TReading reading) const
{
    if (reading == Raw)
        return text;
    if (reading == Note)
        return CleanDesktopContactNote(text);
    const QString clean = CleanOutlookText(text);
    return reading == Number && Options ? ApplyPrefixRules(*Options, clean) : clean;
}

QByteArray TDesktopContactMerge::Stamp(const QString &text)
{
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
}

QByteArrayList TDesktopContactMerge::Stamps(const QByteArray &owned)
{
    return owned.isEmpty() ? QByteArrayList() : owned.split(',');
}

void TDesktopContactMerge::Reach(const QString &property, TReach reach)
{
    Reaches.insert(property, std::move(reach));
}

void TDesktopContactMerge::ReachLines(const QString &property, bool list)
{
    IDesktopCard &card = Card;
    TReach reach;
    reach.List = list;
    reach.Write = [&card, property](const QStringList &lines) { card.SetLines(property, lines); };
    if (list) {
        reach.Values = [&card, property] { return card.Lines(property); };
    } else {
        reach.Values = [&card, property] {
            const QString text = card.Lines(property).join(QLatin1Char('\n'));
            return text.isEmpty() ? QStringList() : QStringList{text};
        };
    }
    Reach(property, std::move(reach));
}

QStringList TDesktopContactMerge::Held(const QString &property) const
{
    QStringList values;
    if (const auto reach = Reaches.constFind(property); reach != Reaches.cend())
        values = reach->Values();
    else
        values << (property == BirthdayProperty ? BirthdayText(Card) : Card.Text(property));
    values.removeAll(QString());
    return values;
}

void TDesktopContactMerge::Clear(const QString &property)
{
    if (const auto reach = Reaches.constFind(property); reach != Reaches.cend())
        reach->Write({});
    else if (property == BirthdayProperty)
        Card.SetBirthday(QDateTime());
    else
        Card.SetText(property, QString());
    Written = true;
}

void TDesktopContactMerge::DropValues(const QString &property, const QSet<QByteArray> &dropped)
{
    const TReach &reach = Reaches[property];
    const QStringList values = reach.Values();
    QStringList kept;
    for (const QString &value : values) {
        if (!dropped.contains(Stamp(value)))
            kept << value;
    }
    if (kept.size() == values.size())
        return;
    reach.Write(kept);
    Written = true;
}

void TDesktopContactMerge::Own(const QString &property)
{
    const QString text = Held(property).value(0);
    if (!text.isEmpty())
        Ours.insert(property, Stamp(text));
}

void TDesktopContactMerge::OwnValue(const QString &property, const QString &value,
                                    const std::function<bool(const QString &, const QString &)> &same)
{
    QByteArrayList stamps = Stamps(Ours.value(property));
    for (const QString &held : Held(property)) {
        if (!same(held, value))
            continue;
        const QByteArray stamp = Stamp(held);
        if (!stamps.contains(stamp))
            stamps << stamp;
    }
    if (!stamps.isEmpty())
        Ours.insert(property, stamps.join(','));
}

void TDesktopContactMerge::ClearDropped(const QMap<QString, QByteArray> &before,
                                        const std::function<bool(const QString &)> &leftAlone)
{
    // Last first: emptying a numbered property (the second e-mail address)
    // moves the ones after it up, and those are done by then.
    const QStringList properties = before.keys();
    for (auto it = properties.crbegin(); it != properties.crend(); ++it) {
        const QString &property = *it;
        const QByteArray &stamped = before[property];
        const bool list = Reaches.value(property).List;
        if (!list && Ours.contains(property))
            continue;
        if (leftAlone && leftAlone(property)) {
            if (list) {
                // Its values are not written this time: all of them stay ours.
                QByteArrayList stamps = Stamps(Ours.value(property));
                for (const QByteArray &stamp : Stamps(stamped)) {
                    if (!stamps.contains(stamp))
                        stamps << stamp;
                }
                Ours.insert(property, stamps.join(','));
            } else {
                Ours.insert(property, stamped);
            }
            continue;
        }
        if (list) {
            const QByteArrayList kept = Stamps(Ours.value(property));
            QSet<QByteArray> dropped;
            for (const QByteArray &stamp : Stamps(stamped)) {
                if (!kept.contains(stamp))
                    dropped.insert(stamp);
            }
            if (!dropped.isEmpty())
                DropValues(property, dropped);
        } else if (const QString current = Held(property).value(0);
                   !current.isEmpty() && Stamp(current) == stamped) {
            Clear(property);
        }
    }
}

void TDesktopContactMerge::Put(const QString &property, const QString &value, TReading reading, const QString &written)
{
    const QString current = Card.Text(property);
    if (current != value && ReadBack(current, reading) != ReadBack(value, reading)) {
        Card.SetText(property, written.isNull() ? value : written);
        // The card may hold the value already in another form (a number
        // under another type), and then it did not change.
        if (Card.Text(property) != current)
            Written = true;
    }
    if (!value.isEmpty())
        Own(property);
}

void TDesktopContactMerge::PutLines(const QString &property, const QString &value, TReading reading)
{
    if (!Reaches.contains(property))
        ReachLines(property, false);
    const QStringList current = Card.Lines(property);
    if (ReadBack(current.join(QLatin1Char('\n')), reading) != ReadBack(value, reading)) {
        Card.SetLines(property, {value});
        if (Card.Lines(property) != current)
            Written = true;
    }
    if (!value.isEmpty())
        Own(property);
}

void TDesktopContactMerge::AddLine(const QString &property, const QString &value, TReading reading,
                                   Qt::CaseSensitivity sensitivity)
{
    if (!Reaches.contains(property))
        ReachLines(property, true);
    const auto same = [this, reading, sensitivity](const QString &held, const QString &wanted) {
        return ReadBack(held, reading).compare(ReadBack(wanted, reading), sensitivity) == 0;
    };
    QStringList lines = Card.Lines(property);
    if (std::none_of(lines.cbegin(), lines.cend(), [&](const QString &line) { return same(line, value); })) {
        lines.append(value);
        Card.SetLines(property, lines);
        Written = true;
    }
    if (!value.isEmpty())
        OwnValue(property, value, same);
}

void TDesktopContactMerge::PutBirthday(TDateTime value)
{
    // A date of 0 is no birthday: it would write 30 December 1899.
    if (value == 0)
        return;
    const QDateTime current = Card.Birthday();
    if (!current.isValid() || current.date() != DatePart(value)) {
        Card.SetBirthday(DecodeDateTime(value));
        Written = true;
    }
    Own(BirthdayProperty);
}

QString TDesktopContactMerge::ValueKey(const QString &text, TReading reading, bool numbers) const
{
    // A number is what is dialled, however the card spaces it; an address
    // is the same in any case.
    const QString value = ReadBack(text, reading);
    return numbers ? DialledNumber(value) : value.trimmed().toCaseFolded();
}

void TDesktopContactMerge::DisownUnlessHolding(const QStringList &properties, const QStringList &values,
                                               TReading reading, bool numbers)
{
    QSet<QString> keys;
    for (const QString &value : values)
        keys.insert(ValueKey(value, reading, numbers));
    for (const QString &property : properties) {
        if (Ours.contains(property) && !keys.contains(ValueKey(Held(property).value(0), reading, numbers)))
            Ours.remove(property);
    }
}

QString TDesktopContactMerge::OverflowProperty(const QString &first)
{
    return QStringLiteral("More") + first;
}

void TDesktopContactMerge::ReachOverflow(const QString &first)
{
    IDesktopCard &card = Card;
    TReach reach;
    reach.List = true;
    reach.Values = [&card, first] { return card.Overflow(first); };
    reach.Write = [&card, first](const QStringList &values) { card.SetOverflow(first, values); };
    Reach(OverflowProperty(first), std::move(reach));
}

QStringList TDesktopContactMerge::PutOverflow(const QString &first, const QStringList &values, const QStringList &ours,
                                              TReading reading, bool numbers)
{
    const QString property = OverflowProperty(first);
    if (!Reaches.contains(property))
        ReachOverflow(first);
    const auto same = [this, reading, numbers](const QString &held, const QString &wanted) {
        return ValueKey(held, reading, numbers) == ValueKey(wanted, reading, numbers);
    };
    const QStringList held = Card.Overflow(first);
    QStringList wanted = held;
    QStringList added;
    for (const QString &value : values) {
        if (!value.isEmpty()
            && std::none_of(wanted.cbegin(), wanted.cend(), [&](const QString &each) { return same(each, value); })) {
            wanted << value;
            added << value;
        }
    }
    if (!added.isEmpty()) {
        // A card of fixed properties has no room for them: they stay here.
        if (!Card.SetOverflow(first, wanted))
            return added;
        if (Card.Overflow(first) != held)
            Written = true;
    }
    for (const QString &value : values + ours)
        OwnValue(property, value, same);
    return {};
}

namespace {

// Cards and contacts are found by one key: their names when they have
// any, else their company; none without either.
QString CardKey(QString first, QString last, QString company, bool trimmed)
{
    if (trimmed) {
        first = TrimControls(first);
        last = TrimControls(last);
        company = TrimControls(company);
    }
    if (!first.isEmpty() || !last.isEmpty())
        return QStringLiteral("n") + first + QChar(0x1F) + last;
    if (!company.isEmpty())
        return QStringLiteral("c") + company;
    return QString();
}

} // namespace

QString ContactKey(const TSymbianPhonebookEntry *entry, bool trimmed)
{
    return CardKey(entry->GetFirstName(), entry->GetLastName(), entry->GetCompany(), trimmed);
}

QString ShownName(const TSymbianPhonebookEntry *entry)
{
    const QString names = TrimControls(entry->GetFirstName() + QLatin1Char(' ') + entry->GetLastName());
    return names.isEmpty() ? TrimControls(entry->GetCompany()) : names;
}

QList<int> MatchDesktopContacts(const QList<TDesktopContactKeys> &cards, const QList<TSymbianPhonebookEntry *> &entries,
                                const TSymbianPhonebook &phonebook, bool trimmed, QStringList *problems)
{
    QList<int> match(cards.size(), -1);
    QSet<int> taken;

    // The UID first: a card is the card of the contact that keeps its UID.
    QHash<QString, int> byUid;
    for (int i = 0; i < entries.size(); ++i) {
        if (!entries.at(i)->Desktop.Uid.isEmpty() && !byUid.contains(entries.at(i)->Desktop.Uid))
            byUid.insert(entries.at(i)->Desktop.Uid, i);
    }
    QSet<QString> uidsHere;
    for (int c = 0; c < cards.size(); ++c) {
        if (!cards.at(c).Contact || cards.at(c).Uid.isEmpty())
            continue;
        uidsHere.insert(cards.at(c).Uid);
        const auto it = byUid.constFind(cards.at(c).Uid);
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
        if (!entry || seen.contains(entry))
            return;
        seen.insert(entry);
        if (!entry->Desktop.Uid.isEmpty())
            boundUids.insert(entry->Desktop.Uid);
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
        const TDesktopContactKeys &card = cards.at(c);
        if (!card.Contact || match.at(c) >= 0 || (!card.Uid.isEmpty() && boundUids.contains(card.Uid)))
            continue;
        const QString key = CardKey(card.First, card.Last, card.Company, trimmed);
        if (!key.isEmpty())
            cardsByKey[key].append(c);
    }
    QHash<QString, int> peopleByKey;
    for (const TSymbianPhonebookEntry *person : people) {
        const QString key = ContactKey(person, trimmed);
        if (cardsByKey.contains(key))
            ++peopleByKey[key];
    }
    QHash<const TSymbianPhonebookEntry *, int> positions;
    for (int i = 0; i < entries.size(); ++i)
        positions.insert(entries.at(i), i);
    for (int i = 0; i < entries.size(); ++i) {
        if (taken.contains(i) || positions.value(entries.at(i)) != i)
            continue;
        const QString key = ContactKey(entries.at(i), trimmed);
        const auto named = cardsByKey.constFind(key);
        if (key.isEmpty() || named == cardsByKey.cend())
            continue;
        if (named->size() == 1 && peopleByKey.value(key) == 1) {
            match[named->first()] = i;
            taken.insert(i);
        } else if (problems) {
            *problems << QCoreApplication::translate(
                             "TPhonebookForm",
                             "More than one card or contact is named %1: the contact was written to a "
                             "card of its own")
                             .arg(ShownName(entries.at(i)));
        }
    }
    return match;
}

void BindToDesktopContact(TSymbianPhonebook &phonebook, TSymbianPhonebookEntry &entry, const QString &uid,
                          const QString &store)
{
    if (uid.isEmpty() || (entry.Desktop.Uid == uid && entry.Desktop.Store == store))
        return;
    entry.Desktop.Uid = uid;
    entry.Desktop.Store = store;
    phonebook.SetSaved(false);
}
