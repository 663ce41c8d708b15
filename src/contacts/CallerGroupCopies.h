#pragma once
// The rule between copies (link/copies/EntryCopies.h) for caller groups: a
// group's copy here and the phone's meet at every read and every write of
// the groups. A group is bound to the phone's by its id alone; what the two
// copies last agreed on is its agreed name (TSymbianCallerGroup::AgreedName).
// A read keeps the user's unwritten rename and every group the user made,
// takes the phone's rename, keeps the user's name where both renamed (and
// tells), and lets go of a group the phone deleted unless the user renamed
// it. A write renames a group on the phone only while the phone still holds
// the agreed name, and never makes again a group the phone deleted.

#include "contacts/CallerGroups.h"
#include "link/copies/EntryCopies.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// One caller group as the phone lists it.
struct TPhoneCallerGroup
{
    qint32 ID = 0;
    QString Name;
};

// What settling the groups kept against the phone's copy, for the user to be
// told by the group's name.
struct TCallerGroupsSettled
{
    // Renamed here and on the phone: the user's name stays, marked, and the
    // next write sends it.
    QStringList KeptBoth;
    // Renamed here, deleted on the phone: kept as a new group of the
    // computer's, which the next write makes on the phone.
    QStringList KeptAsOwn;

    void Clear()
    {
        KeptBoth.clear();
        KeptAsOwn.clear();
    }
};

// Gives the contacts' memberships of group `oldId` to `newId`.
using TReplaceGroupID = std::function<void(qint32 oldId, qint32 newId)>;

// The copies of one group: `phoneName` is the name the phone holds under the
// group's id now, none when the phone no longer lists it.
TEntryCopies CallerGroupCopies(const TSymbianCallerGroup &group, const std::optional<QString> &phoneName);

// Every group the user made (or took from a file) that the phone never had
// becomes the phone's group of the same name (letters in any case), members
// and all: it is not made a second time. The user's spelling stays, to be
// written.
void BindNewGroupsByName(TSymbianCallerGroupList &groups, const QList<TPhoneCallerGroup> &phone,
                         const TReplaceGroupID &replace);

// A complete read of the phone's groups settled with the list: afterwards
// the list holds the phone's groups, the user's unwritten renames and the
// groups the user made (and those kept on the computer only). A group the
// phone deleted goes unless the user renamed it; its members then lose it.
void SettleCallerGroupsRead(TSymbianCallerGroupList &groups, const QList<TPhoneCallerGroup> &phone,
                            const TReplaceGroupID &replace, TCallerGroupsSettled &settled);

// A group bound to the phone's that the phone no longer lists, met by a read
// or a write: dropped (false) when the user did not rename it; otherwise
// kept as a new group of the computer's under a local id (true), told.
bool SettleGoneCallerGroup(TSymbianCallerGroupList &groups, int index, const TReplaceGroupID &replace,
                           TCallerGroupsSettled &settled);
