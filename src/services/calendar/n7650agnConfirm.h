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

#include "link/copies/CopiesSync.h"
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
T7650Calendar::ConfirmPhoneCopies(TCopiesSync<T7650CalendarBasicEntry, T7650CalendarBasicEntry, typename Keys::Key> &sync,
                                  QList<TPhoneDelete> &toDelete, QList<T7650CalendarBasicEntry *> &toWrite,
                                  const QSet<typename Keys::Key> &onPhone, const QSet<typename Keys::Key> &unfinished,
                                  quint8 mode)
{
    using Key = typename Keys::Key;

    // Whether the entry goes to the phone in this write: the loop between
    // copies decides on what the look found.
    const auto confirmed = [&](T7650CalendarBasicEntry &held) {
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
            return sync.LookAgreed(held) == TWriteOutcome::Write;
        std::unique_ptr<T7650CalendarBasicEntry> phone = ReadPhoneCopy<Keys>(key, mode);
        if (!phone) {
            LastWrite.Left << held.GetText();
            return false;
        }
        return sync.Look(held, std::move(phone)) == TWriteOutcome::Write;
    };

    // Not sent, and kept with their marks for the next write.
    QSet<const T7650CalendarBasicEntry *> notSent;
    for (TPhoneDelete &d : toDelete) {
        if (!d.Entry)
            continue;
        if (confirmed(*d.Entry))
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
        } else if (!confirmed(*entry)) {
            notSent.insert(entry);
        }
    }
    toWrite.removeIf([&notSent](T7650CalendarBasicEntry *entry) { return notSent.contains(entry); });
    // An entry whose ID the phone gave to another stays the computer's
    // own, named, and is not sent again unless the user moves it to the
    // phone; the entry under the ID came in as the phone's own.
    sync.AskQueued();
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
