#pragma once
// The two ways the calendar's command sets name an entry on the phone, as
// the key parameter of the one read and write flow (n7650agnFlow.cpp):
// older phones by a numeric entry ID (TIdKeys), Symbian 9 phones by a UID
// (TUidKeys). Everything else a read or write does is the same for both.
// Not for use outside the service.

#include "services/calendar/phone/n7650agn.h"

#include <QSet>

#include <algorithm>

struct T7650Calendar::TIdKeys
{
    using Key = qint32;
    // A read waits for a busy link like a write.
    static constexpr bool ReadWaitsWhileBusy = true;
    // The ID pages list only the entries of the types asked for.
    static constexpr bool ListsEveryType = false;

    static int ReadList(T7650Calendar &c, QList<Key> &keys, TCalendarTypes types)
    {
        return c.ReadEntryIds(keys, types);
    }
    static int ReadEntry(T7650Calendar &c, std::unique_ptr<T7650CalendarBasicEntry> &entry, quint8 mode,
                         const Key &key, const TPhoneCallbacks &callbacks, qint32 total, qint32 index, qint32 added)
    {
        return c.ReadEntryOld(entry, mode, key, callbacks, total, index, added);
    }
    static void SetNext(T7650Calendar &c, const Key &key) { c.NextIdToRead = key; }
    static void ForgetUnreadable(T7650Calendar &c) { c.UnreadableIds.clear(); }
    static void NoteUnreadable(T7650Calendar &c, const Key &key) { c.UnreadableIds.insert(key); }
    static bool IsUnreadable(const T7650Calendar &c, const Key &key) { return c.UnreadableIds.contains(key); }

    static Key Of(const T7650CalendarBasicEntry &entry) { return entry.GetID(); }
    static bool IsSet(const Key &key) { return key != 0; }
    // Another program may renumber the phone's entries and give an ID to
    // another entry.
    static constexpr bool MayBeGivenAway = true;
    // The older set dates no change: only the whole copy tells.
    static bool ReadLastChange(T7650Calendar &, const Key &, TDateTime &) { return false; }
    static void Forget(T7650CalendarBasicEntry &entry) { entry.ForgetPhoneIdentity(); }
    static int IndexOf(const T7650Calendar &c, const Key &key) { return c.IndexOfID(key); }

    // The agenda a write opens (the older set's 4/1 carries no value).
    static constexpr quint16 WriteAgendaValue = 0;
    static void BeginWrite(T7650Calendar &) {}
    static void EndWrite(T7650Calendar &) {}
    static TPhoneDelete Delete(const Key &key, T7650CalendarBasicEntry *entry, bool removedCopy)
    {
        return {key, QByteArray(), entry, removedCopy};
    }
    static int DeleteOne(T7650Calendar &c, const TPhoneDelete &d) { return c.DeletePhoneEntry(d.Id); }
    static QList<TPhoneDelete> LostCreateLeftovers(T7650Calendar &c, const QList<Key> &keys)
    {
        return c.LostCreateLeftoversOld(keys);
    }
    static qint32 StoreEntry(T7650Calendar &c, T7650CalendarBasicEntry &entry, const QList<Key> &keys,
                             const TPhoneCallbacks &callbacks, quint8 mode, qint32 total, qint32 index, qint32 added)
    {
        return c.StoreEntryOld(entry, keys, callbacks, mode, total, index, added);
    }
    static TLostCreate LostCreateOf(const QList<Key> &keys)
    {
        return {true, QSet<Key>(keys.begin(), keys.end()), {}};
    }
    static Key KeyOf(const TPhoneDelete &d) { return d.Id; }
    static QSet<Key> &Unfinished(T7650Calendar &c) { return c.UnfinishedIds; }
    // The creates a killed or cut write left in doubt, before a write and
    // before a read.
    static constexpr bool ReadSettlesCreates = true;
    static void SettleCreates(T7650Calendar &c, const QList<Key> &keys, TCalendarTypes types, quint8 mode)
    {
        c.SettleCreates(keys, types, mode);
        c.HighestKnownId = keys.isEmpty() ? 0 : *std::max_element(keys.cbegin(), keys.cend());
    }
};

struct T7650Calendar::TUidKeys
{
    using Key = QByteArray;
    // A read refuses a busy link at once.
    static constexpr bool ReadWaitsWhileBusy = false;
    // The UID pages list every entry, whatever its type.
    static constexpr bool ListsEveryType = true;

    static int ReadList(T7650Calendar &c, QList<Key> &keys, TCalendarTypes) { return c.ReadUidList(keys); }
    static int ReadEntry(T7650Calendar &c, std::unique_ptr<T7650CalendarBasicEntry> &entry, quint8 mode,
                         const Key &key, const TPhoneCallbacks &callbacks, qint32 total, qint32 index, qint32 added)
    {
        return c.ReadEntryNew(entry, mode, key, callbacks, total, index, added);
    }
    static void SetNext(T7650Calendar &c, const Key &key) { c.NextUidToRead = key; }
    static void ForgetUnreadable(T7650Calendar &c) { c.UnreadableUids.clear(); }
    // ReadEntryNew notes a skipped UID itself, in the container.
    static void NoteUnreadable(T7650Calendar &, const Key &) {}
    static bool IsUnreadable(const T7650Calendar &c, const Key &key) { return c.IsUnreadableUid(key); }

    static Key Of(const T7650CalendarBasicEntry &entry) { return entry.GetStrUid(); }
    static bool IsSet(const Key &key) { return !key.isEmpty(); }
    // A UID is the entry's own for good.
    static constexpr bool MayBeGivenAway = false;
    static bool ReadLastChange(T7650Calendar &c, const Key &key, TDateTime &lastModified)
    {
        return c.ReadLastChange(key, lastModified) == 0 && lastModified != 0;
    }
    static void Forget(T7650CalendarBasicEntry &entry) { entry.ForgetPhoneIdentity(); }
    static int IndexOf(const T7650Calendar &c, const Key &key) { return c.IndexOfStrUid(key); }

    // The agenda a write opens, and the session around its changes.
    static constexpr quint16 WriteAgendaValue = 1;
    static void BeginWrite(T7650Calendar &c) { c.BeginWriteSession(); }
    static void EndWrite(T7650Calendar &c)
    {
        if (c.LinkAlive())
            c.EndWriteSession();
    }
    static TPhoneDelete Delete(const Key &key, T7650CalendarBasicEntry *entry, bool removedCopy)
    {
        return {0, key, entry, removedCopy};
    }
    static int DeleteOne(T7650Calendar &c, const TPhoneDelete &d) { return c.DeletePhoneEntryByUid(d.Uid); }
    static QList<TPhoneDelete> LostCreateLeftovers(T7650Calendar &c, const QList<Key> &keys)
    {
        return c.LostCreateLeftoversNew(keys);
    }
    static qint32 StoreEntry(T7650Calendar &c, T7650CalendarBasicEntry &entry, const QList<Key> &,
                             const TPhoneCallbacks &callbacks, quint8 mode, qint32 total, qint32 index, qint32 added)
    {
        return c.StoreEntryNew(entry, callbacks, mode, total, index, added);
    }
    static TLostCreate LostCreateOf(const QList<Key> &keys)
    {
        return {true, {}, QSet<Key>(keys.begin(), keys.end())};
    }
    static Key KeyOf(const TPhoneDelete &d) { return d.Uid; }
    static QSet<Key> &Unfinished(T7650Calendar &c) { return c.UnfinishedUids; }
    // The creates a killed or cut write left in doubt, before a write and
    // before a read.
    static constexpr bool ReadSettlesCreates = true;
    static void SettleCreates(T7650Calendar &c, const QList<Key> &keys, TCalendarTypes types, quint8 mode)
    {
        c.SettleCreatesByUid(keys, types, mode);
    }
};
