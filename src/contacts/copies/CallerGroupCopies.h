#pragma once
// Caller groups on the one loop between copies (link/copies/CopiesSync.h): a
// group's copy here and the phone's meet at every read and every write of
// the groups. A group is bound to the phone's by its id alone; what the two
// copies last agreed on is its agreed name (TSymbianCallerGroup::AgreedName).
// A read keeps the user's unwritten rename and every group the user made,
// takes the phone's rename, keeps the user's name where both renamed (and
// tells), and lets go of a group the phone deleted unless the user renamed
// it. A write renames a group on the phone only while the phone still holds
// the agreed name, and never makes again a group the phone deleted.

#include "contacts/model/CallerGroups.h"
#include "link/copies/CopiesReport.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// One caller group as the phone lists it.
struct TPhoneCallerGroup
{
    qint32 ID = 0;
    QString Name;
};

// Gives the contacts' memberships of group `oldId` to `newId`.
using TReplaceGroupID = std::function<void(qint32 oldId, qint32 newId)>;

// Every group the user made (or took from a file) that the phone never had
// becomes the phone's group of the same name (letters in any case), members
// and all: it is not made a second time. The user's spelling stays, to be
// written.
void BindNewGroupsByName(TSymbianCallerGroupList &groups, const QList<TPhoneCallerGroup> &phone,
                         const TReplaceGroupID &replace);

// A complete read of the phone's groups settled with the list: afterwards
// the list holds the phone's groups, the user's unwritten renames and the
// groups the user made (and those kept on the computer only). A group the
// phone deleted goes unless the user renamed it, when it stays as a new group
// of the computer's under a local id; the members of a group that went lose
// it (RemoveUnknownGroups). `report` is the loop's, by the groups' names:
// what the user is told of is a group renamed on both sides (KeptBeside:
// the user's name stays, marked, and the next write sends it) and one
// renamed here and deleted on the phone (KeptOnly: the next write makes it
// again).
void SettleCallerGroupsRead(TSymbianCallerGroupList &groups, const QList<TPhoneCallerGroup> &phone,
                            const TReplaceGroupID &replace, TCopiesReport &report);

class TCallerGroupsWriteCopies;

// A write of the groups, settled with the phone's listing (`phone`, read
// just before) when it begins: new groups of the user's bound by name, the
// phone's new groups taken, and those the phone deleted settled as a read
// settles them (never made again by this write; one the user renamed is
// kept as the computer's own, to be made by the next). Then each group goes
// only while the phone holds the name the two last agreed on. `report` is
// the loop's, as a read's is, kept up to date at every step.
class TCallerGroupsWrite
{
public:
    TCallerGroupsWrite(TSymbianCallerGroupList &groups, const QList<TPhoneCallerGroup> &phone,
                       const TReplaceGroupID &replace, TCopiesReport &report);
    ~TCallerGroupsWrite();
    TCallerGroupsWrite(const TCallerGroupsWrite &) = delete;
    TCallerGroupsWrite &operator=(const TCallerGroupsWrite &) = delete;

    // Whether this write takes the group to the phone at all: not one kept
    // on the computer only, nor one this write kept as the computer's own.
    bool Sends(const TSymbianCallerGroup &group) const;
    // The bound group against `current`, the name the phone holds under
    // its id now: true when its name is to be sent. Otherwise settled here:
    // the phone's rename taken (or the user's name already there), or
    // renamed on both sides (the user's name stays, marked, and is named).
    // `changedOnly` false sends an unchanged name too, while the phone still
    // holds the agreed one.
    bool Confirm(TSymbianCallerGroup &group, const QString &current, bool changedOnly);
    // The group's name reached the phone (or was there): agreed, unmarked.
    static void Agreed(TSymbianCallerGroup &group);
    // A group the phone deleted went from the list: its members must lose it.
    bool Dropped() const;

private:
    std::unique_ptr<TCallerGroupsWriteCopies> Copies;
};
