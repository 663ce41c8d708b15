#pragma once
// What a section does when applying the options changes something it keeps
// of its own for every known phone (a format its data were composed with,
// the nodes it built in the phone tree). A section registers its reaction as
// it registers its rows; the options name only the change, and the main
// window hands it to every known phone. Values read afresh each time they
// are used need no reaction.

#include <functional>

class IPhone;

enum class TOptionChange {
    // The postal-address format (AddressFormat) changed.
    AddressFormat,
    // The message folders' nodes show their totals, or stop showing them.
    MessageTotals,
    // The memory card's folders show in the tree whole, or only the media ones.
    FlashFolders,
};

// A section's reaction to `change` for one known phone; it leaves alone
// what it does not follow.
using TOptionReaction = std::function<void(TOptionChange change, IPhone &phone)>;

// Takes `section`'s reaction, in place of one it registered before.
void RegisterOptionReaction(const char *section, TOptionReaction reaction);
// The section no longer reacts (a test's own section goes).
void RemoveOptionReaction(const char *section);
// Hands `change` for `phone` to every registered reaction; one that fails is
// traced under its section's name and the others follow.
void ReactToOptionChange(TOptionChange change, IPhone &phone);
