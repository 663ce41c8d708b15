#include "contacts/CallerGroupCopies.h"

#include <QSet>

TEntryCopies CallerGroupCopies(const TSymbianCallerGroup &group, const std::optional<QString> &phoneName)
{
    TEntryCopies copies;
    copies.BoundToPhone = group.ID() > 0;
    copies.OnPhone = phoneName.has_value();
    // The phone lists its groups whole, always.
    copies.ReadWhole = true;
    // A bound group whose agreed name is not known (none was ever noted) is
    // taken as agreed on its own mark.
    const bool agreedKnown = group.AgreedName.has_value();
    const QString agreed = group.AgreedName.value_or(group.Name());
    if (!copies.BoundToPhone)
        copies.UserChanged = true;
    else if (phoneName && group.Name() == *phoneName)
        // A rename the phone's copy already holds leaves nothing to send.
        copies.UserChanged = false;
    else
        copies.UserChanged = agreedKnown ? group.Name() != agreed : group.Changed();
    copies.PhoneChanged = phoneName && agreedKnown && *phoneName != agreed;
    return copies;
}

void BindNewGroupsByName(TSymbianCallerGroupList &groups, const QList<TPhoneCallerGroup> &phone,
                         const TReplaceGroupID &replace)
{
    for (int i = 0; i < groups.Count(); ++i) {
        TSymbianCallerGroup *group = groups.GetGroup(i);
        // Only a group the phone never had: one bound by its id is that
        // group, whatever name either copy now gives it.
        if (group->ID() > 0)
            continue;
        for (const TPhoneCallerGroup &theirs : phone) {
            if (QString::compare(group->Name(), theirs.Name, Qt::CaseInsensitive) != 0)
                continue;
            replace(group->ID(), theirs.ID);
            // The list already holds the phone's group itself: one of a
            // kind is enough.
            if (groups.IndexOfID(theirs.ID) >= 0) {
                groups.Delete(i--);
                break;
            }
            group->SetID(theirs.ID);
            group->SetStorage(TSymbianCallerGroup::StoragePhone);
            group->AgreedName = theirs.Name;
            group->SetChanged(group->Name() != theirs.Name);
            break;
        }
    }
}

bool SettleGoneCallerGroup(TSymbianCallerGroupList &groups, int index, const TReplaceGroupID &replace,
                           TCallerGroupsSettled &settled)
{
    TSymbianCallerGroup *group = groups.GetGroup(index);
    if (ResolveCopies(CallerGroupCopies(*group, std::nullopt)) == TCopyOutcome::DropOurs) {
        groups.Delete(index);
        return false;
    }
    const qint32 oldId = group->ID();
    const qint32 localId = groups.NewLocalID();
    group->SetID(localId);
    group->AgreedName.reset();
    replace(oldId, localId);
    settled.KeptAsOwn.append(group->Name());
    return true;
}

void SettleCallerGroupsRead(TSymbianCallerGroupList &groups, const QList<TPhoneCallerGroup> &phone,
                            const TReplaceGroupID &replace, TCallerGroupsSettled &settled)
{
    BindNewGroupsByName(groups, phone, replace);
    QSet<qint32> listed;
    for (const TPhoneCallerGroup &theirs : phone) {
        listed.insert(theirs.ID);
        const int at = groups.IndexOfID(theirs.ID);
        if (at < 0) {
            groups.NewGroup(theirs.ID, theirs.Name, true);
            continue;
        }
        TSymbianCallerGroup *group = groups.GetGroup(at);
        const TCopyOutcome outcome = ResolveCopies(CallerGroupCopies(*group, theirs.Name));
        if (outcome == TCopyOutcome::KeepBoth)
            settled.KeptBoth.append(group->Name());
        if (outcome == TCopyOutcome::TakeOther) {
            // The phone's copy is no edit of the user's.
            group->SetName(theirs.Name);
            group->SetStorage(TSymbianCallerGroup::StoragePhone);
            group->SetChanged(false);
        }
        // Either way the phone's name is now the one the two agreed on: a
        // rename kept is the user's to send over it.
        group->AgreedName = theirs.Name;
    }
    for (int i = groups.Count() - 1; i >= 0; --i) {
        const TSymbianCallerGroup *group = groups.GetGroup(i);
        if (group->ID() > 0 && !listed.contains(group->ID()))
            SettleGoneCallerGroup(groups, i, replace, settled);
    }
}
