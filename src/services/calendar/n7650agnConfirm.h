#pragma once
// The conditional write of the calendar's one write flow (n7650agnFlow.cpp):
// before a write changes or deletes an entry on the phone it reads the
// phone's copy under the entry's ID or UID, and it goes on only while that
// copy is the one the two copies last agreed on (the newer set tells by the
// time of the phone's last change, read from the head of one reply, the
// older set and the to-do list by the digest of the agreed copy). The
// agent lists no stamps or digests and answers a write with a status only,
// so this look costs one read per entry; what the phone keeps after the
// write is known from what was sent (CalendarTextLengths.h). Not for use
// outside the service.

#include "services/calendar/n7650agn.h"
#include "services/calendar/n7650agnKeys.h"

#include <QSet>

#include <array>
#include <optional>

template <class Keys>
std::unique_ptr<T7650CalendarBasicEntry> T7650Calendar::ReadPhoneCopy(const typename Keys::Key &key, quint8 mode)
{
    std::unique_ptr<T7650CalendarBasicEntry> copy;
    int status = 0;
    // Without callbacks: the write's own progress stands for it, and a copy
    // the phone would not give is simply not known.
    try {
        status = Keys::ReadEntry(*this, copy, mode, key, TPhoneCallbacks(), 0, 0, 0);
    } catch (const TCalendarException &) {
        status = clNoReply;
    }
    if (LinkLost())
        throw TCalendarException(clCommunicationError);
    if (status != 0 || LastEntrySkipped || !copy)
        return nullptr;
    copy->PhoneDigest = copy->ContentDigest();
    PhoneTextLengths.SeenWhole(*copy);
    return copy;
}

template <class Keys>
QSet<const T7650CalendarBasicEntry *>
T7650Calendar::ConfirmPhoneCopies(QList<TPhoneDelete> &toDelete, QList<T7650CalendarBasicEntry *> &toWrite,
                                  const QList<typename Keys::Key> &phoneKeys,
                                  const QSet<typename Keys::Key> &unfinished, quint8 mode)
{
    using Key = typename Keys::Key;
    const QSet<Key> onPhone(phoneKeys.begin(), phoneKeys.end());

    // The digests of the phone's entries under keys no entry here holds:
    // read once, and only when an entry's copy on the phone differs from
    // the agreed one. The agreed copy found among them proves that the
    // phone renumbered its entries and gave the entry's ID to another.
    std::optional<QSet<QByteArray>> strays;
    const auto keptElsewhere = [&](const QByteArray &agreed) {
        if (!strays) {
            strays.emplace();
            QSet<Key> held;
            for (int i = 0; i < GetCount(); ++i)
                held.insert(Keys::Of(*GetEntry(i)));
            for (int i = 0; i < GetDeletedCount(); ++i)
                held.insert(Keys::Of(*GetDeletedEntry(i)));
            for (const Key &key : phoneKeys) {
                if (held.contains(key) || Keys::IsUnreadable(*this, key))
                    continue;
                if (const auto copy = ReadPhoneCopy<Keys>(key, mode))
                    strays->insert(copy->PhoneDigest);
            }
        }
        return strays->contains(agreed);
    };
    // The entries whose ID holds another entry, with the phone's copy
    // there, settled once both lists are done with them.
    std::vector<TBothKept> givenAway;

    // Whether the entry goes to the phone in this write.
    const auto confirmed = [&](T7650CalendarBasicEntry &held, bool removedCopy) {
        const Key key = Keys::Of(held);
        // The record a cut write of ours made holds nothing of the phone's.
        if (unfinished.contains(key))
            return true;
        // Where the phone dates its changes, the same date is the same copy,
        // told by the head of one reply.
        TDateTime lastChange = 0;
        const bool dated = held.GetLastModifiedDate() != 0 && Keys::ReadLastChange(*this, key, lastChange);
        if (LinkLost())
            throw TCalendarException(clCommunicationError);
        if (dated && lastChange == held.GetLastModifiedDate())
            return true;
        std::unique_ptr<T7650CalendarBasicEntry> phone = ReadPhoneCopy<Keys>(key, mode);
        if (!phone) {
            LastWrite.Left << held.GetText();
            return false;
        }
        TEntryCopies copies;
        copies.BoundToPhone = true;
        copies.OnPhone = true;
        copies.UserChanged = true;
        copies.PhoneChanged = PhoneCopyChanged(held, *phone);
        copies.IdHoldsAnother = copies.PhoneChanged && Keys::MayBeGivenAway && !held.PhoneDigest.isEmpty()
                                && keptElsewhere(held.PhoneDigest);
        switch (ResolveWrite(copies, false)) {
        case TWriteOutcome::Write:
            return true;
        case TWriteOutcome::AskBeforeMakingAgain:
            givenAway.push_back({&held, removedCopy, std::move(phone)});
            return false;
        case TWriteOutcome::SettleAsRead:
            // Both sides made the same change: nothing to keep apart.
            if (!removedCopy && !held.Deleted && held.GetStorage() == 0 && held.ContentDigest() == phone->PhoneDigest) {
                held.PhoneDigest = phone->PhoneDigest;
                held.SetLastModifiedDate(phone->GetLastModifiedDate());
                held.SetChanged(false);
                return false;
            }
            BothKept.push_back({&held, removedCopy, std::move(phone)});
            return false;
        case TWriteOutcome::Skip:
            return false;
        }
        return false;
    };

    // Not sent, and kept with their marks for the next write.
    QSet<const T7650CalendarBasicEntry *> notSent;
    for (TPhoneDelete &d : toDelete) {
        if (!d.Entry)
            continue;
        if (confirmed(*d.Entry, d.IsRemovedCopy))
            d = Keys::Delete(Keys::Of(*d.Entry), d.Entry, d.IsRemovedCopy);
        else
            notSent.insert(d.Entry);
    }
    toDelete.removeIf([&notSent](const TPhoneDelete &d) { return d.Entry && notSent.contains(d.Entry); });
    for (T7650CalendarBasicEntry *entry : QList<T7650CalendarBasicEntry *>(toWrite)) {
        const Key key = Keys::Of(*entry);
        // Made on the phone anew: nothing there to put it over.
        if (!Keys::IsSet(key) || !onPhone.contains(key))
            continue;
        // An edit undone, or an entry a write of everything would send
        // unchanged: nothing of the user's to put over the phone's copy.
        if (!unfinished.contains(key) && !UserChangedCopy(*entry)) {
            entry->SetChanged(false);
            toWrite.removeOne(entry);
        } else if (!confirmed(*entry, false)) {
            notSent.insert(entry);
        }
    }
    toWrite.removeIf([&notSent](T7650CalendarBasicEntry *entry) { return notSent.contains(entry); });
    // The entry under the ID is the phone's own, new here; the user's copy
    // is bound to nothing: the computer's own, named, and not sent again
    // unless the user moves it to the phone. (A removed entry's copy goes:
    // where the phone keeps that entry now is not known here.)
    SettleKeptApart(givenAway, TCopyOutcome::KeepOursOnly);
    SettleBothKept();
    return notSent;
}

template <class Keys>
void T7650Calendar::LearnPhoneCopy(T7650CalendarBasicEntry &entry, quint8 mode)
{
    entry.SetChanged(false);
    // Where the phone's text lengths tell what it keeps of what was sent,
    // that is the agreed copy, learned without a request.
    if (const std::optional<std::array<QString, 3>> texts = PhoneTextLengths.KeptTexts(entry)) {
        entry.PhoneDigest = KeptDigest(entry, *texts);
        // The newer set's phone moved the date of its last change to one
        // not known here: a later look compares by content at once, and
        // the next read learns the date again.
        entry.SetLastModifiedDate(0);
        entry.SetChanged(false);
        return;
    }
    // Else the phone says what it kept. Agreed on what was sent until it
    // has, so that a link lost now leaves the copy agreed.
    entry.PhoneDigest = entry.ContentDigest();
    if (LinkLost())
        throw TCalendarException(clCommunicationError);
    const std::unique_ptr<T7650CalendarBasicEntry> kept = ReadPhoneCopy<Keys>(Keys::Of(entry), mode);
    if (!kept)
        return;
    PhoneTextLengths.Learn(entry, *kept);
    entry.PhoneDigest = kept->PhoneDigest;
    entry.SetLastModifiedDate(kept->GetLastModifiedDate());
    entry.SetChanged(false);
}

// The texts of the copies the two sides agree on are lengths the phone
// keeps whole.
template <class Keys>
void T7650Calendar::NoteAgreedTextLengths()
{
    for (int i = 0; i < GetCount(); ++i) {
        T7650CalendarBasicEntry &entry = *GetEntry(i);
        if (Keys::IsSet(Keys::Of(entry)) && !entry.PhoneDigest.isEmpty() && !UserChangedCopy(entry))
            PhoneTextLengths.SeenWhole(entry);
    }
}
