#pragma once
// An applied option that changed, keyed by its row: its section's and its
// own registry name ("Phonebook", "AddressFormat"). Applying the options
// raises the change of every row that changed (or that its rules tell each
// time, OptionRows.h), and the main window hands it to every known phone. A
// section that keeps something of its own for every phone by an option (a
// format its data were composed with, the nodes it built in the phone tree)
// follows that option's row where it registers, so that the options name no
// section. Values read afresh each time they are used need no follower.

#include <QByteArray>
#include <QHashFunctions>

#include <functional>

class IPhone;

struct TOptionKey
{
    QByteArray Section;
    QByteArray Name;

    bool operator==(const TOptionKey &other) const = default;
};

inline size_t qHash(const TOptionKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.Section, key.Name);
}

// What a follower does for one known phone when its option changed.
using TOptionReaction = std::function<void(IPhone &phone)>;

// `follower` follows the option `key`, in place of what it did for that key
// before.
void FollowOption(const char *follower, const TOptionKey &key, TOptionReaction reaction);
// The follower follows no option any more (a test's own follower goes).
void StopFollowingOptions(const char *follower);
// Hands the change of `key` for `phone` to the option's followers; one that
// fails is traced under its name and the others follow.
void ReactToOptionChange(const TOptionKey &key, IPhone &phone);
