#pragma once
// Copying or moving the selected contacts to another known phone, a command
// group over the contacts window's context. Only the contacts in memory
// change: the target phone gets them with its next write.

#include <QStringList>

class IPhone;
class IPhonebookContext;
class TNodeObject;
class TSymbianCallerGroup;

class TPhonebookPhoneTransfer
{
public:
    explicit TPhonebookPhoneTransfer(IPhonebookContext &context);

    // The tree's drop onto another phone: its caller group when the node
    // shows one. The user is told of caller groups left out.
    int CopySelectedToPhone(IPhone *target, const TNodeObject &targetData);
    // Copies of the selected contacts that are not marked deleted join the
    // target's contacts (in `group` when given) as new ones; one the target
    // holds already takes the copy's data and keeps its own phone id. A
    // copy's caller groups are the target's groups of the same names; one
    // the target has not is left out (`LeftOutGroups`). The number copied;
    // 0 without a target.
    int CopySelectedToPhone(IPhone *target, const TSymbianCallerGroup *group);
    // The names of the caller groups the last copy left out.
    const QStringList &LeftOutGroups() const { return leftOutGroups_; }
    // The other-phone menus: the number copied or moved is told; the move
    // takes the selected contacts out only once something was copied.
    void CopyToPhone(IPhone *target);
    void MoveToPhone(IPhone *target);

private:
    // The copy's result and the groups it left out, for one message box.
    QString WithLeftOutGroups(const QString &text) const;

    IPhonebookContext &context_;
    QStringList leftOutGroups_;
};
