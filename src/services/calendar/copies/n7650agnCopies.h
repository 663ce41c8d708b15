#pragma once
// The calendar's side of the one loop between copies (link/copies/
// CopiesSync.h), for the read and the write flow (n7650agnFlow.cpp) and the
// write's look at the phone's copies (n7650agnConfirm.h). The loop binds,
// asks the rule, sweeps what the phone no longer lists and puts the change
// marks back; this adapter says how a calendar entry is bound (its ID or UID,
// n7650agnKeys.h), how a change is told (the date of the phone's last change
// where the phone gives one, else the digest of the agreed copy), and what
// taking the phone's copy, keeping both or keeping ours means here. Not for
// use outside the service.

#include "link/copies/CopiesSync.h"
#include "services/calendar/phone/n7650agn.h"
#include "services/calendar/phone/n7650agnKeys.h"

#include <QSet>

#include <optional>

template <class Keys>
class T7650Calendar::TCopies final
    : public ICopiesWriteAdapter<T7650CalendarBasicEntry, T7650CalendarBasicEntry, typename Keys::Key>,
      public ICopiesByLookAlike<T7650CalendarBasicEntry, T7650CalendarBasicEntry>
{
public:
    using Key = typename Keys::Key;
    using TEntry = T7650CalendarBasicEntry;
    using TSync = TCopiesSync<TEntry, TEntry, Key>;

    // A read settles what it reads; a write settles what its listing and
    // its look at the phone's copies found.
    enum class TPass { Read, Write };

    TCopies(T7650Calendar &calendar, TCalendarTypes types, TPass pass) : Calendar(calendar), Types(types), Pass(pass)
    {
        for (int i = 0; i < Calendar.GetDeletedCount(); ++i)
            RemovedCopies.insert(Calendar.GetDeletedEntry(i));
    }

    // The phone's copy a read meets next is the one a cut write of ours
    // sent (its record was left unfinished): it is the agreed copy.
    bool NextMadeByUs = false;
    // The removed entries' copies the read met: the phone still holds their
    // entry, and their delete is still the user's to write.
    QSet<const TEntry *> ListedCopies;
    // For the write's look: the phone's keys, and the mode its reads take.
    const QList<Key> *PhoneKeys = nullptr;
    quint8 Mode = 0;

    // An entry deleted on both sides, settled by the read's sweep: it goes
    // once the loop has put the marks back.
    void RemoveSettled()
    {
        for (TEntry *entry : std::as_const(Settled))
            Calendar.RemoveEntry(entry);
        Settled.clear();
    }

    // ---- our copies
    QList<TEntry *> Ours() override
    {
        QList<TEntry *> ours;
        for (int i = 0; i < Calendar.GetCount(); ++i) {
            TEntry *entry = Calendar.GetEntry(i);
            // A list of every type is whole for every type: the write sweeps
            // them all. A read settles only the types it asked for.
            if ((Pass == TPass::Write && Keys::ListsEveryType) || InTypes(Types, entry->GetEntryType()))
                ours.append(entry);
        }
        return ours;
    }
    std::optional<Key> BoundKey(const TEntry &entry) const override
    {
        const Key key = Keys::Of(entry);
        return Keys::IsSet(key) ? std::optional<Key>(key) : std::nullopt;
    }
    // A removed entry's copy is the user's delete, still to be written.
    bool UserChanged(const TEntry &entry) const override
    {
        return RemovedCopies.contains(&entry) || UserChangedCopy(Mutable(entry));
    }
    bool Mark(const TEntry &entry) const override { return entry.GetChanged(); }
    void SetMark(TEntry &entry, bool mark) override
    {
        mark = mark && !AgreedWhenMet.contains(&entry);
        if (entry.GetChanged() != mark)
            entry.SetChanged(mark);
    }
    QString NameOf(const TEntry &entry) const override { return entry.GetText(); }
    QString NameOfOther(const TEntry &other) const override { return other.GetText(); }

    // ---- the phone's copies
    // The copy a cut write of ours sent is the agreed one.
    bool OtherChanged(const TEntry &ours, const TEntry &other) const override
    {
        return !NextMadeByUs && PhoneCopyChanged(Mutable(ours), Mutable(other));
    }
    // At a write, an ID the phone renumbered: the agreed copy is listed
    // under an ID no entry here holds. (A read keeps both and names the
    // entry: SettleBothKept.)
    bool HoldsAnother(const TEntry &ours, const TEntry &other) const override
    {
        return Pass == TPass::Write && Keys::MayBeGivenAway && !ours.PhoneDigest.isEmpty()
               && OtherChanged(ours, other) && KeptElsewhere(ours.PhoneDigest);
    }
    // The mode a read binds by: the entry the phone names so is the same
    // entry, whatever was changed of it on either side (its UID, else its
    // ID; a removed entry's copy too); where the user matches entries by
    // what they hold rather than the phone's ids, one of ours bound to the
    // phone that looks like it (kind, subject, location, start).
    typename TSync::TBinding Binding() const
    {
        return Calendar.MatchPhoneIds ? TSync::TBinding::ByUidThenId(*this)
                                      : TSync::TBinding::ByUidThenIdThenLookAlike(*this);
    }
    QString UidOf(const TEntry &entry) const override { return QString::fromLatin1(entry.GetStrUid()); }
    QString UidOfOther(const TEntry &other) const override { return QString::fromLatin1(other.GetStrUid()); }
    QList<TEntry *> Removed() const override
    {
        QList<TEntry *> removed;
        for (int i = 0; i < Calendar.GetDeletedCount(); ++i)
            removed.append(Calendar.GetDeletedEntry(i));
        return removed;
    }
    // Without the phone's ids: the read runs with MatchPhoneIds off.
    QString LookAlikeOf(const TEntry &entry) const override { return Mutable(entry).GetComparisonKey(); }
    QString LookAlikeOfOther(const TEntry &other) const override { return Mutable(other).GetComparisonKey(); }
    // A record of ours whose copy the phone holds as our cut write sent it
    // is agreed on as the loop meets it: the user's change is what differs
    // from that copy, and an entry that does not differ takes the phone's,
    // unmarked. A removed entry's copy the phone still lists stays, its
    // delete still the user's to write.
    void KeepOurs(TEntry &ours, const TEntry &other) override
    {
        if (RemovedCopies.contains(&ours))
            ListedCopies.insert(&ours);
        if (NextMadeByUs)
            ours.PhoneDigest = other.PhoneDigest;
        if (!NextMadeByUs || UserChanged(ours))
            return;
        ours.Assign(&Mutable(other));
        ours.MoveStorage(0);
        ours.SetChanged(false);
        AgreedWhenMet.insert(&ours);
    }
    // Both sides made the same change: nothing to keep apart. (A write sends
    // an entry the user moved to the computer nowhere.)
    bool SameContent(const TEntry &ours, const TEntry &other) const override
    {
        return !RemovedCopies.contains(&ours) && !ours.Deleted && (Pass == TPass::Read || ours.GetStorage() == 0)
               && Mutable(ours).ContentDigest() == other.PhoneDigest;
    }

    // ---- outcomes
    void TakeNew(std::unique_ptr<TEntry> other) override
    {
        // At a write, the entry the phone now keeps under a renumbered ID:
        // told apart from ours by its phone identity, whatever the window's
        // setting.
        const bool matchIds = Calendar.MatchPhoneIds;
        if (Pass == TPass::Write)
            Calendar.MatchPhoneIds = true;
        Calendar.AddEntry(std::move(other));
        Calendar.MatchPhoneIds = matchIds;
    }
    TEntry *TakeOther(TEntry &ours, std::unique_ptr<TEntry> other) override
    {
        if (Pass == TPass::Write) {
            // The phone holds what the user meant to send: agreed.
            ours.PhoneDigest = other->PhoneDigest;
            ours.SetLastModifiedDate(other->GetLastModifiedDate());
        } else {
            ours.Assign(other.get());
            ours.MoveStorage(0);
        }
        ours.SetChanged(false);
        return &ours;
    }
    // Settled once the duplicate search is no longer indexed
    // (SettleBothKept).
    void KeepBoth(TEntry &ours, std::unique_ptr<TEntry> other) override
    {
        if (RemovedCopies.contains(&ours))
            ListedCopies.insert(&ours);
        Calendar.BothKept.push_back({&ours, RemovedCopies.contains(&ours), std::move(other)});
    }
    void DropOurs(TEntry &ours) override
    {
        ours.ForgetPhoneIdentity();
        Calendar.RemoveEntry(&ours);
    }
    bool KeepOursOnly(TEntry &ours) override
    {
        ours.ForgetPhoneIdentity();
        ours.PhoneDigest.clear();
        if (ours.Deleted) {
            // Deleted on both sides: nothing is left to keep. (A write
            // leaves the entry to its end.)
            if (Pass == TPass::Write)
                return true;
            Settled.append(&ours);
            return false;
        }
        // The computer's own now: no write makes it on the phone again
        // unless the user moves it back there.
        if (ours.GetStorage() == 0)
            Calendar.CopiesReport.Add(TCopyDone::KeptOnly, ours.GetText());
        ours.MoveStorage(1);
        return true;
    }

    // ---- the write's look
    // The phone gave the entry's ID to another entry: ours is bound to
    // nothing there, before that entry comes in.
    void Unbind(TEntry &ours) override
    {
        if (RemovedCopies.contains(&ours))
            return;
        ours.ForgetPhoneIdentity();
        ours.PhoneDigest.clear();
    }
    // The calendar does not ask: an entry whose ID the phone gave away stays
    // the computer's own (KeepUnwritten).
    void KeepUnwritten(TEntry &ours) override
    {
        Calendar.CopiesReport.Add(TCopyDone::KeptOnly, ours.GetText(), true);
        if (!RemovedCopies.remove(&ours)) {
            ours.MoveStorage(1);
            return;
        }
        // A removed entry's copy goes: where the phone keeps that entry now
        // is not known here.
        QSet<const TEntry *> keep;
        for (int i = 0; i < Calendar.GetDeletedCount(); ++i)
            if (Calendar.GetDeletedEntry(i) != &ours)
                keep.insert(Calendar.GetDeletedEntry(i));
        Calendar.ClearDeletedEntriesExcept(keep);
    }

private:
    // The entry's digest and kind are worked out on demand.
    static TEntry &Mutable(const TEntry &entry) { return const_cast<TEntry &>(entry); }

    // The digests of the phone's entries under keys no entry here holds:
    // read once, and only when an entry's copy on the phone differs from the
    // agreed one.
    bool KeptElsewhere(const QByteArray &agreed) const
    {
        if (!Strays) {
            Strays.emplace();
            QSet<Key> held;
            for (int i = 0; i < Calendar.GetCount(); ++i)
                held.insert(Keys::Of(*Calendar.GetEntry(i)));
            for (int i = 0; i < Calendar.GetDeletedCount(); ++i)
                held.insert(Keys::Of(*Calendar.GetDeletedEntry(i)));
            for (const Key &key : *PhoneKeys) {
                if (held.contains(key) || Keys::IsUnreadable(Calendar, key))
                    continue;
                if (const auto copy = Calendar.ReadPhoneCopy<Keys>(key, Mode))
                    Strays->insert(copy->PhoneDigest);
            }
        }
        return Strays->contains(agreed);
    }

    T7650Calendar &Calendar;
    const TCalendarTypes Types;
    const TPass Pass;
    QSet<const TEntry *> RemovedCopies;
    QSet<const TEntry *> AgreedWhenMet;
    QList<TEntry *> Settled;
    mutable std::optional<QSet<QByteArray>> Strays;
};
