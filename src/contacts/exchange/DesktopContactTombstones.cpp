// What a contact gone from the list (deleted here or on the phone) left of
// its desktop card, as an import meets the card again: unchanged there since,
// the card stays out, for what one side deleted is not made again; changed
// there since, it comes in again, and the user hears of both.
//
// Failures: none thrown; each decision is a line for the user.

#include "contacts/exchange/DesktopContactNames.h"
#include "contacts/exchange/DesktopContactExchange.h"

#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookEntry.h"
#include "link/core/TraceLog.h"

#include <QCoreApplication>

namespace {

// A tombstone speaks for the cards of its own store only (or of any, left
// before stores were told apart): a card of that UID elsewhere is a copy.
bool SpeaksFor(const TSymbianPhonebookEntry &tombstone, const QString &store)
{
    return tombstone.Desktop.Store.isEmpty() || store.isEmpty() || tombstone.Desktop.Store == store;
}

} // namespace

void SettleDesktopTombstones(TSymbianPhonebook &phonebook, const QString &store, const QSet<QString> &uidsHere)
{
    QSet<QString> bound;
    for (int i = 0; i < phonebook.Count(); ++i)
        bound.insert(phonebook.GetEntry(i)->Desktop.Uid);
    QStringList done;
    for (const auto &tombstone : phonebook.DesktopTombstones()) {
        const QString &uid = tombstone->Desktop.Uid;
        // Bound to a contact again, or deleted on both sides: nothing is
        // left to keep out.
        if (bound.contains(uid) || (SpeaksFor(*tombstone, store) && !uidsHere.contains(uid)))
            done << uid;
    }
    for (const QString &uid : std::as_const(done))
        phonebook.ForgetDesktopTombstone(uid);
}

namespace {

// Tells the user what became of a card whose contact was deleted here.
void TellDeletedHere(const TSymbianPhonebookEntry &card, bool unchanged, const QString &where, QStringList *problems)
{
    const QString line =
        unchanged ? QCoreApplication::translate("TPhonebookForm",
                                                "%1 was deleted here or on the phone, and its card %2 did not change "
                                                "since: it was not imported again. To have it again, change the "
                                                "card and import again.")
                        .arg(ShownName(&card), where)
                  : QCoreApplication::translate("TPhonebookForm",
                                                "%1 was deleted here or on the phone, but its card was changed %2 "
                                                "since: it was imported again.")
                        .arg(ShownName(&card), where);
    CallLogger.Log(QStringLiteral("Contacts import: %1").arg(line));
    if (problems)
        *problems << line;
}

} // namespace

bool DeletedHereAndUnchangedThere(TSymbianPhonebook &phonebook, const TSymbianPhonebookEntry &card,
                                  const QString &store, const QString &where, QStringList *problems)
{
    const TSymbianPhonebookEntry *tombstone = phonebook.DesktopTombstone(card.Desktop.Uid);
    if (!tombstone || !SpeaksFor(*tombstone, store))
        return false;
    const bool unchanged = tombstone->Desktop.ItemDigest == card.Desktop.ItemDigest;
    TellDeletedHere(card, unchanged, where, problems);
    if (!unchanged)
        phonebook.ForgetDesktopTombstone(card.Desktop.Uid);
    return unchanged;
}

TSymbianPhonebookEntry *MarkedDeletedWithCard(const TSymbianPhonebook &phonebook, const QString &uid)
{
    if (uid.isEmpty())
        return nullptr;
    for (int i = 0; i < phonebook.Count(); ++i) {
        TSymbianPhonebookEntry *entry = phonebook.GetEntry(i);
        if (entry->Deleted && entry->Desktop.Agreed() && entry->Desktop.Uid == uid)
            return entry;
    }
    return nullptr;
}

bool KeepsMarkedDeletedOut(TSymbianPhonebook &phonebook, TSymbianPhonebookEntry &marked,
                           const TSymbianPhonebookEntry &card, const QString &where, QStringList *problems)
{
    const bool unchanged = marked.Desktop.ItemDigest == card.Desktop.ItemDigest;
    TellDeletedHere(card, unchanged, where, problems);
    // The card's copy is the one the user kept: it lives on in the
    // contact's place, to be written to the phone.
    if (!unchanged)
        phonebook.Undelete(&marked);
    return unchanged;
}
