// The read and the write of the whole calendar: one flow for both command
// sets, over the way each names an entry on the phone (n7650agnKeys.h). The
// bookkeeping rules they follow are in n7650agn.h.

#include "services/calendar/phone/n7650agn.h"

#include "services/calendar/model/CalendarKeyIndex.h"
#include "services/calendar/copies/n7650agnConfirm.h"
#include "services/calendar/copies/n7650agnCopies.h"
#include "services/calendar/phone/n7650agnKeys.h"
#include "services/calendar/phone/n7650agnOperation.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>

namespace {

// A record with none of the texts an entry is made of.
bool HoldsNoEntryText(const T7650CalendarBasicEntry &entry)
{
    return entry.GetText().isEmpty() && entry.Location.isEmpty() && entry.NotesText.isEmpty();
}

} // namespace

template <class Keys>
void T7650Calendar::RecallUnfinished()
{
    for (int i = 0; i < GetCount(); ++i)
        if (GetEntry(i)->MadeUnfinished && Keys::IsSet(Keys::Of(*GetEntry(i))))
            Keys::Unfinished(*this).insert(Keys::Of(*GetEntry(i)));
}

template <class Keys>
void T7650Calendar::MarkUnfinished()
{
    for (int i = 0; i < GetCount(); ++i) {
        T7650CalendarBasicEntry *entry = GetEntry(i);
        entry->MadeUnfinished = Keys::IsSet(Keys::Of(*entry)) && Keys::Unfinished(*this).contains(Keys::Of(*entry));
    }
}

qint32 T7650Calendar::ReadAll(quint8 mode, TCalendarTypes types, bool openClose, const TPhoneCallbacks &callbacks)
{
    if (!LinkAlive())
        return clNotStarted;
    if (UsesNewCommands())
        return ReadAllBy<TUidKeys>(mode, types, openClose, callbacks);
    return ReadAllBy<TIdKeys>(mode, types, openClose, callbacks);
}

qint32 T7650Calendar::WriteChanges(bool onlyChanged, quint8 mode, bool openClose, TCalendarTypes types,
                                   const TPhoneCallbacks &callbacks)
{
    if (!LinkAlive())
        return clNotStarted;
    if (UsesNewCommands())
        return WriteChangesBy<TUidKeys>(onlyChanged, mode, openClose, types, callbacks);
    return WriteChangesBy<TIdKeys>(onlyChanged, mode, openClose, types, callbacks);
}

template <class Keys>
qint32 T7650Calendar::ReadAllBy(quint8 mode, TCalendarTypes types, bool openClose, const TPhoneCallbacks &callbacks)
{
    using Key = typename Keys::Key;
    TOperation operation(*this, mode, phoneOpRead, callbacks);
    qint32 result = clNotStarted;
    if (!operation.Begin(Keys::ReadWaitsWhileBusy, result))
        return result;
    if (openClose && OpenAgenda() != 0)
        return clCommunicationError;
    result = clDone;
    CopiesReport = TCopiesReport();
    BothKept.clear();
    RecallUnfinished<Keys>();

    // Change reports off and the duplicate search indexed, so that reading
    // thousands of entries stays linear.
    std::optional<TCalendarFileLoader> bulk(std::in_place, *this, MatchPhoneIds);
    TCopies<Keys> copies(*this, types, TCopies<Keys>::TPass::Read);
    typename TCopies<Keys>::TSync sync(copies, copies.Binding());
    bool complete = false;
    bool skipped = false;
    try {
        QList<Key> keys;
        const int status = Keys::ReadList(*this, keys, types);
        if (LinkLost())
            throw TCalendarException(clLinkLost);
        if (status != 0)
            throw TCalendarException(clReadIdsError);
        // The creates a killed or cut write left in doubt find their
        // entries first, so that the read binds them rather than bringing
        // them in beside the entries that wait for them.
        if constexpr (Keys::ReadSettlesCreates) {
            try {
                Keys::SettleCreates(*this, keys, types, mode);
            } catch (const TCalendarException &) {
                throw TCalendarException(clLinkLost);
            }
        }
        // The empty records a cut write may have left go before the rest
        // is read; a record an entry keeps waits for its own turn below.
        QList<TPhoneDelete> leftovers = Keys::LostCreateLeftovers(*this, keys);
        for (TPhoneDelete &leftover : leftovers) {
            if (LinkLost())
                break;
            leftover.Confirmed = Keys::DeleteOne(*this, leftover) == 0;
            if (leftover.Confirmed)
                keys.removeAll(Keys::KeyOf(leftover));
        }
        if (LinkLost())
            throw TCalendarException(clLinkLost);
        SettleLostCreate(leftovers);
        Keys::Unfinished(*this) &= QSet<Key>(keys.begin(), keys.end());
        Keys::ForgetUnreadable(*this);
        // An entry the user changed follows its agreed copy to where the
        // phone numbered it anew, so that the read keeps the change on the
        // right entry rather than beside it.
        FollowRenumbered<Keys>(keys, Keys::Unfinished(*this), types, mode);
        CopiesReadAhead.clear();
        if (LinkLost())
            throw TCalendarException(clLinkLost);
        // Entries of other types are not read, so they are not settled.
        sync.Begin();
        qint32 added = 0;
        const qint32 total = qint32(keys.size());
        for (qint32 i = 0; i < total; ++i) {
            std::unique_ptr<T7650CalendarBasicEntry> entry;
            Keys::SetNext(*this, i + 1 < total ? keys[i + 1] : Key());
            const int read = Keys::ReadEntry(*this, entry, mode, keys[i], callbacks, total, i + 1, added);
            if (LinkLost())
                throw TCalendarException(clLinkLost);
            // Not read, so not known to be gone: its cached copy keeps its
            // place on the phone. Only the UID set ends with this when the
            // last entry is the one not read.
            if (read == clLastEntryUnreadable) {
                sync.Pass(keys[i]);
                result = read;
                skipped = true;
                continue;
            }
            // A refusal ends the read with the phone's reason.
            if (read != 0)
                throw TCalendarException(read < 0 ? read : ReadRefusal(read));
            result = clDone;
            // A record a cut write of ours made: once filled, the phone's
            // copy is the one that write sent.
            const bool madeByUs = entry && Keys::Unfinished(*this).remove(keys[i]);
            if (madeByUs && HoldsNoEntryText(*entry)) {
                CloseEntryAhead();
                const int holder = Keys::IndexOf(*this, keys[i]);
                const bool gone = Keys::DeleteOne(*this, Keys::Delete(keys[i], nullptr, false)) == 0;
                if (LinkLost())
                    throw TCalendarException(clLinkLost);
                if (gone && holder >= 0) {
                    Keys::Forget(*GetEntry(holder));
                } else if (!gone) {
                    // Still there: the entry keeps it for the next write.
                    Keys::Unfinished(*this).insert(keys[i]);
                }
                sync.Pass(keys[i]);
                continue;
            }
            if (LastEntrySkipped) {
                skipped = true;
                Keys::NoteUnreadable(*this, keys[i]);
                sync.Pass(keys[i]);
            }
            // A list of every type brings entries the read did not ask for.
            if (entry && (!Keys::ListsEveryType || InTypes(types, entry->GetEntryType()))) {
                entry->PhoneDigest = entry->ContentDigest();
                copies.NextMadeByUs = madeByUs;
                sync.Meet(keys[i], std::move(entry));
                ++added;
            }
        }
        complete = true;
    } catch (const TCalendarException &e) {
        result = e.Result;
    }
    CloseEntryAhead();
    Keys::SetNext(*this, Key());
    bulk.reset();
    SettleBothKept();
    // Only a read that listed everything knows that the entries it did not
    // meet are gone from the phone; every change mark is the user's as it
    // was, but where the phone's copy was taken.
    if (!complete) {
        sync.Cut();
    } else {
        sync.End(true);
        copies.RemoveSettled();
        // A removed entry's copy stays while the phone still holds the
        // entry (its delete is the user's, to be written); one the phone
        // has deleted too is done with.
        QSet<const T7650CalendarBasicEntry *> keep;
        for (int i = 0; i < GetDeletedCount(); ++i) {
            const T7650CalendarBasicEntry *copy = GetDeletedEntry(i);
            if (copies.ListedCopies.contains(copy)
                || (!Keys::ListsEveryType && !InTypes(types, copy->GetEntryType())))
                keep.insert(copy);
        }
        ClearDeletedEntriesExcept(keep);
        if (result == clDone && !skipped && OnReadWhole)
            OnReadWhole();
    }

    MarkUnfinished<Keys>();
    // Only the older set closes the agenda (CloseAgenda sends nothing for
    // the newer one).
    if (openClose && LinkAlive())
        CloseAgenda();
    operation.EndBusy();
    operation.Finish(result);
    SetLoadedFromDisk(false);
    return result;
}

template <class Keys>
qint32 T7650Calendar::WriteChangesBy(bool onlyChanged, quint8 mode, bool openClose, TCalendarTypes types,
                                     const TPhoneCallbacks &callbacks)
{
    using Key = typename Keys::Key;
    TOperation operation(*this, mode, phoneOpWrite, callbacks);
    qint32 result = clNotStarted;
    if (!operation.Begin(true, result))
        return result;
    if (openClose && OpenAgenda(QString(), Keys::WriteAgendaValue) != 0)
        return clCommunicationError;
    result = clDone;
    CopiesReport = TCopiesReport();
    // What a write cut off in its look at the phone's copies had begun to
    // settle is settled again by this one.
    BothKept.clear();
    LastWrite = TWriteReport();
    RecallUnfinished<Keys>();
    Keys::BeginWrite(*this);

    try {
        QList<Key> phoneKeys;
        const int status = Keys::ReadList(*this, phoneKeys, types);
        if (LinkLost())
            throw TCalendarException(clCommunicationError);
        if (status != 0)
            throw TCalendarException(status);
        const QSet<Key> onPhone(phoneKeys.begin(), phoneKeys.end());
        // The creates a killed or cut write left in doubt find their
        // entries on the phone before anything is made again.
        Keys::SettleCreates(*this, phoneKeys, types, mode);
        const QSet<Key> unfinished = std::exchange(Keys::Unfinished(*this), Keys::Unfinished(*this) & onPhone);

        // The entries the phone no longer has, by the rule between copies:
        // one the user did not change went from the phone and goes from
        // here too; one the user changed is not made on the phone again
        // unasked but kept as the computer's own, and the user is told. A
        // record a cut write made and the phone lost is the user's new
        // entry, made anew. A list of some types says nothing of the
        // entries of the others.
        for (int i = 0; i < GetCount(); ++i) {
            T7650CalendarBasicEntry *entry = GetEntry(i);
            const Key key = Keys::Of(*entry);
            if ((Keys::ListsEveryType || InTypes(types, entry->GetEntryType())) && Keys::IsSet(key)
                && !onPhone.contains(key) && unfinished.contains(key)) {
                Keys::Forget(*entry);
                entry->PhoneDigest.clear();
            }
        }
        // Another program may have numbered the entries anew: each entry
        // is bound to where its agreed copy is before anything is settled.
        CopiesReadAhead.clear();
        FollowRenumbered<Keys>(phoneKeys, unfinished, types, mode);
        if (LinkLost())
            throw TCalendarException(clCommunicationError);
        TCopies<Keys> copies(*this, types, TCopies<Keys>::TPass::Write);
        copies.PhoneKeys = &phoneKeys;
        copies.Mode = mode;
        typename TCopies<Keys>::TSync sync(copies);
        sync.Begin();
        for (const Key &key : std::as_const(phoneKeys))
            sync.Pass(key);
        sync.End(true);
        // Only what the user deleted here goes: a phone key held by a
        // deleted or local entry, or by a removed entry's copy. A key this
        // calendar never saw was made on the phone since the last read.
        // (Both lists name each entry once.)
        QList<TPhoneDelete> toDelete;
        QHash<Key, T7650CalendarBasicEntry *> removedCopies;
        for (int i = 0; i < GetDeletedCount(); ++i)
            removedCopies.insert(Keys::Of(*GetDeletedEntry(i)), GetDeletedEntry(i));
        for (const Key &key : std::as_const(phoneKeys)) {
            if (Keys::IsUnreadable(*this, key))
                continue;
            const int at = Keys::IndexOf(*this, key);
            if (at >= 0) {
                T7650CalendarBasicEntry *entry = GetEntry(at);
                if (entry->GetStorage() == 1 || entry->Deleted)
                    toDelete.append(Keys::Delete(key, entry, false));
            } else if (removedCopies.contains(key)) {
                toDelete.append(Keys::Delete(key, removedCopies.value(key), true));
            }
        }

        // Nothing goes over a copy the phone changed since the two last
        // agreed, nor to an ID the phone gave to another entry.
        QList<T7650CalendarBasicEntry *> list = EntriesToWrite(onlyChanged, types);
        const QSet<const T7650CalendarBasicEntry *> notSent =
            ConfirmPhoneCopies<Keys>(sync, toDelete, list, onPhone, unfinished, mode);
        // What the phone holds from here on is read anew.
        CopiesReadAhead.clear();

        toDelete += Keys::LostCreateLeftovers(*this, phoneKeys);
        if (LinkLost())
            throw TCalendarException(clCommunicationError);
        DeleteOnPhone(toDelete, mode, callbacks, result,
                      [this](const TPhoneDelete &d) { return Keys::DeleteOne(*this, d); });
        SettleLostCreate(toDelete);

        NoteAgreedTextLengths<Keys>();
        const qint32 total = qint32(list.size());
        qint32 added = 0;
        for (qint32 index = 0; index < total; ++index) {
            LastCreateLost = false;
            const bool made = !Keys::IsSet(Keys::Of(*list[index]));
            const qint32 stored =
                Keys::StoreEntry(*this, *list[index], phoneKeys, callbacks, mode, total, index + 1, added);
            if (LastCreateLost)
                LostCreate = Keys::LostCreateOf(phoneKeys);
            const Key key = Keys::Of(*list[index]);
            if (stored < 0 && made && Keys::IsSet(key))
                Keys::Unfinished(*this).insert(key);
            else if (stored >= 0)
                Keys::Unfinished(*this).remove(key);
            if (LinkLost())
                throw TCalendarException(clCommunicationError);
            // The entries not reached keep their Changed mark.
            if (stored < 0)
                throw TCalendarException(stored);
            list[index]->SetChanged(false);
            if (stored == 1) {
                LastWrite.Written << list[index]->GetText();
                ++added;
                LearnPhoneCopy<Keys>(*list[index], mode);
            }
        }
        result = clDone;
        AfterWritePhase(toDelete, notSent);
    } catch (const TCalendarException &e) {
        result = e.Result;
        // What the next write still has to do: the user's changes and
        // deletes of the types that have not reached the phone.
        for (int i = 0; i < GetCount(); ++i) {
            T7650CalendarBasicEntry *entry = GetEntry(i);
            if (!InTypes(types, entry->GetEntryType()))
                continue;
            if (entry->Deleted ? Keys::IsSet(Keys::Of(*entry)) : entry->GetChanged() && entry->GetStorage() != 1)
                LastWrite.Left << entry->GetText();
        }
        for (int i = 0; i < GetDeletedCount(); ++i)
            if (InTypes(types, GetDeletedEntry(i)->GetEntryType()))
                LastWrite.Left << GetDeletedEntry(i)->GetText();
    }

    CopiesReadAhead.clear();
    MarkUnfinished<Keys>();
    Keys::EndWrite(*this);
    operation.Finish(result);
    if (openClose && LinkAlive())
        CloseAgenda();
    operation.EndBusy();
    return result;
}
