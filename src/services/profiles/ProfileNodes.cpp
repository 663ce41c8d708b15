// What the profiles' node shows in the phone tree.

#include "services/profiles/ProfileNodes.h"

#include "link/phone/NodeTree.h"
#include "link/phone/Phone.h"

bool ProfilesNodeView(const IPhone &phone, const TTreeNode *node, TNodeView &view)
{
    const TTreeNode *profiles = phone.Nodes().ProfilesNode;
    // The node stands for the profiles service: any node with its object is
    // the profiles' node.
    if (!profiles || !node->Data().Data || node->Data().Data != profiles->Data().Data)
        return false;
    const IProfileNodes *service = phone.Service<IProfileNodes>();
    view.Changed = service && service->ProfilesChanged();
    return true;
}
