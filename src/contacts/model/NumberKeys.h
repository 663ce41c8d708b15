#pragma once
// Telling which contact a logged number belongs to. A phone logs a number in
// whatever form the network handed it (with or without the country code), so
// numbers are compared by their last seven dialable characters: the key.
//
// TNumberIndex maps each key to the contact that owns it. It holds contact
// ids, never contact pointers, so a phonebook that is read again or replaced
// cannot leave it pointing at freed contacts: a stale id simply finds nobody.

#include <QDeadlineTimer>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

class TSymbianPhonebook;
class TSymbianPhonebookEntry;

// The last seven dialable characters of the number ("#", "*", "+", digits,
// "P", "W", upper-cased), last first. A blank, a dash or any other character
// among them makes the key empty: such a number is never matched.
QString NumberKey(const QString &number);
// Two keys are the same number: both non-empty, and either both at least
// seven characters long and equal in their first seven, or equal.
bool NumberKeysMatch(const QString &a, const QString &b);
// The key against the number's own key.
bool NumbersMatch(const QString &key, const QString &number);
// Position of the first key of the list that matches `key`; -1 for none or
// for an empty key.
int FindNumberKey(const QString &key, const QStringList &keys);

class TNumberIndex
{
public:
    // Files every telephone, mobile, fax, pager, kind-30 and video-call
    // field of the phonebook's contacts, in phonebook and field order; the
    // first contact to file a key keeps it.
    void Build(const TSymbianPhonebook &phonebook);
    // Files, as Build does, the contacts from `position` on until `deadline`
    // has passed (one contact at least), over an index cleared before the
    // first part; where the next part starts, the phonebook's count once
    // every contact is filed. A big phonebook takes longer to file than an
    // event-loop pass may last.
    int BuildPart(const TSymbianPhonebook &phonebook, int position, const QDeadlineTimer &deadline);
    void Clear() { ByKey.clear(); }

    bool IsEmpty() const { return ByKey.isEmpty(); }
    int Count() const { return int(ByKey.size()); }
    // The id of the contact owning the key; nothing for an empty key or one
    // nobody owns.
    std::optional<qint32> ContactIdOf(const QString &key) const;
    // That contact as the phonebook holds it now; null when it left.
    TSymbianPhonebookEntry *ContactOf(const TSymbianPhonebook &phonebook, const QString &key) const;

private:
    struct TOwner
    {
        qint32 ID = 0;
        // Where the contact stood at the build: checked first, so a lookup
        // scans only after the phonebook moved its contacts.
        int Position = 0;
    };
    // Keys are at most seven characters, so matching keys are equal ones.
    QHash<QString, TOwner> ByKey;
};
