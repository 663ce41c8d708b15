// What the phone tree shows of the contacts service: a node per caller
// group, and the changes that mark the phonebook's nodes.

#include "contacts/phone/n7650pbk.h"

QList<TServiceNode> T7650Phonebook::CallerGroupNodes() const
{
    QList<TServiceNode> nodes;
    nodes.reserve(Groups.Count());
    for (int i = 0; i < Groups.Count(); ++i) {
        TSymbianCallerGroup *group = Groups.GetGroup(i);
        nodes.append({group->Name(), TNodeObject::Of(group)});
    }
    return nodes;
}

std::optional<TCallerGroupFacts> T7650Phonebook::GetCallerGroup(const TNodeObject &object) const
{
    const TSymbianCallerGroup *wanted = object.As<TSymbianCallerGroup>();
    if (!wanted)
        return std::nullopt;
    // A node may outlive its group (the list changed before the tree was
    // rebuilt): only a group still listed is answered for.
    for (int i = 0; i < Groups.Count(); ++i) {
        if (Groups.GetGroup(i) == wanted)
            return TCallerGroupFacts{wanted->ID(), wanted->Changed()};
    }
    return std::nullopt;
}

bool T7650Phonebook::CallerGroupsModified() const
{
    return Groups.IsModified();
}

bool T7650Phonebook::ContactsModified() const
{
    return TSymbianPhonebook::IsModified();
}
