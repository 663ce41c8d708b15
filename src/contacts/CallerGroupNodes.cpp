// The contacts window's view of the phonebook section's nodes.

#include "contacts/CallerGroupNodes.h"

#include "link/core/DisplayTexts.h"
#include "link/phone/PhoneSubtree.h"

#include <QCoreApplication>

// Three free functions turn a phonebook tree node into what the contacts window shows: which
// contacts to filter on, whether the node is marked changed, and where it sorts. They keep no
// state and read the phone's node table, the node's own data and, for change marks, the phone's
// caller group service. A default view means no filter applies.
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
    // Only the section node and its direct children are answered; on false, `view` is left
    // untouched.
    if (!nodes.PhonebookNode || node == nodes.ContactsDeletedNode
        || (node != nodes.PhonebookNode && node->Parent() != nodes.PhonebookNode))
        return false;
    const ICallerGroupNodes *groups = phone.Service<ICallerGroupNodes>();
    if (node == nodes.PhonebookNode) {
        // A phone without the group service still gets a mark, from its contacts service as a
        // whole.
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
    // An id the service no longer knows gives an unchanged node, not a failure.
    view.Changed = group && (group->Changed || groups->IsGroupInUse(group->Number));
    return true;
}

int CallerGroupNodeOrder(const IPhone &phone, const TTreeNode *a, const TTreeNode *b)
{
    const TTreeNode *phonebook = phone.Nodes().PhonebookNode;
    if (!phonebook || a->Parent() != phonebook || b->Parent() != phonebook)
        return 0;
    // The phone names the fixed nodes in its own context; a phone that
    // gives them no kind is known by the name.
    const auto rank = [](const TTreeNode *node) {
        const TNodeData &data = node->Data();
        // Tested before the captions, so a user's group named "Assorted" still ranks 0, among the
        // groups.
        if (data.Kind == nkCallerGroup)
            return 0;
        if (data.Kind == nkDeletedItems
            || data.Caption == QCoreApplication::translate("TSymbianPhone", "Deleted items"))
            return 2;
        if (data.Kind == nkAssorted || data.Caption == QCoreApplication::translate("TSymbianPhone", "Assorted"))
            return 1;
        return 0;
    };
    const int rankA = rank(a);
    const int rankB = rank(b);
    if (rankA != rankB)
        return rankA < rankB ? -1 : 1;
    // Captions order caller groups only; fixed nodes of equal rank tie.
    if (rankA != 0)
        return 0;
    return WideCompareText(a->Data().Caption, b->Data().Caption);
}
