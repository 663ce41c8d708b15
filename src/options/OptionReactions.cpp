// The sections' reactions to applied options, by section name.

#include "options/OptionReactions.h"

#include "link/core/Guarded.h"

#include <QByteArray>
#include <QMap>

namespace {

QMap<QByteArray, TOptionReaction> &Reactions()
{
    static QMap<QByteArray, TOptionReaction> reactions;
    return reactions;
}

} // namespace

void RegisterOptionReaction(const char *section, TOptionReaction reaction)
{
    Reactions().insert(QByteArray(section), std::move(reaction));
}

void RemoveOptionReaction(const char *section)
{
    Reactions().remove(QByteArray(section));
}

void ReactToOptionChange(TOptionChange change, IPhone &phone)
{
    // A copy: a reaction may register or remove one.
    const QMap<QByteArray, TOptionReaction> reactions = Reactions();
    for (auto it = reactions.cbegin(); it != reactions.cend(); ++it) {
        if (it.value())
            Guarded(it.key().constData(), [&] { it.value()(change, phone); });
    }
}
