#include "contacts/copies/CallerGroupCopies.h"

#include "link/copies/CopiesSync.h"

#include <QHash>
#include <QSet>

namespace {

using TGroup = TSymbianCallerGroup;

// The copies of one group: `phoneName` is the name the phone holds under the
// group's id now, none when the phone no longer lists it.
TEntryCopies GroupCopiesOf(const TGroup &group, const std::optional<QString> &phoneName)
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

} // namespace

// The groups' side of the loop: bound by id, told changed by the agreed
// name. `Writing`: the groups kept on the computer only are none of the
// write's business.
class TCallerGroupsWriteCopies final : public ICopiesWriteAdapter<TGroup, TPhoneCallerGroup, qint32>
{
public:
    TCallerGroupsWriteCopies(TSymbianCallerGroupList &groups, const QList<TPhoneCallerGroup> &phone,
                             const TReplaceGroupID &replace, TCopiesReport &report, bool writing)
        : Sync(*this), Groups(groups), Replace(replace), Report(report), Writing(writing)
    {
        for (const TPhoneCallerGroup &theirs : phone)
            PhoneNames.insert(theirs.ID, theirs.Name);
    }

    // The phone's listing settled with the list: read (`Meet`) or, for a
    // write, only what it is new or gone (the rest waits for Confirm).
    void Settle(const QList<TPhoneCallerGroup> &phone)
    {
        Sync.Begin();
        for (const TPhoneCallerGroup &theirs : phone) {
            if (Writing && Groups.IndexOfID(theirs.ID) >= 0)
                Sync.Pass(theirs.ID);
            else
                Sync.Meet(theirs.ID, std::make_unique<TPhoneCallerGroup>(theirs));
        }
        Sync.End(true);
        // Given a local id, as a group of the user's not yet written.
        for (TGroup *group : std::as_const(KeptAsOwn))
            group->SetChanged(true);
        Told();
    }
    // The loop's report is the one the user is told from.
    void Told() { Report = Sync.Report(); }

    TCopiesSync<TGroup, TPhoneCallerGroup, qint32> Sync;
    QList<TGroup *> KeptAsOwn;
    bool Dropped = false;

    // ---- the list
    QList<TGroup *> Ours() override
    {
        QList<TGroup *> ours;
        for (int i = 0; i < Groups.Count(); ++i) {
            TGroup *group = Groups.GetGroup(i);
            if (!Writing || group->Storage() != TGroup::StorageComputerOnly)
                ours.append(group);
        }
        return ours;
    }
    std::optional<qint32> BoundKey(const TGroup &group) const override
    {
        return group.ID() > 0 ? std::optional<qint32>(group.ID()) : std::nullopt;
    }
    bool UserChanged(const TGroup &group) const override
    {
        const auto phone = PhoneNames.constFind(group.ID());
        return GroupCopiesOf(group, phone != PhoneNames.cend() ? std::optional<QString>(*phone) : std::nullopt)
            .UserChanged;
    }
    bool Mark(const TGroup &group) const override { return group.Changed(); }
    void SetMark(TGroup &group, bool mark) override { group.SetChanged(mark); }
    QString NameOf(const TGroup &group) const override { return group.Name(); }
    QString NameOfOther(const TPhoneCallerGroup &theirs) const override { return theirs.Name; }

    // ---- the phone
    bool OtherChanged(const TGroup &group, const TPhoneCallerGroup &theirs) const override
    {
        return GroupCopiesOf(group, theirs.Name).PhoneChanged;
    }
    // The write's look: the name asked just before.
    void Look(const TGroup &group, const QString &current) { PhoneNames.insert(group.ID(), current); }

    // ---- outcomes
    void TakeNew(std::unique_ptr<TPhoneCallerGroup> theirs) override
    {
        Groups.NewGroup(theirs->ID, theirs->Name, true);
    }
    TGroup *TakeOther(TGroup &group, std::unique_ptr<TPhoneCallerGroup> theirs) override
    {
        // The phone's copy is no edit of the user's.
        group.SetName(theirs->Name);
        group.SetStorage(TGroup::StoragePhone);
        group.SetChanged(false);
        group.AgreedName = theirs->Name;
        return &group;
    }
    // The phone's name is now the one the two agreed on: a rename kept is
    // the user's to send over it.
    void KeepOurs(TGroup &group, const TPhoneCallerGroup &theirs) override { group.AgreedName = theirs.Name; }
    void KeepBoth(TGroup &group, std::unique_ptr<TPhoneCallerGroup> theirs) override
    {
        group.AgreedName = theirs->Name;
    }
    void DropOurs(TGroup &group) override
    {
        Groups.Delete(Groups.IndexOfID(group.ID()));
        Dropped = true;
    }
    // Renamed here, deleted on the phone: a new group of the computer's,
    // its members with it.
    bool KeepOursOnly(TGroup &group) override
    {
        const qint32 oldId = group.ID();
        const qint32 localId = Groups.NewLocalID();
        group.SetID(localId);
        group.AgreedName.reset();
        Replace(oldId, localId);
        KeptAsOwn.append(&group);
        return true;
    }

private:
    TSymbianCallerGroupList &Groups;
    const TReplaceGroupID &Replace;
    TCopiesReport &Report;
    const bool Writing;
    QHash<qint32, QString> PhoneNames;
};

void BindNewGroupsByName(TSymbianCallerGroupList &groups, const QList<TPhoneCallerGroup> &phone,
                         const TReplaceGroupID &replace)
{
    for (int i = 0; i < groups.Count(); ++i) {
        TGroup *group = groups.GetGroup(i);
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
            group->SetStorage(TGroup::StoragePhone);
            group->AgreedName = theirs.Name;
            group->SetChanged(group->Name() != theirs.Name);
            break;
        }
    }
}

void SettleCallerGroupsRead(TSymbianCallerGroupList &groups, const QList<TPhoneCallerGroup> &phone,
                            const TReplaceGroupID &replace, TCopiesReport &report)
{
    BindNewGroupsByName(groups, phone, replace);
    TCallerGroupsWriteCopies(groups, phone, replace, report, false).Settle(phone);
}

TCallerGroupsWrite::TCallerGroupsWrite(TSymbianCallerGroupList &groups, const QList<TPhoneCallerGroup> &phone,
                                       const TReplaceGroupID &replace, TCopiesReport &report)
    : Copies(std::make_unique<TCallerGroupsWriteCopies>(groups, phone, replace, report, true))
{
    BindNewGroupsByName(groups, phone, replace);
    Copies->Settle(phone);
}

TCallerGroupsWrite::~TCallerGroupsWrite() = default;

bool TCallerGroupsWrite::Sends(const TSymbianCallerGroup &group) const
{
    return group.Storage() != TGroup::StorageComputerOnly && !Copies->KeptAsOwn.contains(&group);
}

bool TCallerGroupsWrite::Confirm(TSymbianCallerGroup &group, const QString &current, bool changedOnly)
{
    Copies->Look(group, current);
    const TPhoneCallerGroup theirs{group.ID(), current};
    const bool phoneChanged = Copies->OtherChanged(group, theirs);
    const TWriteOutcome outcome = Copies->Sync.Look(group, std::make_unique<TPhoneCallerGroup>(theirs));
    Copies->Told();
    switch (outcome) {
    case TWriteOutcome::Write:
        return true;
    case TWriteOutcome::SettleAsRead:
        // Renamed on both sides: the user's name stays, marked, over the
        // phone's, which is the agreed one from now on.
        return false;
    case TWriteOutcome::Skip:
    case TWriteOutcome::AskBeforeMakingAgain:
        break;
    }
    // "All" sends the unchanged names too, while the phone still holds the
    // agreed ones.
    if (!changedOnly && !phoneChanged)
        return true;
    // Only the phone renamed it (or holds the user's name already): its
    // name is taken, as a read takes it.
    group.SetName(current);
    Agreed(group);
    return false;
}

void TCallerGroupsWrite::Agreed(TSymbianCallerGroup &group)
{
    group.AgreedName = group.Name();
    group.SetChanged(false);
}

bool TCallerGroupsWrite::Dropped() const
{
    return Copies->Dropped;
}
