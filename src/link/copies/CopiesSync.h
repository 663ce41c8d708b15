#pragma once
// The one loop that settles our copies of a kind of entry with the other
// side's, for a read and for a write, by the rule between copies
// (EntryCopies.h).
//
// A kind of entry drives its own listing (progress, cancel, requests sent
// ahead) and hands each step to the loop: Begin, then Meet or Pass for each
// entry listed (Unreadable for one it could not read), then End, or Cut
// when the listing stopped. A write looks at each entry's other copy before
// it sends (Look, LookAgreed, AskQueued, or PlanWrite for a whole write).
//
// A kind of entry gives only its adapter (ICopiesAdapter, CopiesAdapter.h;
// ICopiesWriteAdapter where it writes through the loop): its identity key,
// how it tells that a copy changed since the two last agreed, and how it
// takes the other copy in, keeps both or drops ours; and its binding mode
// with the facts that mode goes by (TCopiesBinding, CopiesBindMode.h: by
// the key, a UID, the agreed content, a look-alike, or a name only one copy
// on each side goes by). The loop does the rest the same way for every
// kind: it binds the two copies as the mode says; asks the rule,
// applies the outcome through the adapter, sweeps what the other side no
// longer lists (only after a whole listing), leaves the user's change
// marks as they were, and returns its report of what it did
// (CopiesReport.h; every kind tells the user from one of that form). Errors: none of
// its own; a listing or a look that fails is a cut, and what it did not
// reach stays as it was.

#include "link/copies/CopiesAdapter.h"
#include "link/copies/CopiesBindMode.h"
#include "link/copies/CopiesReport.h"
#include "link/copies/EntryCopies.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// What a write's look at the other side found for one of our copies: the
// kind's read of one entry, for a whole write's plan (PlanWrite).
template <class TOther>
struct TLookedCopy
{
    enum class TKind {
        // The other copy as it is now.
        Found,
        // The other side holds nothing under our copy's key.
        Gone,
        // The look failed (the link went): the write stops.
        Cut,
    };
    TKind Kind = TKind::Cut;
    std::unique_ptr<TOther> Other;
};

template <class TOurs, class TOther, class TKey>
class TCopiesSync
{
public:
    using TAdapter = ICopiesAdapter<TOurs, TOther, TKey>;
    using TWriteAdapter = ICopiesWriteAdapter<TOurs, TOther, TKey>;
    using TOtherCopy = typename TAdapter::TOtherCopy;
    using TLooked = TLookedCopy<TOther>;
    // A write's plan reads the other side's copy under ours' key, now.
    using TReadOne = std::function<TLooked(const TOurs &)>;
    using TAwaiting = typename TAdapter::TAwaiting;
    using TBinding = TCopiesBinding<TOurs, TOther, TKey>;

    // A kind that only reads; `binding`: how the other side's copies are
    // bound to ours, with the facts it goes by (CopiesBindMode.h).
    explicit TCopiesSync(TAdapter &adapter, TBinding binding = TBinding::ById())
        : adapter_(adapter), binding_(binding)
    {
    }
    // A kind that reads and writes, or only writes.
    explicit TCopiesSync(TWriteAdapter &adapter, TBinding binding = TBinding::ById())
        : adapter_(adapter), writer_(&adapter), binding_(binding)
    {
    }

    // ---- the read: settles every copy of ours with what the listing
    // brings; a cut read leaves every copy it did not settle as it was.
    // Takes stock of our copies and their marks; the read starts.
    void Begin();
    // Our bound copies the listing has not met yet, by key: a kind that
    // reads only what changed finds the agreed stamp there.
    const TAwaiting &Awaiting() const { return awaiting_; }
    // The other side's copy listed under `key`, read whole: bound, settled
    // by the rule, applied. Returns what the rule decided (`TakeOther` for
    // a new entry; `KeepAsIs` for one that only a name may tie to ours,
    // settled at the end of a whole listing).
    TCopyOutcome Meet(const TKey &key, TOtherCopy other);
    // Listed under `key` but not read: its stamp says it is the agreed copy,
    // or the user passed it over. Ours stays as it is.
    void Pass(const TKey &key);
    // Listed, but unreadable, with no key known: the listing is in part.
    void Unreadable() { whole_ = false; }
    // The listing ended; `whole`: it brought everything the other side
    // holds. Only then is what it did not list settled as gone. The end
    // settles every copy held for a name and sweeps ours one by one;
    // `breathe`, where given, runs between two of them, so that a kind
    // whose user interface waits on the same thread lets its events run
    // now and then, as they run during the listing's waits.
    const TCopiesReport &End(bool whole, const std::function<void()> &breathe = {});
    // The listing stopped: what it did not settle is as it was.
    const TCopiesReport &Cut();

    // ---- the write (a write adapter's kind only)
    // What a write does with `ours`, given the other copy as the other side
    // holds it now (none: gone, or never written). SettleAsRead is settled
    // here (both kept, named; or the other taken when both made the same
    // change, and Skip returned); AskBeforeMakingAgain takes in what the
    // other side now holds under the key and waits for `AskQueued`.
    TWriteOutcome Look(TOurs &ours, TOtherCopy other);
    // The same, when the other side's stamp alone shows its copy is the
    // agreed one (nothing read).
    TWriteOutcome LookAgreed(TOurs &ours);
    // Asks once about every copy `Look` queued (the adapter may not ask:
    // then none is made again); returns those the user wants made again
    // (bound to nothing now: the write makes them new).
    QList<TOurs *> AskQueued();
    // The write's plan: looks at each candidate's other copy (one read
    // each, `readOne`) and returns those to send, the user's word on the
    // queued ones included. `sendAgreed`: a copy neither side changed goes
    // too (a write of everything). None when a look was cut.
    std::optional<QList<TOurs *>> PlanWrite(const QList<TOurs *> &candidates, bool sendAgreed,
                                            const TReadOne &readOne);

    const TCopiesReport &Report() const { return report_; }

private:
    TCopyOutcome Settle(TOurs &ours, TOtherCopy other);
    void TakeNew(TOtherCopy other);
    // Our copy of the other side's entry listed under `key`, as the mode
    // binds it; none: new, or for a name to tell at the end.
    TOurs *Bind(const TKey &key, const TOther &other);
    TOurs *BindRenumbered(const TOther &other);
    // Ours is bound and its other copy not met yet.
    bool Waiting(TOurs *ours) const;
    bool BindsByName() const { return binding_.Names() != nullptr; }
    void BindByName(bool whole, const std::function<void()> &breathe);
    void TakeOther(TOurs &ours, TOtherCopy other, bool changed);
    void Sweep(bool whole, const std::function<void()> &breathe);
    void Forget(TOurs *ours);
    void RestoreMarks();
    TWriteAdapter &Writer();

    TAdapter &adapter_;
    TWriteAdapter *writer_ = nullptr;
    const TBinding binding_;
    TCopiesReport report_;
    // Our copies in order, and what each was when the sync began. A copy
    // the adapter dropped leaves both at once, so that no copy made later
    // at the same address takes its marks.
    QList<TOurs *> ours_;
    QHash<const TOurs *, bool> marks_;
    // Our copies still held as the read found them (not dropped nor
    // replaced): whether the user changed each, and the key it was bound to.
    QHash<const TOurs *, bool> userChanged_;
    QHash<const TOurs *, TKey> keys_;
    TAwaiting awaiting_;
    bool whole_ = true;
    QSet<TKey> listed_;
    // Waiting for the user's word, and whether the other side gave the key
    // to another entry.
    QList<std::pair<TOurs *, bool>> queued_;
    // The other side's copies that no key and no proof tie to ours, but a
    // name may: held, in the listing's order, until the listing ends.
    struct TNamedCopy
    {
        QString Name;
        TOtherCopy Other;
    };
    std::vector<TNamedCopy> named_;
    // What the mode binds by besides the key, taken when the read begins:
    // the first of ours (then of the removed entries' copies) of each UID
    // and look-alike key, and the removed entries' copies not bound yet.
    QHash<QString, TOurs *> byUid_;
    QHash<QString, TOurs *> byLookAlike_;
    QHash<TKey, TOurs *> removedByKey_;
    QSet<const TOurs *> removed_;
    // Ours the listing does not bring under their keys, by UID and by name:
    // taken once the listing's keys are known.
    bool unlistedTaken_ = false;
    QHash<QString, TOurs *> unlistedByUid_;
    QHash<QString, QList<TOurs *>> unlistedByName_;
};

// ---- the read ---------------------------------------------------------------

template <class TOurs, class TOther, class TKey>
void TCopiesSync<TOurs, TOther, TKey>::Begin()
{
    report_ = TCopiesReport();
    whole_ = true;
    listed_.clear();
    named_.clear();
    awaiting_.clear();
    ours_ = adapter_.Ours();
    for (TOurs *ours : std::as_const(ours_)) {
        marks_.insert(ours, adapter_.Mark(*ours));
        userChanged_.insert(ours, adapter_.UserChanged(*ours));
        const std::optional<TKey> key = adapter_.BoundKey(*ours);
        // Two copies bound to one key: the first is the copy of it, the
        // other is left as it is.
        if (key && !awaiting_.contains(*key)) {
            awaiting_.insert(*key, ours);
            keys_.insert(ours, *key);
        }
    }
    for (TOurs *ours : std::as_const(ours_)) {
        if (keys_.contains(ours))
            adapter_.Await(*ours);
    }
    byUid_.clear();
    byLookAlike_.clear();
    removedByKey_.clear();
    removed_.clear();
    unlistedTaken_ = false;
    unlistedByUid_.clear();
    unlistedByName_.clear();
    // Ours by UID and look-alike, and the removed entries' copies: only a
    // binding by UID goes by them.
    const ICopiesByUid<TOurs, TOther> *facts = binding_.ByUid();
    if (!facts)
        return;
    const ICopiesByLookAlike<TOurs, TOther> *looks = binding_.LookAlikes();
    for (TOurs *ours : std::as_const(ours_)) {
        const QString uid = facts->UidOf(*ours);
        if (!uid.isEmpty() && !byUid_.contains(uid))
            byUid_.insert(uid, ours);
        if (looks) {
            const QString look = looks->LookAlikeOf(*ours);
            if (!look.isEmpty() && !byLookAlike_.contains(look))
                byLookAlike_.insert(look, ours);
        }
    }
    for (TOurs *copy : facts->Removed()) {
        const std::optional<TKey> key = adapter_.BoundKey(*copy);
        const QString uid = facts->UidOf(*copy);
        if (!key && uid.isEmpty())
            continue;
        removed_.insert(copy);
        if (key && !removedByKey_.contains(*key))
            removedByKey_.insert(*key, copy);
        if (!uid.isEmpty() && !byUid_.contains(uid))
            byUid_.insert(uid, copy);
    }
}

template <class TOurs, class TOther, class TKey>
TCopyOutcome TCopiesSync<TOurs, TOther, TKey>::Meet(const TKey &key, TOtherCopy other)
{
    listed_.insert(key);
    TOurs *ours = Bind(key, *other);
    // The key holds another entry now: ours is as gone there, and the sweep
    // settles it. (A copy bound by more than the key, such as one the other
    // side numbered anew, is not checked here: its UID or content bound it.)
    const auto bound = ours ? keys_.constFind(ours) : keys_.cend();
    if (bound != keys_.cend() && *bound == key && adapter_.HoldsAnother(*ours, *other))
        ours = nullptr;
    if (!ours) {
        // Which of ours it is, if any, only a whole listing can tell by a
        // name: both sides may hold another of that name further on.
        QString name = BindsByName() ? binding_.Names()->NameKeyOfOther(*other) : QString();
        if (!name.isEmpty()) {
            named_.push_back({std::move(name), std::move(other)});
            return TCopyOutcome::KeepAsIs;
        }
        TakeNew(std::move(other));
        return TCopyOutcome::TakeOther;
    }
    const auto awaited = keys_.constFind(ours);
    if (awaited != keys_.cend() && awaiting_.value(*awaited) == ours)
        awaiting_.remove(*awaited);
    return Settle(*ours, std::move(other));
}

template <class TOurs, class TOther, class TKey>
void TCopiesSync<TOurs, TOther, TKey>::Pass(const TKey &key)
{
    listed_.insert(key);
    awaiting_.remove(key);
}

template <class TOurs, class TOther, class TKey>
const TCopiesReport &TCopiesSync<TOurs, TOther, TKey>::End(bool whole, const std::function<void()> &breathe)
{
    whole = whole && whole_;
    BindByName(whole, breathe);
    Sweep(whole, breathe);
    RestoreMarks();
    return report_;
}

template <class TOurs, class TOther, class TKey>
const TCopiesReport &TCopiesSync<TOurs, TOther, TKey>::Cut()
{
    // Everything the read did not replace or drop is as it was; the copies
    // held for a name come with the next read.
    named_.clear();
    for (TOurs *ours : std::as_const(ours_)) {
        if (userChanged_.contains(ours))
            adapter_.Restore(*ours);
    }
    awaiting_.clear();
    RestoreMarks();
    report_.Cut = true;
    return report_;
}

template <class TOurs, class TOther, class TKey>
TCopyOutcome TCopiesSync<TOurs, TOther, TKey>::Settle(TOurs &ours, TOtherCopy other)
{
    TEntryCopies copies;
    copies.BoundToPhone = true;
    copies.OnPhone = true;
    copies.ReadWhole = true;
    copies.PhoneChanged = adapter_.OtherChanged(ours, *other);
    // A copy bound beyond our list (one the user removed) is asked now.
    const auto changed = userChanged_.constFind(&ours);
    copies.UserChanged = changed != userChanged_.cend() ? *changed : adapter_.UserChanged(ours);
    TCopyOutcome outcome = ResolveCopies(copies);
    if (outcome == TCopyOutcome::KeepBoth && adapter_.SameContent(ours, *other))
        outcome = TCopyOutcome::TakeOther;
    switch (outcome) {
    case TCopyOutcome::KeepOurs:
        report_.Add(TCopyDone::Kept, adapter_.NameOf(ours));
        adapter_.KeepOurs(ours, *other);
        break;
    case TCopyOutcome::KeepBoth:
        report_.Add(TCopyDone::KeptBeside, adapter_.NameOf(ours));
        adapter_.KeepBoth(ours, std::move(other));
        break;
    default:
        TakeOther(ours, std::move(other), copies.PhoneChanged);
        break;
    }
    return outcome;
}

template <class TOurs, class TOther, class TKey>
void TCopiesSync<TOurs, TOther, TKey>::TakeOther(TOurs &ours, TOtherCopy other, bool changed)
{
    const QString name = changed ? adapter_.NameOfOther(*other) : QString();
    const bool held = userChanged_.contains(&ours);
    Forget(&ours);
    TOurs *stands = adapter_.TakeOther(ours, std::move(other));
    // What came in is the agreed copy: no change of the user's.
    if (stands)
        marks_.insert(stands, false);
    if (held && stands == &ours)
        userChanged_.insert(stands, false);
    if (changed)
        report_.Add(TCopyDone::Taken, name);
}

template <class TOurs, class TOther, class TKey>
void TCopiesSync<TOurs, TOther, TKey>::TakeNew(TOtherCopy other)
{
    report_.Add(TCopyDone::New, adapter_.NameOfOther(*other));
    adapter_.TakeNew(std::move(other));
}

template <class TOurs, class TOther, class TKey>
bool TCopiesSync<TOurs, TOther, TKey>::Waiting(TOurs *ours) const
{
    if (!ours)
        return false;
    const auto key = keys_.constFind(ours);
    return key != keys_.cend() ? awaiting_.value(*key) == ours : removed_.contains(ours);
}

template <class TOurs, class TOther, class TKey>
TOurs *TCopiesSync<TOurs, TOther, TKey>::Bind(const TKey &key, const TOther &other)
{
    switch (binding_.Mode()) {
    case TBindMode::ById:
    case TBindMode::ByIdThenName:
        return awaiting_.value(key);
    case TBindMode::ByIdThenRenumbered:
        if (TOurs *ours = awaiting_.value(key)) {
            const ICopiesRenumbered<TOurs, TOther, TKey> &facts = *binding_.Renumbered();
            if (facts.BoundByUidOnly(*ours) && facts.UidOf(*ours) != facts.UidOfOther(other))
                return nullptr;
            return ours;
        }
        return BindRenumbered(other);
    case TBindMode::ByUidThenId:
    case TBindMode::ByUidThenIdThenLookAlike:
        break;
    }
    const QString uid = binding_.Uids()->UidOfOther(other);
    TOurs *ours = uid.isEmpty() ? nullptr : byUid_.value(uid);
    if (!Waiting(ours))
        ours = awaiting_.value(key);
    if (!ours) {
        ours = removedByKey_.value(key);
        if (!Waiting(ours))
            ours = nullptr;
    }
    // The first of ours that looks like it decides: one the user made and
    // never wrote stays the user's, however like the other's it looks.
    if (!ours && binding_.LookAlikes()) {
        const QString look = binding_.LookAlikes()->LookAlikeOfOther(other);
        ours = look.isEmpty() ? nullptr : byLookAlike_.value(look);
        if (!Waiting(ours))
            ours = nullptr;
    }
    removed_.remove(ours);
    return ours;
}

template <class TOurs, class TOther, class TKey>
TOurs *TCopiesSync<TOurs, TOther, TKey>::BindRenumbered(const TOther &other)
{
    const ICopiesRenumbered<TOurs, TOther, TKey> &facts = *binding_.Renumbered();
    // Ours the listing does not bring under their keys, once the listing
    // has named them.
    if (!unlistedTaken_) {
        const QSet<TKey> *listed = facts.ListedKeys();
        if (!listed)
            return nullptr;
        unlistedTaken_ = true;
        QSet<QString> uidsTwice;
        for (auto it = awaiting_.cbegin(); it != awaiting_.cend(); ++it) {
            if (listed->contains(it.key()))
                continue;
            TOurs *ours = it.value();
            const QString name = facts.NameKeyOfOurs(*ours);
            if (!name.isEmpty())
                unlistedByName_[name].append(ours);
            // A UID two of ours hold proves neither.
            const QString uid = facts.UidOf(*ours);
            if (uid.isEmpty() || uidsTwice.contains(uid))
                continue;
            if (unlistedByUid_.remove(uid) > 0)
                uidsTwice.insert(uid);
            else
                unlistedByUid_.insert(uid, ours);
        }
    }
    const QString uid = facts.UidOfOther(other);
    TOurs *found = uid.isEmpty() ? nullptr : unlistedByUid_.value(uid);
    if (!found) {
        for (TOurs *named : unlistedByName_.value(facts.NameKeyOfOther(other))) {
            if (!facts.HoldsAgreedCopy(*named, other))
                continue;
            // Two of that name hold it: neither is proven.
            if (found)
                return nullptr;
            found = named;
        }
    }
    if (found) {
        unlistedByUid_.remove(facts.UidOf(*found));
        unlistedByName_[facts.NameKeyOfOurs(*found)].removeAll(found);
    }
    return found;
}

template <class TOurs, class TOther, class TKey>
void TCopiesSync<TOurs, TOther, TKey>::BindByName(bool whole, const std::function<void()> &breathe)
{
    std::vector<TNamedCopy> named = std::exchange(named_, {});
    if (named.empty())
        return;
    // Ours whose key the listing did not bring, by name: after a listing in
    // part nothing is known to be missing, and every copy held comes in.
    QHash<QString, QList<TOurs *>> unlisted;
    QHash<QString, int> listedByName;
    if (whole) {
        for (TOurs *ours : std::as_const(ours_)) {
            const auto key = keys_.constFind(ours);
            if (key == keys_.cend() || awaiting_.value(*key) != ours || listed_.contains(*key))
                continue;
            const QString name = binding_.Names()->NameKeyOfOurs(*ours);
            if (!name.isEmpty())
                unlisted[name].append(ours);
        }
        for (const TNamedCopy &copy : named)
            ++listedByName[copy.Name];
    }
    for (TNamedCopy &copy : named) {
        if (breathe)
            breathe();
        // One on each side, or none is bound: never the first of several.
        const QList<TOurs *> candidates = unlisted.value(copy.Name);
        TOurs *ours = listedByName.value(copy.Name) == 1 && candidates.size() == 1 ? candidates.first() : nullptr;
        if (!ours || adapter_.HoldsAnother(*ours, *copy.Other)) {
            TakeNew(std::move(copy.Other));
            continue;
        }
        awaiting_.remove(keys_.value(ours));
        report_.Add(TCopyDone::BoundByName, adapter_.NameOf(*ours));
        Settle(*ours, std::move(copy.Other));
    }
}

template <class TOurs, class TOther, class TKey>
void TCopiesSync<TOurs, TOther, TKey>::Sweep(bool whole, const std::function<void()> &breathe)
{
    // In the user's order, so that what is named reads as the list does.
    for (TOurs *ours : std::as_const(ours_)) {
        const auto key = keys_.constFind(ours);
        if (key == keys_.cend() || awaiting_.value(*key) != ours)
            continue;
        if (breathe)
            breathe();
        awaiting_.remove(*key);
        TEntryCopies copies;
        copies.BoundToPhone = true;
        copies.OnPhone = false;
        copies.ReadWhole = whole;
        copies.UserChanged = userChanged_.value(ours);
        switch (ResolveCopies(copies)) {
        case TCopyOutcome::DropOurs:
            report_.Add(TCopyDone::Dropped, adapter_.NameOf(*ours));
            Forget(ours);
            adapter_.DropOurs(*ours);
            break;
        case TCopyOutcome::KeepOursOnly: {
            const QString name = adapter_.NameOf(*ours);
            if (adapter_.KeepOursOnly(*ours))
                report_.Add(TCopyDone::KeptOnly, name);
            else
                marks_.insert(ours, false);
            break;
        }
        default:
            adapter_.Restore(*ours);
            break;
        }
    }
    awaiting_.clear();
}

template <class TOurs, class TOther, class TKey>
void TCopiesSync<TOurs, TOther, TKey>::Forget(TOurs *ours)
{
    marks_.remove(ours);
    userChanged_.remove(ours);
    keys_.remove(ours);
}

template <class TOurs, class TOther, class TKey>
void TCopiesSync<TOurs, TOther, TKey>::RestoreMarks()
{
    // A read is no edit: every mark is the user's as it was, but where the
    // read settled the copies.
    for (auto it = marks_.cbegin(); it != marks_.cend(); ++it)
        adapter_.SetMark(*const_cast<TOurs *>(it.key()), it.value());
    marks_.clear();
    userChanged_.clear();
    keys_.clear();
    ours_.clear();
}

// ---- the write --------------------------------------------------------------

template <class TOurs, class TOther, class TKey>
typename TCopiesSync<TOurs, TOther, TKey>::TWriteAdapter &TCopiesSync<TOurs, TOther, TKey>::Writer()
{
    // A kind that writes through the loop gives the steps only a write takes.
    Q_ASSERT(writer_);
    return *writer_;
}

template <class TOurs, class TOther, class TKey>
TWriteOutcome TCopiesSync<TOurs, TOther, TKey>::Look(TOurs &ours, TOtherCopy other)
{
    TWriteAdapter &writer = Writer();
    TEntryCopies copies;
    copies.BoundToPhone = adapter_.BoundKey(ours).has_value();
    copies.OnPhone = other != nullptr;
    copies.ReadWhole = true;
    copies.PhoneChanged = other && adapter_.OtherChanged(ours, *other);
    copies.IdHoldsAnother = other && adapter_.HoldsAnother(ours, *other);
    copies.UserChanged = adapter_.UserChanged(ours);
    const TWriteOutcome outcome = ResolveWrite(copies, copies.BoundToPhone && !other);
    switch (outcome) {
    case TWriteOutcome::SettleAsRead:
        if (adapter_.SameContent(ours, *other)) {
            report_.Add(TCopyDone::Taken, adapter_.NameOfOther(*other));
            if (TOurs *stands = adapter_.TakeOther(ours, std::move(other)))
                adapter_.SetMark(*stands, false);
            return TWriteOutcome::Skip;
        }
        report_.Add(TCopyDone::KeptBeside, adapter_.NameOf(ours));
        adapter_.KeepBoth(ours, std::move(other));
        break;
    case TWriteOutcome::AskBeforeMakingAgain:
        // What the other side holds under the key is another entry's: it
        // comes in, and ours waits for the user's word.
        if (other) {
            writer.Unbind(ours);
            adapter_.TakeNew(std::move(other));
        }
        queued_.append({&ours, copies.IdHoldsAnother});
        break;
    case TWriteOutcome::Skip:
        if (other && copies.PhoneChanged)
            writer.OtherChangedBeforeWrite(ours, std::move(other));
        break;
    case TWriteOutcome::Write:
        break;
    }
    return outcome;
}

template <class TOurs, class TOther, class TKey>
TWriteOutcome TCopiesSync<TOurs, TOther, TKey>::LookAgreed(TOurs &ours)
{
    TEntryCopies copies;
    copies.BoundToPhone = adapter_.BoundKey(ours).has_value();
    copies.OnPhone = true;
    copies.ReadWhole = true;
    copies.UserChanged = adapter_.UserChanged(ours);
    return ResolveWrite(copies, false);
}

template <class TOurs, class TOther, class TKey>
QList<TOurs *> TCopiesSync<TOurs, TOther, TKey>::AskQueued()
{
    TWriteAdapter &writer = Writer();
    const QList<std::pair<TOurs *, bool>> queued = std::exchange(queued_, {});
    if (queued.isEmpty())
        return {};
    QStringList names;
    for (const auto &[ours, heldByAnother] : queued)
        names.append(adapter_.NameOf(*ours));
    const bool makeAgain = writer.AskMakeAgain(names);
    QList<TOurs *> again;
    for (const auto &[ours, heldByAnother] : queued) {
        // The question ran the event queue.
        if (!writer.StillHeld(*ours))
            continue;
        if (makeAgain) {
            writer.MakeNew(*ours);
            again.append(ours);
        } else {
            report_.Add(TCopyDone::NotMadeAgain, adapter_.NameOf(*ours), heldByAnother);
            writer.KeepUnwritten(*ours);
        }
    }
    return again;
}

template <class TOurs, class TOther, class TKey>
std::optional<QList<TOurs *>> TCopiesSync<TOurs, TOther, TKey>::PlanWrite(const QList<TOurs *> &candidates,
                                                                        bool sendAgreed, const TReadOne &readOne)
{
    QList<TOurs *> due;
    for (TOurs *ours : candidates) {
        if (!adapter_.BoundKey(*ours)) {
            if (adapter_.UserChanged(*ours) || sendAgreed)
                due.append(ours);
            continue;
        }
        TLooked looked = readOne(*ours);
        if (looked.Kind == TLooked::TKind::Cut) {
            report_.Cut = true;
            return std::nullopt;
        }
        const bool found = looked.Kind == TLooked::TKind::Found && looked.Other;
        const bool otherChanged = found && adapter_.OtherChanged(*ours, *looked.Other);
        switch (Look(*ours, found ? std::move(looked.Other) : nullptr)) {
        case TWriteOutcome::Write:
            due.append(ours);
            break;
        case TWriteOutcome::Skip:
            // Neither side changed it: sent again only when asked for all,
            // which loses nothing; else a mark whose edit was undone goes.
            if (found && !otherChanged) {
                if (sendAgreed)
                    due.append(ours);
                else
                    adapter_.SetMark(*ours, false);
            }
            break;
        case TWriteOutcome::AskBeforeMakingAgain:
        case TWriteOutcome::SettleAsRead:
            break;
        }
    }
    due.append(AskQueued());
    return due;
}
