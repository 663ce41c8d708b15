#pragma once
// Which copy of an entry wins when two copies of it meet.
//
// Every entry the program keeps (a contact, a calendar entry or to-do, a
// profile, a caller group, a speed dial, a message) lives twice: ours, in
// the phone's cache on this computer, where the user may have edited it
// while the phone was away; and the other copy, which is the phone's, or
// an item of a desktop program when the cache meets the user's own files.
// A read, a write, an import and a restore must all settle the two copies
// the same way, or the user's work is lost on one path and doubled on
// another; so every section asks this one rule and keeps only the
// bookkeeping of its own kind of entry (how it binds our copy to the other,
// how it tells that the other copy changed). The fields below speak of the
// phone, the usual other copy; a desktop exchange reads "phone" as "the
// desktop item".

#include <QtGlobal>

// What is known of one entry when its two copies are compared.
struct TEntryCopies
{
    // The computer's copy carries the phone's id or UID: it was in step
    // with the phone's copy once (a complete read or a write). A copy the
    // user made and never wrote has no such bond.
    bool BoundToPhone = false;
    // The phone listed the entry in the read at hand.
    bool OnPhone = false;
    // The read listed everything the phone holds; an entry it did not list
    // is gone from the phone. A read in part proves nothing of the absent.
    bool ReadWhole = false;
    // The phone's copy is no longer the one the two copies last agreed on.
    bool PhoneChanged = false;
    // The user changed the computer's copy since the copies last agreed:
    // an edit, a delete or a new entry not yet written. A change mark whose
    // edit was undone (the copy equals the agreed one again) is no change.
    bool UserChanged = false;
    // The phone's entry at the bound id is proven to be another entry (its
    // UID or identity key differs): the phone gave the id away, so the
    // computer's copy is bound to nothing there.
    bool IdHoldsAnother = false;
};

enum class TCopyOutcome {
    // The other copy replaces ours; the change mark stays clear.
    TakeOther,
    // Ours, with the user's unwritten change, stays as it is, marked.
    KeepOurs,
    // Both sides changed it: the other copy comes in and ours stays beside
    // it, marked, and the user is told which entry it is.
    KeepBoth,
    // Gone from the other side and untouched here: ours goes too.
    DropOurs,
    // Gone from the other side but changed here: ours is kept as the
    // computer's own, and the user is asked before a write makes it on the
    // other side again.
    KeepOursOnly,
    // Never written to the phone: it stays the user's new entry, with its
    // storage and change mark, whatever the read brought.
    KeepNew,
    // Not listed by a read in part: nothing is known, nothing changes.
    KeepAsIs,
};

// The one rule. Only the user's edit ever sets a change mark: forgetting a
// phone id, moving an entry between storages and reading are not edits, and
// none of the outcomes asks the caller to set one.
TCopyOutcome ResolveCopies(const TEntryCopies &copies);

// What a write does with an entry it is about to send.
enum class TWriteOutcome {
    // Send it: a change of the user's to an entry the phone holds, or a new
    // entry of the user's.
    Write,
    // Nothing to send: the user did not change it.
    Skip,
    // The phone no longer holds the entry the computer's copy was bound to:
    // making it again needs the user's word (or the entry's change mark from
    // an edit made after the phone's delete was known). Nothing is written
    // or deleted under the old id, which may now hold another entry.
    AskBeforeMakingAgain,
    // The phone's copy changed since the two copies last agreed: the write
    // puts nothing over it (nor deletes it); the entry is settled as a read
    // settles it (both kept, the user's beside the phone's, and named).
    SettleAsRead,
};

// A write is conditional: it changes or deletes an entry on the phone only
// while the phone's copy is still the one the two copies last agreed on.
// The caller looks at the phone's copy first (from the reply it reads
// anyway, or one listing before the write) and fills `OnPhone`,
// `PhoneChanged` and `IdHoldsAnother` from that look. `KnownGone` is true
// when a complete read, or that look, found the bound entry absent.
TWriteOutcome ResolveWrite(const TEntryCopies &copies, bool knownGone);

// A short name of the outcome for traces and test rows.
const char *CopyOutcomeName(TCopyOutcome outcome);
