#pragma once
// IProfileNodes: what the profiles service answers about its node in the
// phone tree, found through IPhone::Service<T>(). A phone without it has no
// changed profiles. Beside it, what the section's node shows in the tree.

#include "link/phone/NodeView.h"

class IPhone;
class TTreeNode;

class IProfileNodes
{
public:
    virtual ~IProfileNodes() = default;

    // A profile has changes the phone has not got yet.
    virtual bool ProfilesChanged() const = 0;
};

// What a node of the profiles section shows in the phone tree: whether a
// profile has changes the phone has not got yet.
bool ProfilesNodeView(const IPhone &phone, const TTreeNode *node, TNodeView &view);
