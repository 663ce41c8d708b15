// The followers of the options' changes, by option and follower name.

#include "options/OptionChanges.h"

#include "link/core/Guarded.h"

#include <QHash>
#include <QMap>

namespace {

// A follower's reaction by its name, in name order, for each option.
QHash<TOptionKey, QMap<QByteArray, TOptionReaction>> &Followers()
{
    static QHash<TOptionKey, QMap<QByteArray, TOptionReaction>> followers;
    return followers;
}

} // namespace

void FollowOption(const char *follower, const TOptionKey &key, TOptionReaction reaction)
{
    Followers()[key].insert(QByteArray(follower), std::move(reaction));
}

void StopFollowingOptions(const char *follower)
{
    for (auto it = Followers().begin(); it != Followers().end();) {
        it->remove(QByteArray(follower));
        it = it->isEmpty() ? Followers().erase(it) : std::next(it);
    }
}

void ReactToOptionChange(const TOptionKey &key, IPhone &phone)
{
    // A copy: a reaction may follow an option or stop following.
    const QMap<QByteArray, TOptionReaction> reactions = Followers().value(key);
    for (auto it = reactions.cbegin(); it != reactions.cend(); ++it) {
        if (it.value())
            Guarded(it.key().constData(), [&] { it.value()(phone); });
    }
}
