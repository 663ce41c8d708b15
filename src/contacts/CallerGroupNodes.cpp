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
