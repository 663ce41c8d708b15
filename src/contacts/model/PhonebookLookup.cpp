/*
 * Finds a phonebook's contacts by storage and id, by name or company, and by the letters of the
 * name, without walking them all. Each contact has a record of the keys it is filed under, so its
 * old places can be found after the contact itself has changed. Changes only mark the record
 * stale; the next search re-files the marked contacts through Refresh before it answers. A contact
 * has to be removed before it is freed, because Refresh reads the contacts that still have
 * records.
 */
#include "contacts/model/PhonebookLookup.h"

#include "contacts/model/PhonebookEntry.h"

#include <QHash>

#include <algorithm>

namespace {

void Drop(std::vector<TSymbianPhonebookEntry *> &bucket, const TSymbianPhonebookEntry *entry)
{
    const auto at = std::find(bucket.begin(), bucket.end(), entry);
    if (at != bucket.end()) {
        // Order within a bucket does not matter: the container ranks the
        // candidates by their order of adding.
        *at = bucket.back();
        bucket.pop_back();
    }
}

} // namespace

size_t TPhonebookLookup::TNameKeyHash::operator()(const TNameKey &key) const
{
    return qHashMulti(0, quint8(key.Type), key.First, key.Last);
}

// The type keeps a company apart from a person: first name "Orion" alone gives Names, company
// "Orion" without a first or last name gives Company, though the texts are equal. A middle name
// has no say here.
TPhonebookLookup::TNameKey TPhonebookLookup::NameKeyOf(const TSymbianPhonebookEntry *entry)
{
    TNameKey key;
    key.First = entry->GetFirstName();
    key.Last = entry->GetLastName();
    if (!key.First.isEmpty() || !key.Last.isEmpty()) {
        key.Type = TNameKey::Names;
        return key;
    }
    // A contact without first and last name is matched by its company only.
    key.First = entry->GetCompany();
    key.Type = key.First.isEmpty() ? TNameKey::None : TNameKey::Company;
    return key;
}

// Sorting makes the order of the name parts irrelevant: "Al Bo" and "Bo Al" both give "ABlo". Case
// still counts, and anagrams share a key, so a hit is a candidate and not yet a match.
QString TPhonebookLookup::LettersOf(const QString &text)
{
    QString letters = text;
    letters.remove(QLatin1Char(' '));
    std::sort(letters.begin(), letters.end());
    return letters;
}

void TPhonebookLookup::File(TSymbianPhonebookEntry *entry, TRecord &record)
{
    FileID(entry, record);
    FileName(entry, record);
    record.Stale = Fresh;
}

void TPhonebookLookup::Unfile(const TSymbianPhonebookEntry *entry, const TRecord &record)
{
    UnfileID(entry, record);
    UnfileName(entry, record);
}

void TPhonebookLookup::FileID(TSymbianPhonebookEntry *entry, TRecord &record)
{
    record.ID = entry->ID();
    record.Storage = entry->PhoneStorage();
    if (IDFiled(record.ID))
        ByID[IDKey(record.Storage, record.ID)].push_back(entry);
    // Counted even for an id that is not filed in ByID, so HasID and SmallestID cover those
    // contacts too.
    ++IDCounts[record.ID];
}

// Works from the record and compares only the contact's address; the contact may hold another id
// by now.
void TPhonebookLookup::UnfileID(const TSymbianPhonebookEntry *entry, const TRecord &record)
{
    if (IDFiled(record.ID)) {
        const auto bucket = ByID.find(IDKey(record.Storage, record.ID));
        if (bucket != ByID.end()) {
            Drop(bucket->second, entry);
            if (bucket->second.empty())
                ByID.erase(bucket);
        }
    }
    // An id has to go with its last holder, or HasID and SmallestID would still report it.
    const auto count = IDCounts.find(record.ID);
    if (count != IDCounts.end() && --count->second == 0)
        IDCounts.erase(count);
}

void TPhonebookLookup::FileName(TSymbianPhonebookEntry *entry, TRecord &record)
{
    ++NameFilingCount;
    record.Name = NameKeyOf(entry);
    if (record.Name.Type != TNameKey::None)
        ByName[record.Name].push_back(entry);
    const QString first = entry->GetFirstName();
    const QString middle = entry->GetMiddleName();
    const QString last = entry->GetLastName();
    // The flag is needed beside the text: a name of spaces alone is filed under empty letters,
    // while a contact without any name is not filed here.
    record.LettersFiled = !first.isEmpty() || !middle.isEmpty() || !last.isEmpty();
    record.Letters = record.LettersFiled ? LettersOf(first + middle + last) : QString();
    if (record.LettersFiled)
        ByLetters[record.Letters].push_back(entry);
}

void TPhonebookLookup::UnfileName(const TSymbianPhonebookEntry *entry, const TRecord &record)
{
    if (record.LettersFiled) {
        const auto bucket = ByLetters.find(record.Letters);
        if (bucket != ByLetters.end()) {
            Drop(bucket.value(), entry);
            if (bucket.value().empty())
                ByLetters.erase(bucket);
        }
    }
    // Return only after the letters are unfiled: a contact with just a middle name and no company
    // has type None, yet sits in ByLetters.
    if (record.Name.Type == TNameKey::None)
        return;
    const auto bucket = ByName.find(record.Name);
    if (bucket != ByName.end()) {
        Drop(bucket->second, entry);
        if (bucket->second.empty())
            ByName.erase(bucket);
    }
}

void TPhonebookLookup::Add(TSymbianPhonebookEntry *entry, quint64 order)
{
    // Adding a contact again takes it out of its old places first, so it is never filed twice, and
    // gives it the new order.
    auto [at, added] = Records.try_emplace(entry);
    if (!added)
        Unfile(entry, at->second);
    at->second.Order = order;
    File(entry, at->second);
}

void TPhonebookLookup::Remove(const TSymbianPhonebookEntry *entry)
{
    const auto at = Records.find(entry);
    if (at == Records.end())
        return;
    Unfile(entry, at->second);
    // The contact may still stand in DirtyEntries; Refresh passes over it as it finds no record.
    Records.erase(at);
}

void TPhonebookLookup::Clear()
{
    Records.clear();
    ByID.clear();
    ByName.clear();
    ByLetters.clear();
    IDCounts.clear();
    DirtyEntries.clear();
}

void TPhonebookLookup::MarkStale(const TSymbianPhonebookEntry *entry, quint8 stale)
{
    const auto at = Records.find(entry);
    if (at == Records.end())
        return;
    // Listed only on the step from fresh to stale; later marks just add their bits.
    if (at->second.Stale == Fresh)
        DirtyEntries.push_back(entry);
    at->second.Stale |= stale;
}

void TPhonebookLookup::MarkChanged(const TSymbianPhonebookEntry *entry)
{
    MarkStale(entry, StaleID | StaleName);
}

void TPhonebookLookup::MarkIDChanged(const TSymbianPhonebookEntry *entry)
{
    MarkStale(entry, StaleID);
}

void TPhonebookLookup::MarkAllChanged()
{
    for (auto &[entry, record] : Records) {
        if (record.Stale == Fresh)
            DirtyEntries.push_back(entry);
        record.Stale = StaleID | StaleName;
    }
}

quint64 TPhonebookLookup::OrderOf(const TSymbianPhonebookEntry *entry) const
{
    const auto at = Records.find(entry);
    return at == Records.end() ? 0 : at->second.Order;
}

void TPhonebookLookup::Refresh()
{
    // Re-filing reads the names, which may fire no events; still, take the
    // list first so that nothing appended meanwhile is lost.
    std::vector<const TSymbianPhonebookEntry *> dirty;
    dirty.swap(DirtyEntries);
    for (const TSymbianPhonebookEntry *entry : dirty) {
        const auto at = Records.find(entry);
        // Fresh here means that Add has filed the contact anew since it was marked, or that it was
        // listed twice.
        if (at == Records.end() || at->second.Stale == Fresh)
            continue;
        TRecord &record = at->second;
        auto *held = const_cast<TSymbianPhonebookEntry *>(entry);
        UnfileID(entry, record);
        FileID(held, record);
        // A change of id or storage alone skips the name keys, which take several field reads to
        // build.
        if (record.Stale & StaleName) {
            UnfileName(entry, record);
            FileName(held, record);
        }
        record.Stale = Fresh;
    }
}

// Null when nothing matches, never an empty list, as emptied buckets are erased. The result points
// into the index, so use it before the next change or search.
const TPhonebookLookup::TCandidates *TPhonebookLookup::WithID(quint8 storage, qint16 id)
{
    Refresh();
    const auto at = ByID.find(IDKey(storage, id));
    return at == ByID.end() ? nullptr : &at->second;
}

// The key is read from the contact as it is now, so it need not be filed here; one that is filed
// is among its own candidates.
const TPhonebookLookup::TCandidates *TPhonebookLookup::WithSameName(const TSymbianPhonebookEntry *entry)
{
    Refresh();
    const TNameKey key = NameKeyOf(entry);
    if (key.Type == TNameKey::None)
        return nullptr;
    const auto at = ByName.find(key);
    return at == ByName.end() ? nullptr : &at->second;
}

const TPhonebookLookup::TCandidates *TPhonebookLookup::WithNameLetters(const QString &text)
{
    Refresh();
    const auto at = ByLetters.constFind(LettersOf(text));
    return at == ByLetters.cend() ? nullptr : &at.value();
}

qint32 TPhonebookLookup::SmallestID()
{
    Refresh();
    return IDCounts.empty() ? 0 : IDCounts.begin()->first;
}

bool TPhonebookLookup::HasID(qint32 id)
{
    Refresh();
    return IDCounts.count(id) != 0;
}
