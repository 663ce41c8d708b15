#pragma once
// What a kind of entry gives the one loop between copies (CopiesSync.h).
// Every kind gives an ICopiesAdapter: its copies, the key each is bound to,
// how they are told changed, and what each outcome of a read means for it.
// The facts a binding mode goes by besides the key come with the mode
// (CopiesBindMode.h), not from here: a kind that binds by the key gives
// none. A kind that also writes through the loop (Look, PlanWrite) gives
// an ICopiesWriteAdapter, which adds what only a write does; a kind that
// only reads never sees those steps.
//
// `TOurs` is our copy (the adapter owns it; the loop holds pointers, never
// past the outcome that drops one), `TOther` the other side's copy as the
// adapter reads it (handed over whole), `TKey` the identity key: the
// phone's id, a UID, a record id.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// What every kind gives: its copies, how they are bound and told changed,
// and what each outcome means for it (a write's look takes the other copy
// in, or keeps both, through the same outcomes).
template <class TOurs, class TOther, class TKey>
class ICopiesAdapter
{
public:
    using TOtherCopy = std::unique_ptr<TOther>;
    // Our copies still waiting for the other side's, by key.
    using TAwaiting = QHash<TKey, TOurs *>;

    virtual ~ICopiesAdapter() = default;

    // ---- our copies
    // Every copy of ours, in the order the user sees them.
    virtual QList<TOurs *> Ours() = 0;
    // The key of the other side's entry our copy is bound to; none for a
    // copy the user made and never wrote, or one kept here only.
    virtual std::optional<TKey> BoundKey(const TOurs &ours) const = 0;
    // Ours differs from the copy the two last agreed on (an edit undone is
    // no change; a deletion of the user's is one).
    virtual bool UserChanged(const TOurs &ours) const = 0;
    virtual bool Mark(const TOurs &ours) const = 0;
    virtual void SetMark(TOurs &ours, bool mark) = 0;
    virtual QString NameOf(const TOurs &ours) const = 0;
    virtual QString NameOfOther(const TOther &other) const = 0;

    // ---- the other side
    // The other copy is no longer the one the two last agreed on (its
    // stamp or digest differs).
    virtual bool OtherChanged(const TOurs &ours, const TOther &other) const = 0;
    // The other side's entry under our key is proven to be another entry
    // (its UID differs): ours is bound to nothing there.
    virtual bool HoldsAnother(const TOurs &, const TOther &) const { return false; }
    // Both sides made the same change: no copy to keep beside; the other is
    // taken.
    virtual bool SameContent(const TOurs &, const TOther &) const { return false; }

    // ---- outcomes
    // A read begins: our bound copy counts as gone until listed.
    virtual void Await(TOurs &) {}
    // The read did not settle it (cut, or not listed by a listing in part):
    // ours goes back to what it was before the read.
    virtual void Restore(TOurs &) {}
    // An entry ours never had comes in.
    virtual void TakeNew(TOtherCopy other) = 0;
    // The other copy takes ours' place; returns the copy that stands now
    // (ours with the other's values, or the other copy itself).
    virtual TOurs *TakeOther(TOurs &ours, TOtherCopy other) = 0;
    // Ours, with the user's unwritten change, stays, bound to the other
    // copy it was made on (whose stamp the adapter may take over; a kind
    // that awaits its copies puts ours back, as Restore does).
    virtual void KeepOurs(TOurs &ours, const TOther &other) = 0;
    // Changed on both sides: the other copy comes in, ours stays beside it,
    // bound to nothing, marked.
    virtual void KeepBoth(TOurs &ours, TOtherCopy other) = 0;
    // Gone from the other side, untouched here: ours goes.
    virtual void DropOurs(TOurs &ours) = 0;
    // Gone from the other side, changed here: ours stays as the computer's
    // own. Returns false when that settles the copies (a deletion both
    // sides made): its mark clears and the user is not told.
    virtual bool KeepOursOnly(TOurs &ours) = 0;
};

// What a kind that writes through the loop adds: the steps only a write's
// look at the other copy takes. Each does nothing unless the kind says so.
template <class TOurs, class TOther, class TKey>
class ICopiesWriteAdapter : public ICopiesAdapter<TOurs, TOther, TKey>
{
public:
    using TOtherCopy = std::unique_ptr<TOther>;

    // Only one side changed it and it was the other: a write sends nothing;
    // a kind may take the other copy in now (by default the next read does).
    virtual void OtherChangedBeforeWrite(TOurs &, TOtherCopy) {}
    // The other side gave ours' key to another entry: ours is bound to
    // nothing there from now on (the other entry comes in next).
    virtual void Unbind(TOurs &) {}
    // Asks the user whether to make again on the other side the entries it
    // deleted (or whose key it gave another); no by default.
    virtual bool AskMakeAgain(const QStringList &) { return false; }
    // The question gives the user's word: ours is still held (a question
    // runs the event queue, and the user may have taken it out).
    virtual bool StillHeld(const TOurs &) const { return true; }
    // The user said yes: ours is bound to nothing now, and the write makes
    // it as a new entry. (A kind that does not ask is never told yes.)
    virtual void MakeNew(TOurs &) {}
    // The user said no (or the kind does not ask): ours stays, as the
    // computer's own, unwritten, bound to nothing there.
    virtual void KeepUnwritten(TOurs &) {}
};
