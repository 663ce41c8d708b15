#pragma once
// How the one loop between copies (CopiesSync.h) finds our copy of an entry
// the other side lists: a mode the kind names when it makes the loop, and
// the loop runs. Every mode binds each of our copies once at most, and only
// one still waiting for its other copy; what no mode binds comes in as new.
// The facts a mode goes by come from the kind's adapter (CopiesAdapter.h):
// the key, the UID of a copy, the proof by agreed content, the look-alike
// key, the name.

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
