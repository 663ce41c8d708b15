// The container finds contacts through indexes; a plain scan of the list,
// written straight from the adding rules, must give the same contacts in the
// same order after any run of adds, merges, deletes and in-place edits.

#include "contacts/model/Phonebook.h"

#include "contacts/model/PhonebookEntry.h"

#include "PhonebookTestContacts.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <algorithm>

using namespace PhonebookTest;

namespace {


bool SameContactByRule(const TSymbianPhonebookEntry *a, const TSymbianPhonebookEntry *b)
{
    if (a->GetFirstName() != b->GetFirstName() || a->GetLastName() != b->GetLastName())
        return false;
    if (!a->GetMiddleName().isEmpty() && !b->GetMiddleName().isEmpty() && a->GetMiddleName() != b->GetMiddleName())
        return false;
    if (!a->GetFirstName().isEmpty() || !a->GetLastName().isEmpty())
        return true;
    return !a->GetCompany().isEmpty() && a->GetCompany() == b->GetCompany();
}

// The adding rules with every search a scan in list order. No phone, no
// model, no caller groups: the steps those need are the same code on both
// sides and have tests of their own.
class TScanningBook
{
public:
    std::vector<std::unique_ptr<TSymbianPhonebookEntry>> items, deleted;

    TSymbianPhonebookEntry *FindEntry(quint8 storage, qint16 id) const
    {
        for (const auto &entry : items)
            if (entry->PhoneStorage() == storage && entry->ID() == id)
                return entry.get();
        return nullptr;
    }
    // A contact from the phone's side passes by one the user changed.
    TSymbianPhonebookEntry *FindSame(const TSymbianPhonebookEntry *incoming, bool trusted) const
    {
        for (const auto &entry : items)
            if (SameContactByRule(incoming, entry.get()) && !(trusted && entry->Changed))
                return entry.get();
        return nullptr;
    }
    qint32 NewLocalID() const
    {
        qint32 smallest = 0;
        for (const auto &entry : items)
            smallest = std::min(smallest, entry->ID());
        return std::min(smallest - 1, -1);
    }
    void Delete(int position)
    {
        if (position < 0 || position >= int(items.size()))
            return;
        auto owned = std::move(items[size_t(position)]);
        items.erase(items.begin() + position);
        if (owned->ID() >= 1) {
            // The removal is the user's change, kept for the phone.
            owned->Changed = true;
            deleted.push_back(std::move(owned));
        }
    }
    void Remove(const TSymbianPhonebookEntry *entry)
    {
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].get() == entry)
                return Delete(int(i));
    }
    // Positions of the contacts with a name whose first, middle and last
    // name, each cut out where it first occurs, leave only blanks of `text`.
    std::vector<int> NamedIn(const QString &text) const
    {
        std::vector<int> positions;
        for (size_t i = 0; i < items.size(); ++i) {
            const TSymbianPhonebookEntry *entry = items[i].get();
            const QStringList names{entry->GetFirstName(), entry->GetMiddleName(), entry->GetLastName()};
            if (names.join(QString()).isEmpty())
                continue;
            QString rest = text;
            bool all = true;
            for (const QString &name : names) {
                const qsizetype at = name.isEmpty() ? 0 : rest.indexOf(name);
                all = all && at >= 0;
                if (at >= 0)
                    rest.remove(at, name.size());
            }
            if (all && rest.remove(QLatin1Char(' ')).isEmpty())
                positions.push_back(int(i));
        }
        return positions;
    }
    TSymbianPhonebookEntry *Add(std::unique_ptr<TSymbianPhonebookEntry> owned, bool trusted)
    {
        TSymbianPhonebookEntry *entry = owned.get();
        if (!trusted)
            entry->SetID(NewLocalID());
        // Giving up an id or a storage is no edit; the user's unwritten
        // edit is never replaced.
        if (TSymbianPhonebookEntry *held = FindEntry(1, qint16(entry->ID()))) {
            held->RebindID(NewLocalID());
            if (SameContactByRule(entry, held) && !held->Changed)
                Remove(held);
        }
        if (entry->ID() > 0) {
            if (TSymbianPhonebookEntry *held = FindEntry(0, qint16(entry->ID()))) {
                if (SameContactByRule(entry, held) && !held->Changed) {
                    held->RebindID(NewLocalID());
                    Remove(held);
                } else {
                    held->MoveStorage(1);
                    held->RebindID(NewLocalID());
                }
            }
        }
        TSymbianPhonebookEntry *target = FindSame(entry, trusted);
        if (!target || (target->ID() > 0 && entry->ID() > 0 && target->ID() != entry->ID())) {
            entry->Changed = !trusted;
            items.push_back(std::move(owned));
            return entry;
        }
        bool changed = target->Changed;
        if (trusted) {
            target->SetStorage(entry->PhoneStorage());
            target->SetID(entry->ID());
        }
        const QByteArray before = target->Fields().SaveToString();
        for (int i = 0; i < entry->Fields().Count(); ++i)
            target->Fields().AddField(entry->Fields().GetField(i), trusted ? 4 : 3);
        // An untrusted merge that added nothing leaves the contact as it was.
        if (!SameFields(target, entry) && (trusted || target->Fields().SaveToString() != before))
            changed = true;
        target->Changed = changed;
        return target;
    }
};

QString Describe(const std::vector<std::unique_ptr<TSymbianPhonebookEntry>> &items,
                 const std::vector<std::unique_ptr<TSymbianPhonebookEntry>> &deleted)
{
    QStringList parts;
    for (const auto &entry : items) {
        QString text = PhonebookTest::Describe(entry.get());
        for (int i = 0; i < entry->Fields().Count(); ++i)
            text += QLatin1Char(' ') + entry->Fields().GetField(i)->ValueText();
        parts << text;
    }
    parts << QStringLiteral("| deleted:");
    for (const auto &entry : deleted)
        parts << PhonebookTest::Describe(entry.get());
    return parts.join(QStringLiteral("; "));
}

QString Describe(const TSymbianPhonebook &book)
{
    std::vector<std::unique_ptr<TSymbianPhonebookEntry>> none;
    QStringList parts;
    for (int i = 0; i < book.Count(); ++i) {
        const TSymbianPhonebookEntry *entry = book.GetEntry(i);
        QString text = PhonebookTest::Describe(entry);
        for (int j = 0; j < entry->Fields().Count(); ++j)
            text += QLatin1Char(' ') + entry->Fields().GetField(j)->ValueText();
        parts << text;
    }
    parts << QStringLiteral("| deleted:");
    for (int i = 0; i < book.DeletedCount(); ++i)
        parts << PhonebookTest::Describe(book.GetDeletedEntry(i));
    return parts.join(QStringLiteral("; "));
}

// Few names, so that contacts meet often: the same person under another id,
// a middle name that one side lacks, nameless contacts of one company.
const char *const Firsts[] = {"", "Ann", "Bob", "Анна"};
const char *const Lasts[] = {"", "Lee", "Kim"};
const char *const Middles[] = {"", "", "M", "N"};
const char *const Companies[] = {"", "Acme", "Zeta"};
const char *const Numbers[] = {"+491", "+492", "+493"};

struct TRandomContact
{
    TContactFacts facts;
    const char *number = nullptr;

    std::unique_ptr<TSymbianPhonebookEntry> Make() const
    {
        auto entry = MakeContact(facts);
        if (number)
            entry->Fields().AddNewField(-1, QString(), S(number), 0, FieldKind::Mobile, FieldLocation::General, false,
                                        0);
        entry->Changed = facts.changed;
        return entry;
    }
};

template <typename T, size_t N> const T &Pick(QRandomGenerator &random, const T (&values)[N])
{
    return values[random.bounded(int(N))];
}

// Senders of messages as the contacts' names may make them: any order,
// blanks around, run together, a name too many, one text with a tab.
const QString SenderTexts[] = {S("Ann Lee"), S(" Lee  Ann "), S("AnnLee"), S("Ann M Lee"), S("Ann N Kim"),
                               S("Bob"),     S("Анна Kim"),   S("Ann Lee Jr"), S("Lee"), S("M"),
                               S("Ann\tLee"), S(" "),         QString()};

TRandomContact RandomContact(QRandomGenerator &random, bool trusted)
{
    TRandomContact contact;
    contact.facts.first = Pick(random, Firsts);
    contact.facts.last = Pick(random, Lasts);
    contact.facts.middle = Pick(random, Middles);
    contact.facts.company = Pick(random, Companies);
    contact.facts.changed = random.bounded(2) == 1;
    if (trusted) {
        // Phone ids that repeat, and local ids from the phone's cache.
        contact.facts.id = random.bounded(3) == 0 ? -random.bounded(1, 6) : random.bounded(1, 10);
        contact.facts.storage = quint8(random.bounded(2));
    }
    if (random.bounded(2) == 1)
        contact.number = Pick(random, Numbers);
    return contact;
}

} // namespace

TEST(PhonebookLookup, IndexesGiveWhatAScanOfTheListGives)
{
    for (quint32 seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        QRandomGenerator random(seed);
        TSymbianPhonebook book;
        TScanningBook scan;
        for (int step = 0; step < 400; ++step) {
            const int action = random.bounded(10);
            QString what;
            if (action < 6) {
                const bool trusted = random.bounded(2) == 1;
                const TRandomContact contact = RandomContact(random, trusted);
                const TSymbianPhonebookEntry *added = book.AddEntry(contact.Make(), trusted);
                const TSymbianPhonebookEntry *expected = scan.Add(contact.Make(), trusted);
                what = QStringLiteral("add %1 %2").arg(trusted ? "trusted" : "untrusted", Describe(added));
                int at = -1;
                for (size_t i = 0; i < scan.items.size(); ++i)
                    if (scan.items[i].get() == expected)
                        at = int(i);
                ASSERT_EQ(book.IndexOf(added), at) << step << " " << what.toStdString();
            } else if (action < 8 && book.Count() > 0) {
                const int position = random.bounded(book.Count());
                what = QStringLiteral("delete %1").arg(position);
                book.DeleteEntry(position);
                scan.Delete(position);
            } else if (book.Count() > 0) {
                // An editor changes a held contact in place.
                const int position = random.bounded(book.Count());
                const int part = random.bounded(6);
                const auto edit = [&](TSymbianPhonebookEntry *entry, const char *value, qint32 id) {
                    switch (part) {
                    case 0: entry->SetFirstName(S(value)); break;
                    case 1: entry->SetLastName(S(value)); break;
                    case 2: entry->SetMiddleName(S(value)); break;
                    case 3: entry->SetCompany(S(value)); break;
                    case 4: entry->SetID(id); break;
                    default: entry->SetStorage(quint8(id & 1)); break;
                    }
                };
                const char *value = part == 0 ? Pick(random, Firsts)
                                    : part == 1 ? Pick(random, Lasts)
                                    : part == 2 ? Pick(random, Middles)
                                                : Pick(random, Companies);
                const qint32 id = random.bounded(-4, 10);
                what = QStringLiteral("edit %1 part %2 to %3/%4").arg(position).arg(part).arg(S(value)).arg(id);
                edit(book.GetEntry(position), value, id);
                edit(scan.items[size_t(position)].get(), value, id);
            }
            ASSERT_EQ(Describe(book), Describe(scan.items, scan.deleted)) << step << " " << what.toStdString();
            ASSERT_EQ(book.NewLocalID(), scan.NewLocalID()) << step;
            for (const QString &sender : SenderTexts) {
                std::vector<int> named;
                for (const TSymbianPhonebookEntry *entry : book.EntriesNamedIn(sender))
                    named.push_back(book.IndexOf(entry));
                ASSERT_EQ(named, scan.NamedIn(sender)) << step << " " << what.toStdString() << " / "
                                                        << sender.toStdString();
            }
        }
    }
}

// A change of id or storage re-files the contact under them and leaves its
// name where it is; a name changed as well, before or after, is filed anew.
TEST(PhonebookLookup, IdAndStorageChangesKeepTheNameFiled)
{
    struct TCase
    {
        const char *name;
        bool moveFirst;     // storage 1, id 7 before the name changes
        const char *newLast; // empty: the name stays
        bool moveAfter;
    };
    const TCase cases[] = {
        {"storage and id only", true, "", false},
        {"name only", false, "Kim", false},
        {"moved, then renamed", true, "Kim", false},
        {"renamed, then moved", false, "Kim", true},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        TSymbianPhonebook book;
        TSymbianPhonebookEntry *ann = book.AddEntry(MakeContact({3, 0, "Ann", "Lee"}), true);
        book.AddEntry(MakeContact({4, 0, "Bob", "Lee"}), true);
        ASSERT_EQ(book.FindEntry(0, 3), ann);
        const quint64 filedBefore = book.NameFilings();

        const auto move = [ann] {
            ann->SetStorage(1);
            ann->SetID(7);
        };
        if (c.moveFirst)
            move();
        if (*c.newLast)
            ann->SetLastName(S(c.newLast));
        if (c.moveAfter)
            move();

        const bool moved = c.moveFirst || c.moveAfter;
        EXPECT_EQ(book.FindEntry(moved ? 1 : 0, moved ? 7 : 3), ann);
        EXPECT_EQ(book.FindEntry(0, 3), moved ? nullptr : ann);
        const char *last = *c.newLast ? c.newLast : "Lee";
        EXPECT_EQ(book.FindSameContact(MakeContact({0, 0, "Ann", last}).get()), ann);
        if (*c.newLast) {
            EXPECT_EQ(book.FindSameContact(MakeContact({0, 0, "Ann", "Lee"}).get()), nullptr);
        }
        // Only a changed name is read again.
        EXPECT_EQ(book.NameFilings() - filedBefore, *c.newLast ? 1u : 0u);
    }
}
