#pragma once
// TPhonebookLookup: the container's indexes over its contacts, by storage
// and id, by name and by the letters of their names, so that adding a contact (which compares it with every
// held one) costs the same whether the phone holds a hundred contacts or ten
// thousand. The indexes only narrow the search: the container still checks
// each candidate itself and keeps the first in list order, so its answers
// are those of a scan of the whole list.
//
// Contacts change through their fields, behind the container's back. A
// contact that reports a change is marked and filed again under its new keys
// just before the next look-up, so a burst of edits (a merge touches every
// field) costs one re-filing. A change of id or storage alone leaves the name
// where it is filed: a read from the phone moves every held contact off the
// phone first, and reading ten thousand names again for that would hold the
// window at the read's first contact.

#include <QHash>
#include <QString>
#include <QtGlobal>

#include <map>
#include <unordered_map>
#include <vector>

class TSymbianPhonebookEntry;

class TPhonebookLookup
{
public:
    using TCandidates = std::vector<TSymbianPhonebookEntry *>;

    // `order` grows with every contact added; it orders the candidates as
    // the container's list does.
    void Add(TSymbianPhonebookEntry *entry, quint64 order);
    void Remove(const TSymbianPhonebookEntry *entry);
    void Clear();
    // The contact's keys may have changed; it is filed again before the next
    // look-up. Contacts not held are ignored.
    void MarkChanged(const TSymbianPhonebookEntry *entry);
    // Only the contact's id or storage may have changed, not its names.
    void MarkIDChanged(const TSymbianPhonebookEntry *entry);
    void MarkAllChanged();
    // How many times a contact was filed under its name: adding one and
    // every re-filing after a change of its names.
    quint64 NameFilings() const { return NameFilingCount; }

    bool Holds(const TSymbianPhonebookEntry *entry) const { return Records.count(entry) != 0; }
    // The order the contact was added with; 0 when it is not held.
    quint64 OrderOf(const TSymbianPhonebookEntry *entry) const;

    // The contacts with that storage whose id equals `id` (null for none), in
    // no particular order.
    const TCandidates *WithID(quint8 storage, qint16 id);
    // The contacts that may be the same person as `entry`: those with the
    // same first and last name, or, when it has neither, those without
    // either and with the same company. Null for none.
    const TCandidates *WithSameName(const TSymbianPhonebookEntry *entry);
    // The contacts with a first, middle or last name whose names, blanks left
    // out, are made of the same characters as `text` without its blanks: the
    // only ones whose names can all occur in `text` with nothing but blanks
    // left over. Null for none.
    const TCandidates *WithNameLetters(const QString &text);
    // The smallest id held; 0 when no contact is held.
    qint32 SmallestID();
    // Whether some held contact has the id.
    bool HasID(qint32 id);

private:
    // First and last name, or the company of a contact without either.
    struct TNameKey
    {
        enum Kind : quint8 { None, Names, Company };
        Kind Type = None;
        QString First;
        QString Last;
        bool operator==(const TNameKey &other) const = default;
    };
    struct TNameKeyHash
    {
        size_t operator()(const TNameKey &key) const;
    };
    // What of a contact is to be filed again before the next look-up.
    enum TStale : quint8 { Fresh = 0, StaleID = 1, StaleName = 2 };
    struct TRecord
    {
        quint64 Order = 0;
        qint32 ID = 0;
        quint8 Storage = 0;
        TNameKey Name;
        // The letters of first, middle and last name; filed only when the
        // contact has one of them.
        QString Letters;
        bool LettersFiled = false;
        quint8 Stale = Fresh;
    };

    static TNameKey NameKeyOf(const TSymbianPhonebookEntry *entry);
    // The characters of `text` but blanks, sorted.
    static QString LettersOf(const QString &text);
    static bool IDFiled(qint32 id) { return id >= -32768 && id <= 32767; }
    static quint32 IDKey(quint8 storage, qint32 id) { return (quint32(storage) << 16) | quint16(qint16(id)); }

    void File(TSymbianPhonebookEntry *entry, TRecord &record);
    void Unfile(const TSymbianPhonebookEntry *entry, const TRecord &record);
    void FileID(TSymbianPhonebookEntry *entry, TRecord &record);
    void UnfileID(const TSymbianPhonebookEntry *entry, const TRecord &record);
    void FileName(TSymbianPhonebookEntry *entry, TRecord &record);
    void UnfileName(const TSymbianPhonebookEntry *entry, const TRecord &record);
    void MarkStale(const TSymbianPhonebookEntry *entry, quint8 stale);
    void Refresh();

    std::unordered_map<const TSymbianPhonebookEntry *, TRecord> Records;
    std::unordered_map<quint32, TCandidates> ByID;
    std::unordered_map<TNameKey, TCandidates, TNameKeyHash> ByName;
    QHash<QString, TCandidates> ByLetters;
    // How many held contacts carry each id: the smallest is the first.
    std::map<qint32, int> IDCounts;
    std::vector<const TSymbianPhonebookEntry *> DirtyEntries;
    quint64 NameFilingCount = 0;
};
