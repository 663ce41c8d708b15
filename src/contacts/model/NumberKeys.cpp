/*
 * Reduces phone numbers to short reversed keys and finds the contact that owns one. Keys on both
 * sides must come from NumberKey: the index files them that way, and its lookups take a finished
 * key, not a number. Filling can be spread over several BuildPart calls, each starting at the
 * position the previous one returned.
 */
#include "contacts/model/NumberKeys.h"

#include "contacts/model/FieldKinds.h"
#include "contacts/model/PhoneNumber.h"
#include "contacts/model/PhoneNumberList.h"
#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookEntry.h"

#include <algorithm>

namespace {

constexpr int KeyLength = 7;

bool IsKeyCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || u == u'#' || u == u'*' || u == u'+' || u == u'P' || u == u'W';
}

bool IsIndexedNumberKind(TFieldKind kind)
{
    switch (kind) {
    case FieldKind::Telephone:
    case FieldKind::Mobile:
    case FieldKind::Fax:
    case FieldKind::Pager:
    case FieldKind::Unlabelled30:
    case FieldKind::VideoCall:
        return true;
    default:
        return false;
    }
}

} // namespace

QString NumberKey(const QString &number)
{
    QString key;
    key.reserve(KeyLength);
    // Characters in front of the last seven are not looked at. "+1 5550123" gives "3210555", since
    // the loop ends before the blank, while "555-0123" meets the dash after "3210" and gives the
    // empty key.
    for (qsizetype i = number.size() - 1; i >= 0 && key.size() < KeyLength; --i) {
        // Only ASCII letters are upper-cased: "p" and "w" are the pause and
        // wait marks of a dial string.
        QChar c = number.at(i);
        if (c.unicode() >= u'a' && c.unicode() <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
        if (!IsKeyCharacter(c))
            return QString();
        key.append(c);
    }
    return key;
}

bool NumberKeysMatch(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    if (a.size() >= KeyLength && b.size() >= KeyLength)
        return QStringView(a).left(KeyLength) == QStringView(b).left(KeyLength);
    // A short key matches only itself: "112" has the key "211", which does not match the longer
    // "2110555".
    return a == b;
}

bool NumbersMatch(const QString &key, const QString &number)
{
    return NumberKeysMatch(key, NumberKey(number));
}

int FindNumberKey(const QString &key, const QStringList &keys)
{
    if (key.isEmpty())
        return -1;
    for (int i = 0; i < keys.size(); ++i) {
        if (NumberKeysMatch(key, keys.at(i)))
            return i;
    }
    return -1;
}

void TNumberIndex::Build(const TSymbianPhonebook &phonebook)
{
    ByKey.clear();
    // With a deadline that never expires, one call files the whole phonebook.
    BuildPart(phonebook, 0, QDeadlineTimer(QDeadlineTimer::Forever));
}

int TNumberIndex::BuildPart(const TSymbianPhonebook &phonebook, int position, const QDeadlineTimer &deadline)
{
    const int count = phonebook.Count();
    // The first contact is taken even when the deadline has already passed, so repeated calls get
    // to the end. The time is checked between contacts, not within one.
    for (bool first = true; position < count && (first || !deadline.hasExpired()); ++position, first = false) {
        const TSymbianPhonebookEntry *entry = phonebook.GetEntry(position);
        if (!entry)
            continue;
        const TSymbianPhoneNumberList &fields = entry->Fields();
        for (int f = 0; f < fields.Count(); ++f) {
            const TSymbianPhoneNumber *field = fields.GetField(f);
            if (!field || !IsIndexedNumberKind(field->GetKind()))
                continue;
            const QString key = NumberKey(field->GetValueText());
            // QHash::insert would replace an existing owner, so the contains test is what lets the
            // first contact keep its key.
            if (!key.isEmpty() && !ByKey.contains(key))
                ByKey.insert(key, TOwner{entry->ID(), position});
        }
    }
    return std::min(position, count);
}

std::optional<qint32> TNumberIndex::ContactIdOf(const QString &key) const
{
    const auto found = ByKey.constFind(key);
    if (key.isEmpty() || found == ByKey.cend())
        return std::nullopt;
    return found->ID;
}

TSymbianPhonebookEntry *TNumberIndex::ContactOf(const TSymbianPhonebook &phonebook, const QString &key) const
{
    const auto found = ByKey.constFind(key);
    if (key.isEmpty() || found == ByKey.cend())
        return nullptr;
    // The remembered position is only a hint: after contacts were added or removed another one may
    // stand there, so the id is compared before it is returned.
    TSymbianPhonebookEntry *atBuild = phonebook.GetEntry(found->Position);
    if (atBuild && atBuild->ID() == found->ID)
        return atBuild;
    // Costs a pass over the phonebook, and does so on each lookup of a contact that moved or left,
    // until the index is built again.
    for (int position = 0; position < phonebook.Count(); ++position) {
        TSymbianPhonebookEntry *entry = phonebook.GetEntry(position);
        if (entry && entry->ID() == found->ID)
            return entry;
    }
    return nullptr;
}
