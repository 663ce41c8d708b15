#pragma once
// What the sweeps of cut and killed writes of new contacts look at: the
// simulated phone's contacts by their text values, the book after the next
// read, and each new contact once on each side after the next write.

#include "n7650pbkReadRig.h"

#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhoneNumber.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// The phone's contacts by each text value they hold, and the count of those
// that hold no text at all.
struct TContactsOnPhone
{
    QHash<QString, QList<qint32>> WithText;
    int Blank = 0;
};

inline TContactsOnPhone ContactsOnPhone(PhoneSim &sim)
{
    return sim.WithPhone([](PhoneDescription &p) {
        TContactsOnPhone found;
        for (const SimContact &c : p.contacts.entries) {
            bool any = false;
            for (const SimContactField &field : c.fields) {
                const QString value = UCS2ToWideStr(field.value);
                any = any || (!field.value.isEmpty() && field.kind == SimValueText && !value.trimmed().isEmpty());
                if (field.kind == SimValueText)
                    found.WithText[value].append(qint32(c.id));
            }
            found.Blank += any ? 0 : 1;
        }
        return found;
    });
}

// The book's one contact of that first name (a second fails the test).
inline TSymbianPhonebookEntry *OnlyContactNamed(const T7650Phonebook &book, const QString &first)
{
    TSymbianPhonebookEntry *found = nullptr;
    for (int i = 0; i < book.Count(); ++i) {
        TSymbianPhonebookEntry *entry = book.GetEntry(i);
        if (entry->GetFirstName() != first)
            continue;
        EXPECT_EQ(found, nullptr) << "twice here: " << first.toStdString();
        found = entry;
    }
    return found;
}

// After a read: each new contact once here, bound to the phone's copy where
// the phone holds it, else still to be written; no empty contact came in,
// and nothing was kept beside.
inline void ExpectNewContactsSettledByRead(const T7650Phonebook &book, PhoneSim &sim, const QStringList &firstNames)
{
    const TContactsOnPhone phone = ContactsOnPhone(sim);
    for (int i = 0; i < book.Count(); ++i) {
        const TSymbianPhonebookEntry *entry = book.GetEntry(i);
        EXPECT_GT(entry->Fields().Count(), 0) << "an empty contact came in: " << entry->ID();
    }
    for (const QString &first : firstNames) {
        SCOPED_TRACE(first.toStdString());
        const TSymbianPhonebookEntry *entry = OnlyContactNamed(book, first);
        ASSERT_NE(entry, nullptr);
        const QList<qint32> there = phone.WithText.value(first);
        EXPECT_LE(there.size(), 1);
        if (there.size() == 1) {
            EXPECT_EQ(entry->ID(), there.first());
            EXPECT_EQ(entry->PhoneStorage(), 0);
            EXPECT_FALSE(entry->StringUid.isEmpty());
        } else {
            EXPECT_LT(entry->ID(), 1);
            EXPECT_TRUE(entry->Changed);
        }
    }
    EXPECT_EQ(KeptBesideByRead(book), QStringList());
}

// After a write: each new contact once on the phone, whole (its last name
// and group there too), once here, bound to it and agreed; no empty contact
// on the phone; and a fresh read finds nothing the computer lacks.
inline void ExpectNewContactsOnceOnBothSides(T7650Phonebook &book, PhoneSim &sim, const QStringList &firstNames,
                                             const QString &lastName, qint32 group)
{
    const TContactsOnPhone phone = ContactsOnPhone(sim);
    EXPECT_EQ(phone.Blank, 0);
    for (const QString &first : firstNames) {
        SCOPED_TRACE(first.toStdString());
        const QList<qint32> there = phone.WithText.value(first);
        ASSERT_EQ(there.size(), 1);
        EXPECT_EQ(phone.WithText.value(lastName).count(there.first()), 1);
        const qint32 groups = sim.WithPhone([&](PhoneDescription &p) {
            const SimContact *c = p.contacts.Find(quint32(there.first()));
            return c ? qint32(c->groups.count(quint32(group))) : 0;
        });
        EXPECT_EQ(groups, 1);
        const TSymbianPhonebookEntry *entry = OnlyContactNamed(book, first);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->ID(), there.first());
        EXPECT_EQ(entry->PhoneStorage(), 0);
        EXPECT_FALSE(entry->Changed);
        EXPECT_GE(entry->Groups.IndexOf(group), 0);
    }
    EXPECT_EQ(KeptBesideByWrite(book), QStringList());
    EXPECT_EQ(book.ContactsWriteReport.Names(TCopyDone::NotMadeAgain), QStringList());
    const int held = book.Count();
    ASSERT_EQ(book.ReadFromPhone(0, false), 0);
    EXPECT_EQ(book.Count(), held);
}
