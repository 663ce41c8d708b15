// The contacts window's view of the phonebook section's nodes.

#include "contacts/CallerGroupNodes.h"

#include "link/phone/PhoneSubtree.h"

TPhonebookView PhonebookViewOf(const IPhone &phone, const TTreeNode *node)
{
    TPhonebookView view;
    const TPhoneNodes &nodes = phone.Nodes();
    if (!LiesInSection(node, nodes.PhonebookNode) || node == nodes.PhonebookNode
        || node == nodes.ContactsDeletedNode)
        return view;
    if (node == nodes.AssortedNode)
        view.AssortedView = true;
    else
        view.GroupFilter = node->Data().Data;
    return view;
}

bool PhonebookNodeView(const IPhone &phone, const TTreeNode *node, TNodeView &view)
{
    const TPhoneNodes &nodes = phone.Nodes();
    if (!nodes.PhonebookNode || node == nodes.ContactsDeletedNode
        || (node != nodes.PhonebookNode && node->Parent() != nodes.PhonebookNode))
        return false;
    const ICallerGroupNodes *groups = phone.Service<ICallerGroupNodes>();
    if (node == nodes.PhonebookNode) {
        view.Changed = groups ? groups->ContactsModified() || groups->CallerGroupsModified()
                              : phone.ServiceModified(TPhoneServiceRole::Contacts);
        return true;
    }
    if (!groups)
        return false;
    if (node == nodes.AssortedNode) {
        view.Changed = groups->IsGroupInUse(ICallerGroupNodes::NoGroup);
        return true;
    }
    const std::optional<TCallerGroupFacts> group = groups->GetCallerGroup(node->Data().Data);
    view.Changed = group && (group->Changed || groups->IsGroupInUse(group->Number));
    return true;
}
