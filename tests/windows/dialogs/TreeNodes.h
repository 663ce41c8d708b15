#pragma once
// The phone tree's nodes, for the tests that visit every one.

#include "link/phone/NodeTree.h"

#include <QList>

// Every node below `node`, itself first.
inline void CollectNodes(TTreeNode *node, QList<TTreeNode *> &nodes)
{
    nodes.append(node);
    for (int row = 0; row < node->ChildCount(); ++row)
        CollectNodes(node->Child(row), nodes);
}
