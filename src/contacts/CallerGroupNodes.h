#pragma once
// The caller-group nodes' interface is declared with the phone, whose
// subtree builds the nodes (link/phone/CallerGroupNodes.h); beside it, the
// view the contacts window takes from a node of its section, and what the
// section's nodes show in the phone tree and in which order.

#include "link/phone/CallerGroupNodes.h"
#include "link/phone/NodeTree.h"
#include "link/phone/NodeView.h"

// What the contacts window shows for a node of the phonebook section.
struct TPhonebookView
{
    // The object of the caller group shown; null for all contacts.
    TNodeObject GroupFilter;
    // Only the contacts in no group.
    bool AssortedView = false;
};

// The view of `node` on `phone`; the defaults for the phonebook node, its
// "Deleted items" node and any node outside the section.
TPhonebookView PhonebookViewOf(const IPhone &phone, const TTreeNode *node);

// What a node of the phonebook section shows in the phone tree: whether the
// contacts or the groups have changes the phone has not got yet (the
// phonebook node), whether a group or "Assorted" holds changed contacts or
// has changed itself. The "Deleted items" node shows nothing of its own.
bool PhonebookNodeView(const IPhone &phone, const TTreeNode *node, TNodeView &view);

// The order of the phonebook node's children: the caller groups by caption
// in the user's locale, then "Assorted", then "Deleted items". A group is
// never taken for one of the two fixed nodes, even when the user named it
// so. 0 unless both are children of the phone's phonebook node.
int CallerGroupNodeOrder(const IPhone &phone, const TTreeNode *a, const TTreeNode *b);
