#pragma once
// The conditional write of the calendar's one write flow (n7650agnFlow.cpp):
// before a write changes or deletes an entry on the phone it reads the
// phone's copy under the entry's ID or UID, and it goes on only while that
// copy is the one the two copies last agreed on (the newer set tells by the
// time of the phone's last change, read from the head of one reply, the
// older set and the to-do list by the digest of the agreed copy). The
// agent lists no stamps or digests and answers a write with a status only,
// so this look costs one read per entry; what the phone keeps after the
// write is known from what was sent where the phone has shown how it keeps
// such texts (CalendarTextLengths.h), else read back. Not for use outside
// the service.

#include "link/copies/CopiesSync.h"
#include "services/calendar/phone/n7650agn.h"
#include "services/calendar/phone/n7650agnKeys.h"

#include <QHash>
#include <QSet>

#include <array>
#include <optional>
#include <type_traits>

template <class Keys>
std::unique_ptr<T7650CalendarBasicEntry> T7650Calendar::ReadPhoneCopy(const typename Keys::Key &key, quint8 mode)
{
    std::unique_ptr<T7650CalendarBasicEntry> copy;
    if constexpr (std::is_same_v<typename Keys::Key, qint32>) {
        const auto ahead = CopiesReadAhead.find(key);
        if (ahead != CopiesReadAhead.end()) {
            copy = std::move(ahead->second);
            CopiesReadAhead.erase(ahead);
            return copy;
        }
    }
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
void T7650Calendar::FollowRenumbered(const QList<typename Keys::Key> &phoneKeys,
                                     const QSet<typename Keys::Key> &unfinished, TCalendarTypes types, quint8 mode)
{
    if constexpr (std::is_same_v<typename Keys::Key, qint32> && Keys::MayBeGivenAway) {
        using TEntry = T7650CalendarBasicEntry;
        // Ours bound to the phone with an agreed copy: the entries of the
        // types and the removed entries' copies.
        QList<TEntry *> bound;
        QSet<const TEntry *> removed;
        for (int i = 0; i < GetCount(); ++i) {
            TEntry *entry = GetEntry(i);
            if (InTypes(types, entry->GetEntryType()) && entry->GetID() != 0 && !entry->PhoneDigest.isEmpty()
                && !unfinished.contains(entry->GetID()))
                bound.append(entry);
        }
        for (int i = 0; i < GetDeletedCount(); ++i) {
            TEntry *copy = GetDeletedEntry(i);
            if (InTypes(types, copy->GetEntryType()) && copy->GetID() != 0 && !copy->PhoneDigest.isEmpty()) {
                bound.append(copy);
                removed.insert(copy);
            }
        }
        const QSet<qint32> listed(phoneKeys.cbegin(), phoneKeys.cend());
        const auto readAhead = [&](qint32 key) -> const TEntry * {
            auto at = CopiesReadAhead.find(key);
            if (at == CopiesReadAhead.end()) {
                std::unique_ptr<TEntry> copy = ReadPhoneCopy<Keys>(key, mode);
                if (!copy)
                    return nullptr;
                at = CopiesReadAhead.emplace(key, std::move(copy)).first;
            }
            return at->second.get();
        };

        // Only an entry the write would send or delete looks: one whose ID
        // is gone from the list, or holds another copy than the agreed one.
        bool moved = false;
        for (TEntry *entry : std::as_const(bound)) {
            if (moved)
                break;
            if (!removed.contains(entry) && !UserChangedCopy(*entry))
                continue;
            if (!listed.contains(entry->GetID())) {
                moved = true;
            } else if (!Keys::IsUnreadable(*this, entry->GetID())) {
                const TEntry *copy = readAhead(entry->GetID());
                moved = copy && copy->PhoneDigest != entry->PhoneDigest;
            }
        }
        if (!moved)
            return;

        // The IDs the phone keeps each copy under.
        QHash<QByteArray, QList<qint32>> idsOf;
        for (const qint32 key : phoneKeys) {
            if (unfinished.contains(key) || Keys::IsUnreadable(*this, key))
                continue;
            if (const TEntry *copy = readAhead(key))
                idsOf[copy->PhoneDigest].append(key);
        }
        QHash<QByteArray, int> oursOf;
        for (const TEntry *entry : std::as_const(bound))
            ++oursOf[entry->PhoneDigest];
        // An entry follows its copy only where both are the only ones of
        // their side to hold that content.
        QHash<TEntry *, qint32> follows;
        QSet<qint32> taken;
        for (TEntry *entry : std::as_const(bound)) {
            const QList<qint32> ids = idsOf.value(entry->PhoneDigest);
            if (ids.size() == 1 && oursOf.value(entry->PhoneDigest) == 1 && ids.first() != entry->GetID()) {
                follows.insert(entry, ids.first());
                taken.insert(ids.first());
            }
        }
        for (auto it = follows.cbegin(); it != follows.cend(); ++it) {
            // No edit of the user's: the change mark stays as it was.
            const bool mark = it.key()->GetChanged();
            it.key()->SetID(it.value());
            it.key()->SetChanged(mark);
        }
        // An entry whose ID another of ours now holds, its own copy found
        // nowhere: the computer's own, named, as when the phone gave its ID
        // to an entry of its own.
        QSet<const TEntry *> dropped;
        for (TEntry *entry : std::as_const(bound)) {
            if (follows.contains(entry) || !taken.contains(entry->GetID()))
                continue;
            CopiesReport.Add(TCopyDone::KeptOnly, entry->GetText(), true);
            entry->ForgetPhoneIdentity();
            entry->PhoneDigest.clear();
            if (removed.contains(entry))
                dropped.insert(entry);
            else if (!entry->Deleted)
                entry->MoveStorage(1);
        }
        // A delete whose ID is gone while the phone numbered its entries
        // anew, and whose agreed copy is nowhere: the phone may hold the
        // entry changed under another ID. Nothing proves which, so nothing
        // is deleted there, and the user hears of it.
        if (!follows.isEmpty()) {
            for (TEntry *entry : std::as_const(bound)) {
                if ((removed.contains(entry) || entry->Deleted) && !follows.contains(entry)
                    && entry->GetID() != 0 && !listed.contains(entry->GetID()))
                    CopiesReport.Add(TCopyDone::NotDeleted, entry->GetText());
            }
        }
        if (!dropped.isEmpty()) {
            QSet<const TEntry *> keep;
            for (int i = 0; i < GetDeletedCount(); ++i)
                if (!dropped.contains(GetDeletedEntry(i)))
                    keep.insert(GetDeletedEntry(i));
            ClearDeletedEntriesExcept(keep);
        }
    } else {
        Q_UNUSED(phoneKeys);
        Q_UNUSED(unfinished);
        Q_UNUSED(types);
        Q_UNUSED(mode);
    }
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
