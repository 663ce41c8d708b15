// The rule between an entry and the desktop item bound to it: the digests
// that tell which side changed since the last exchange, an item meeting its
// entry on an import (AddOrMerge) and an entry meeting its item on an
// export (EntryWins), both asking the shared rule of two copies.
//
// Failures: nothing is thrown; an item the import would not read digests
// as empty (an unread item counts as changed there), and an entry or item
// that is not taken is told to the user with why.

#include "services/calendar/exchange/DesktopCalendarCopies.h"

#include "link/copies/EntryCopies.h"
#include "services/calendar/model/CalendarEntryContent.h"
#include "services/calendar/exchange/DesktopCalendarFields.h"

#include <QCoreApplication>
#include <QCryptographicHash>

namespace {

// The entry's content as the exchange carries it: what the phone keeps,
// and the start its item gets (an anniversary's base year moves that).
QByteArray EntryDigestOf(T7650CalendarBasicEntry &entry)
{
    const QByteArray content = entry.ContentDigest() + '|' + QByteArray::number(MinuteOf(ItemStartOf(entry)));
    return QCryptographicHash::hash(content, QCryptographicHash::Sha1).toHex();
}

// The item's content as the import reads it; empty where the import would
// not take it.
QByteArray ItemDigestOf(TSymbianCalendar &calendar, IDesktopCalendarItem &item)
{
    try {
        const std::unique_ptr<T7650CalendarBasicEntry> held = IsMessageClass(item.MessageClass(), "IPM.TASK")
                                                                  ? TaskEntry(calendar, item)
                                                                  : AppointmentEntry(calendar, item);
        return held ? held->ContentDigest() : QByteArray();
    } catch (const std::exception &) {
        return {};
    }
}

// The line that tells of an entry changed on both sides, with what settles it.
QString ChangedOnBothCalendarsLine(const QString &name)
{
    return QCoreApplication::translate("TCalendarEvents",
                                       "%1 was changed both here and in the desktop calendar since the last "
                                       "exchange; neither was written over. Compare the two: to keep one, delete "
                                       "the other and exchange again.")
        .arg(name);
}

// Tells what became of an item whose entry was deleted here or on the
// phone: changed in the desktop since, it comes in again; else it stays out.
void TellDeletedHere(IDesktopCalendarItem &item, bool changed, const TDesktopCalendarErrorText &report)
{
    const QString line =
        changed ? QCoreApplication::translate("TCalendarEvents",
                                              "%1 was deleted here or on the phone, and changed in the desktop "
                                              "calendar since; it comes in again.")
                      .arg(ItemName(item))
                : QCoreApplication::translate("TCalendarEvents",
                                              "%1 was deleted here or on the phone, and is unchanged in the desktop "
                                              "calendar since; it was not brought back. To have it again, change it "
                                              "there and exchange again.")
                      .arg(ItemName(item));
    TellLine(QStringLiteral("Calendar import"), line, report);
}

// An item whose entry left this side since the last exchange (the phone
// deleted it, or the user removed it here for good): unchanged in the desktop
// since, it is not brought back; changed there, it comes in again as a new
// entry. The user hears of either. True when the item is to come in.
bool ItemComesBack(TSymbianCalendar &calendar, IDesktopCalendarItem &item, const TDesktopTombstone &tombstone,
                   const TDesktopCalendarErrorText &report)
{
    const bool changed = ItemDigestOf(calendar, item) != tombstone.ItemDigest;
    TellDeletedHere(item, changed, report);
    if (changed)
        calendar.DesktopTombstones.Forget(tombstone.Uid);
    return changed;
}

// An item meeting the entry bound to it: the same rule as between the
// phone's copy and the computer's, with the item as the other copy and
// the digests of the last exchange telling which side changed since. An
// entry never exchanged with its item (no digests yet) takes the item, as
// before the exchange kept them.
TCopyOutcome ItemMeetsItsEntry(T7650CalendarBasicEntry &bound, const QByteArray &itemDigest)
{
    if (bound.DesktopItemDigest.isEmpty() || bound.DesktopDigest.isEmpty())
        return TCopyOutcome::TakeOther;
    TEntryCopies copies;
    copies.BoundToPhone = true;
    copies.OnPhone = true;
    copies.ReadWhole = true;
    copies.PhoneChanged = itemDigest != bound.DesktopItemDigest;
    // An entry deleted here still comes back by its item, as the user
    // brings the item in again on purpose.
    copies.UserChanged = EntryDigestOf(bound) != bound.DesktopDigest;
    // A change on both sides is settled by deleting one copy and exchanging
    // again: the user who deleted the copy here keeps the desktop's.
    if (bound.Deleted && copies.PhoneChanged)
        return TCopyOutcome::TakeOther;
    return ResolveCopies(copies);
}

} // namespace

TEntriesByUid EntriesByUid(TSymbianCalendar &calendar)
{
    TEntriesByUid byUid;
    for (int i = 0; i < calendar.GetCount(); ++i)
        if (T7650CalendarBasicEntry *entry = calendar.GetEntry(i); entry && !entry->DesktopUid.isEmpty())
            byUid.insert(entry->DesktopUid, entry);
    return byUid;
}

// The duplicates step: a duplicate takes the new entry's values and comes
// back when it was deleted; the new one is dropped. The duplicate keeps its
// phone identity: the copy would carry none, and the next write would then
// make a second entry on the phone beside the one it still names. A
// duplicate that already says all the item says is left as it is, so that
// importing what was exported sends nothing to the phone again.
//
// The entry bound to the item's UID is the item's, whatever the item now
// says; the content is the match only where no entry is bound to the item,
// and never an entry bound to another item. The entry the item comes into
// keeps the item's UID (bookkeeping, no change). Returns that entry; null
// when the item is not taken in (the user is told why).
T7650CalendarBasicEntry *AddOrMerge(TSymbianCalendar &calendar, std::unique_ptr<T7650CalendarBasicEntry> entry,
                                    TEntriesByUid &byUid, IDesktopCalendarItem *item,
                                    const TDesktopCalendarErrorText &report)
{
    const QString itemUid = entry->DesktopUid;
    QString uid = itemUid;
    T7650CalendarBasicEntry *duplicate = uid.isEmpty() ? nullptr : byUid.value(uid);
    if (const TDesktopTombstone *tombstone = uid.isEmpty() ? nullptr : calendar.DesktopTombstones.Find(uid)) {
        // An entry holds the item again (brought in by another way): the
        // tombstone is done with.
        if (duplicate)
            calendar.DesktopTombstones.Forget(uid);
        else if (item && !ItemComesBack(calendar, *item, *tombstone, report))
            return nullptr;
    }
    if (duplicate && (duplicate->EntryClass() != entry->EntryClass()
                      || duplicate->GetEntryType() != entry->GetEntryType())) {
        // An item now of another kind than its entry: the entry cannot take
        // it over, and one UID bound to two entries would leave an export
        // to guess. The entry stays the item's; the new one comes unbound.
        if (item) {
            const QString line = NotWholeLine(*item,
                                              QCoreApplication::translate("TCalendarEvents",
                                                                          "it is now of another kind than the entry it "
                                                                          "came in as before, and comes in as a new "
                                                                          "entry beside it"));
            TellLine(QStringLiteral("Calendar import"), line, report);
        }
        duplicate = nullptr;
        uid.clear();
        entry->DesktopUid.clear();
    }
    // The entry bound to the item changed here since the last exchange:
    // an item unchanged since brings nothing, and one changed there too
    // leaves both as they are, told. Only an item changed there alone is
    // taken over the entry.
    if (duplicate) {
        // The item as every import reads it, whichever built the entry (the
        // to-do list's import leaves out what its phones cannot hold): the
        // digest the last exchange kept was made the same way.
        const QByteArray itemDigest = item ? ItemDigestOf(calendar, *item) : entry->ContentDigest();
        // The user deleted the entry here: an item unchanged since the last
        // exchange does not bring it back, for what one side deleted is not
        // made again; an item changed there comes in over the deleted entry
        // (the desktop's copy is the one kept). Either is told.
        if (duplicate->Deleted && item && !duplicate->DesktopItemDigest.isEmpty()) {
            const bool unchanged = itemDigest == duplicate->DesktopItemDigest;
            TellDeletedHere(*item, !unchanged, report);
            if (unchanged)
                return nullptr;
        }
        // Neither side changed since the last exchange: the item brings
        // nothing, however its form reads back (an anniversary's repeat,
        // say), and the entry stays as it is.
        if (!duplicate->DesktopItemDigest.isEmpty() && itemDigest == duplicate->DesktopItemDigest
            && EntryDigestOf(*duplicate) == duplicate->DesktopDigest) {
            calendar.RestoreEntry(duplicate);
            return duplicate;
        }
        const TCopyOutcome outcome = ItemMeetsItsEntry(*duplicate, itemDigest);
        if (outcome == TCopyOutcome::KeepBoth && item) {
            const QString line = ChangedOnBothCalendarsLine(ItemName(*item));
            TellLine(QStringLiteral("Calendar import"), line, report);
        }
        if (outcome == TCopyOutcome::KeepOurs || outcome == TCopyOutcome::KeepBoth)
            return nullptr;
    }
    if (!duplicate) {
        calendar.FindDuplicate(entry.get(), &duplicate);
        // The same subject, place and start as the item another entry is
        // bound to: two items of the desktop alike. Neither takes the
        // other's entry, and a second one alike cannot be added; the user
        // hears of it.
        if (duplicate && !itemUid.isEmpty() && !duplicate->DesktopUid.isEmpty()
            && duplicate->DesktopUid != itemUid) {
            if (item) {
                const QString line = NotWholeLine(*item,
                                                  QCoreApplication::translate("TCalendarEvents",
                                                                              "another item of the desktop's calendar "
                                                                              "has the same subject, place and start, "
                                                                              "and came in before it"));
                TellLine(QStringLiteral("Calendar import"), line, report);
            }
            return nullptr;
        }
    }
    if (!duplicate) {
        T7650CalendarBasicEntry *added = calendar.AddEntry(std::move(entry));
        if (added && !uid.isEmpty())
            byUid.insert(uid, added);
        return added;
    }
    if (!uid.isEmpty() && duplicate->DesktopUid.isEmpty()) {
        duplicate->DesktopUid = uid;
        byUid.insert(uid, duplicate);
    }
    if (SameEntryContent(*duplicate, *entry)) {
        calendar.RestoreEntry(duplicate);
        return duplicate;
    }
    // The item's content only: what the entry agreed on with the phone
    // stays, so that the next read knows the phone's copy for the one the
    // user's change was made on.
    duplicate->AssignContent(entry.get());
    duplicate->SetChanged(true);
    calendar.RestoreEntry(duplicate);
    return duplicate;
}

// An export writes an entry into its item only where the entry changed
// since the last exchange and the item did not: a change made in the
// desktop alone stays there for the import to take, and a change on both
// sides keeps both and is told. An entry never exchanged with its item
// counts as changed.
bool EntryWins(TSymbianCalendar &calendar, T7650CalendarBasicEntry &entry, IDesktopCalendarItem &item,
               const TDesktopCalendarErrorText &errorText)
{
    TEntryCopies copies;
    copies.BoundToPhone = true;
    copies.OnPhone = true;
    copies.ReadWhole = true;
    copies.UserChanged = entry.DesktopDigest.isEmpty() || EntryDigestOf(entry) != entry.DesktopDigest;
    copies.PhoneChanged =
        !entry.DesktopItemDigest.isEmpty() && ItemDigestOf(calendar, item) != entry.DesktopItemDigest;
    const TCopyOutcome outcome = ResolveCopies(copies);
    if (outcome == TCopyOutcome::KeepBoth) {
        const QString line = ChangedOnBothCalendarsLine(EntryName(entry));
        TellLine(QStringLiteral("Calendar export"), line, errorText);
    }
    return outcome == TCopyOutcome::KeepOurs;
}

bool InStepWithItem(TSymbianCalendar &calendar, T7650CalendarBasicEntry &entry, IDesktopCalendarItem &item)
{
    return !entry.DesktopDigest.isEmpty() && !entry.DesktopItemDigest.isEmpty()
           && EntryDigestOf(entry) == entry.DesktopDigest && ItemDigestOf(calendar, item) == entry.DesktopItemDigest;
}

// The entry and its item agree as they stand now: the next export tells by
// this which of them changed since. Bookkeeping, no change mark.
void RecordExchange(TSymbianCalendar &calendar, T7650CalendarBasicEntry &entry, IDesktopCalendarItem &item)
{
    const QByteArray mine = EntryDigestOf(entry);
    const QByteArray theirs = ItemDigestOf(calendar, item);
    if (entry.DesktopDigest == mine && entry.DesktopItemDigest == theirs)
        return;
    entry.DesktopDigest = mine;
    entry.DesktopItemDigest = theirs;
    calendar.SetLoadedFromDisk(false);
}
