#pragma once
// How the one loop between copies (CopiesSync.h) finds our copy of an entry
// the other side lists: a mode the kind names when it makes the loop, and
// the loop runs. Every mode binds each of our copies once at most, and only
// one still waiting for its other copy; what no mode binds comes in as new.
// The facts a mode goes by besides the key (the UID of a copy, the proof by
// agreed content, the look-alike key, the name) are not the adapter's
// (CopiesAdapter.h): each mode is made from the one interface that gives
// them (TCopiesBinding below), so that a kind binding by the key gives none,
// and no mode can be named without the facts it goes by.

#include <QList>
#include <QSet>
#include <QString>

enum class TBindMode {
    // By the key alone: ours bound to the key the other side lists it under.
    ById,
    // By the UID the other copy carries, else by the key, wherever ours is
    // bound; a removed entry's copy (`Removed`) binds too, after ours, and
    // the rule then keeps the user's delete.
    ByUidThenId,
    // As ByUidThenId, else by the look-alike key (`LookAlikeOf`), where the
    // user asked to match entries by what they hold rather than the other
    // side's ids: the first of ours that goes by it, and only while it is
    // bound to an entry of the other side not met yet (never an entry the
    // user made and never wrote).
    ByUidThenIdThenLookAlike,
    // By the key, else, after a whole listing, by a name (`NameKeyOf`):
    // only where exactly one of ours whose key the listing did not bring
    // and exactly one copy of the other side go by it, and no UID tells
    // them apart (`HoldsAnother`). Never the first of several; the report
    // names each (`BoundByName`).
    ByIdThenName,
    // For a side that numbers its entries anew. By the key (a copy that
    // only its UID may bind, `BoundByUidOnly`, only while the UIDs are
    // equal); a copy listed under a key none of ours waits for is looked
    // for among ours the listing does not bring under their keys
    // (`ListedKeys`): by its UID (one held by two of ours proves neither),
    // else by the content the two last agreed on (`HoldsAgreedCopy`) where
    // exactly one of ours of its name holds it; last as ByIdThenName.
    ByIdThenRenumbered,
};

// ---- the facts a mode goes by: each kind implements those of its mode
// beside its adapter. The loop holds them for its life and never owns them.

// The UID a copy carries (empty: none).
template <class TOurs, class TOther>
class ICopiesUids
{
public:
    virtual QString UidOf(const TOurs &ours) const = 0;
    virtual QString UidOfOther(const TOther &other) const = 0;

protected:
    ~ICopiesUids() = default;
};

// ByUidThenId: the UIDs, and the copies of entries the user removed, still
// bound until their delete is written: a listing may bind one, no sweep
// drops one.
template <class TOurs, class TOther>
class ICopiesByUid : public ICopiesUids<TOurs, TOther>
{
public:
    virtual QList<TOurs *> Removed() const = 0;

protected:
    ~ICopiesByUid() = default;
};

// ByUidThenIdThenLookAlike: as ByUidThenId, and what a copy looks like, for
// a kind whose user matches entries by what they hold (kind, subject, place,
// start ...).
template <class TOurs, class TOther>
class ICopiesByLookAlike : public ICopiesByUid<TOurs, TOther>
{
public:
    virtual QString LookAlikeOf(const TOurs &ours) const = 0;
    virtual QString LookAlikeOfOther(const TOther &other) const = 0;

protected:
    ~ICopiesByLookAlike() = default;
};

// ByIdThenName: the name a copy goes by (empty: none).
template <class TOurs, class TOther>
class ICopiesByName
{
public:
    virtual QString NameKeyOfOurs(const TOurs &ours) const = 0;
    virtual QString NameKeyOfOther(const TOther &other) const = 0;

protected:
    ~ICopiesByName() = default;
};

// ByIdThenRenumbered: the UIDs and the names, and what proves a copy listed
// under another key.
template <class TOurs, class TOther, class TKey>
class ICopiesRenumbered : public ICopiesUids<TOurs, TOther>, public ICopiesByName<TOurs, TOther>
{
public:
    // Ours is bound by its key only while the other copy carries its very
    // UID (a copy the user took off the other side: its key may hold
    // another entry by now).
    virtual bool BoundByUidOnly(const TOurs &ours) const = 0;
    // The other copy holds what ours and the other side last agreed on:
    // proof by content that it is ours' entry, whatever its key.
    virtual bool HoldsAgreedCopy(const TOurs &ours, const TOther &other) const = 0;
    // The keys the listing brings, once it has begun (the kind lists its
    // keys before its entries); none while not known.
    virtual const QSet<TKey> *ListedKeys() const = 0;

protected:
    ~ICopiesRenumbered() = default;
};

// A binding mode with the facts it goes by, made only from the interface
// that gives them; the kind hands it to the loop with its adapter.
template <class TOurs, class TOther, class TKey>
class TCopiesBinding
{
public:
    static TCopiesBinding ById() { return TCopiesBinding(TBindMode::ById); }
    static TCopiesBinding ByUidThenId(const ICopiesByUid<TOurs, TOther> &facts)
    {
        TCopiesBinding binding(TBindMode::ByUidThenId);
        binding.uids_ = &facts;
        binding.byUid_ = &facts;
        return binding;
    }
    static TCopiesBinding ByUidThenIdThenLookAlike(const ICopiesByLookAlike<TOurs, TOther> &facts)
    {
        TCopiesBinding binding = ByUidThenId(facts);
        binding.mode_ = TBindMode::ByUidThenIdThenLookAlike;
        binding.lookAlikes_ = &facts;
        return binding;
    }
    static TCopiesBinding ByIdThenName(const ICopiesByName<TOurs, TOther> &facts)
    {
        TCopiesBinding binding(TBindMode::ByIdThenName);
        binding.names_ = &facts;
        return binding;
    }
    static TCopiesBinding ByIdThenRenumbered(const ICopiesRenumbered<TOurs, TOther, TKey> &facts)
    {
        TCopiesBinding binding(TBindMode::ByIdThenRenumbered);
        binding.uids_ = &facts;
        binding.names_ = &facts;
        binding.renumbered_ = &facts;
        return binding;
    }

    TBindMode Mode() const { return mode_; }
    // The facts, each where the mode goes by it, else none.
    const ICopiesUids<TOurs, TOther> *Uids() const { return uids_; }
    const ICopiesByUid<TOurs, TOther> *ByUid() const { return byUid_; }
    const ICopiesByLookAlike<TOurs, TOther> *LookAlikes() const { return lookAlikes_; }
    const ICopiesByName<TOurs, TOther> *Names() const { return names_; }
    const ICopiesRenumbered<TOurs, TOther, TKey> *Renumbered() const { return renumbered_; }

private:
    explicit TCopiesBinding(TBindMode mode) : mode_(mode) {}

    TBindMode mode_;
    const ICopiesUids<TOurs, TOther> *uids_ = nullptr;
    const ICopiesByUid<TOurs, TOther> *byUid_ = nullptr;
    const ICopiesByLookAlike<TOurs, TOther> *lookAlikes_ = nullptr;
    const ICopiesByName<TOurs, TOther> *names_ = nullptr;
    const ICopiesRenumbered<TOurs, TOther, TKey> *renumbered_ = nullptr;
};
