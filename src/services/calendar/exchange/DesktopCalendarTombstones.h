#pragma once
// The desktop items whose entry left the calendar (the phone deleted it, or
// the user removed it for good here): each keeps the item's UID and the
// digest of the item as the last exchange left it, so that an import knows
// such an item for one deleted on this side and brings it in again only
// where it changed in the desktop since. The phone's cache keeps them, one
// line in the cache file of the entry's type beside its records; a file
// without that line holds none, and a program that does not know the line
// passes over it.
//
// Failures: none; a damaged line reads as the tombstones it still holds.

#include <QByteArray>
#include <QByteArrayList>
#include <QHash>
#include <QSet>
#include <QString>

class T7650CalendarBasicEntry;

struct TDesktopTombstone
{
    int EntryType = 0;
    QString Uid;
    QByteArray ItemDigest;
    // The entry's subject, for what the user is told.
    QString Name;
};

class TDesktopTombstones
{
public:
    // The name of the line in a type's cache file.
    static constexpr char LineName[] = "DesktopDeleted";

    // An entry bound to a desktop item leaves the calendar: its item is
    // remembered as the last exchange left it. True when one was kept (an
    // entry never exchanged leaves none).
    bool Bury(T7650CalendarBasicEntry &entry);
    // The tombstone of the item `uid`; null for none.
    const TDesktopTombstone *Find(const QString &uid) const;
    // The item came in again, or another entry holds it: no longer
    // remembered.
    void Forget(const QString &uid);
    // The tombstones of to-dos (`toDos`) or of the other entries whose item
    // is not among `held`, the UIDs of a whole folder of that kind: the
    // desktop deleted the item too, and nothing is left to keep out.
    void ForgetAllBut(const QSet<QString> &held, bool toDos);
    int Count() const { return int(ByUid.size()); }

    // The cache line of the tombstones of `entryType`; empty for none.
    QByteArray LineOf(int entryType) const;
    // The tombstones of `entryType` become those of `lines` (a type's cache
    // file as read).
    void ReadLines(const QByteArrayList &lines, int entryType);

private:
    QHash<QString, TDesktopTombstone> ByUid;
};
