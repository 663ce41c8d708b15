// The known phones as the phone tree sees them, and stable node references.

#include "shell/TreePhone.h"

ITreePhone::~ITreePhone() = default;

ITreePhoneList::~ITreePhoneList() = default;

void TBasicTreePhone::BuildPhoneTree()
{
    if (!tree_)
        return;
    tree_->BeginUpdate();
    // Forgets the nodes of an earlier build first, so that Nodes() does not hand out their
    // pointers beside the new phone node.
    nodes_ = TPhoneNodes();
    nodes_.PhoneNode = tree_->AddChild(nullptr);
    if (TNodeData *data = tree_->GetNodeData(nodes_.PhoneNode))
        data->Data = PhoneObject();
    WriteNodeCaption();
    tree_->EndUpdate();
}

void TBasicTreePhone::UpdateNodeCaption()
{
    WriteNodeCaption();
}

void TBasicTreePhone::WriteNodeCaption()
{
    if (!tree_)
        return;
    if (TNodeData *data = tree_->GetNodeData(nodes_.PhoneNode)) {
        // Alias "Work" and model "X1" give "Work [X1]".
        data->Caption = GetAlias() + QStringLiteral(" [") + GetPhoneModel() + QLatin1Char(']');
        data->Kind = IsConnected() ? nkPhoneConnected : nkPhoneDisconnected;
    }
}

void TBasicTreePhone::UpdatePhoneTree()
{
    WriteNodeCaption();
}

int TKnownPhonesTreeList::Count() const
{
    return phones_ ? phones_->Count() : 0;
}

ITreePhone *TKnownPhonesTreeList::GetPhone(int index) const
{
    // A listed phone that is not an ITreePhone comes back as null although Count includes it,
    // which is why the searches below test each result before using it.
    return phones_ ? dynamic_cast<ITreePhone *>(phones_->GetPhone(index)) : nullptr;
}

ITreePhone *ITreePhoneList::FindByNode(const TTreeNode *node) const
{
    if (!node)
        return nullptr;
    for (int i = 0; i < Count(); ++i) {
        ITreePhone *phone = GetPhone(i);
        if (phone && phone->Nodes().PhoneNode == node)
            return phone;
    }
    return nullptr;
}

// An empty IMEI matches nothing, so a phone that reports none is not picked by accident.
ITreePhone *ITreePhoneList::FindByIMEI(const QString &imei) const
{
    if (imei.isEmpty())
        return nullptr;
    for (int i = 0; i < Count(); ++i) {
        ITreePhone *phone = GetPhone(i);
        if (phone && phone->GetIMEI() == imei)
            return phone;
    }
    return nullptr;
}

ITreePhone *FindPhoneOfNode(const TNodeTree &tree, const ITreePhoneList *phones, const TTreeNode *node)
{
    if (!phones)
        return nullptr;
    // The climb to level 1 lets any node in a phone's subtree lead to that phone.
    const TTreeNode *phoneNode = tree.GetAncestorAtLevel(const_cast<TTreeNode *>(node), 1);
    return phoneNode ? phones->FindByNode(phoneNode) : nullptr;
}

TNodeRef MakeNodeRef(const TNodeTree &tree, const ITreePhoneList *phones, const TTreeNode *node)
{
    TNodeRef ref;
    // The null test keeps a null node from passing for the root.
    if (node && node == tree.RootNode()) {
        ref.Root = true;
        return ref;
    }
    ITreePhone *phone = FindPhoneOfNode(tree, phones, node);
    if (!phone)
        return ref;
    ref.IMEI = phone->GetIMEI();
    // A node at rows {2, 0, 3} is stored as {0, 3}: the phone's own row is dropped because the
    // IMEI names the phone, so the reference still holds when the phones change places.
    const QList<int> full = tree.NodePath(node);
    // The first row is the phone node's own, under the root node.
    ref.Path = full.mid(1);
    return ref;
}

TTreeNode *ResolveNodeRef(const TNodeTree &tree, const ITreePhoneList *phones, const TNodeRef &ref)
{
    if (ref.Root)
        return tree.RootNode();
    if (!phones || ref.IMEI.isEmpty())
        return nullptr;
    ITreePhone *phone = phones->FindByIMEI(ref.IMEI);
    if (!phone)
        return nullptr;
    TTreeNode *phoneNode = phone->Nodes().PhoneNode;
    // Membership is checked before the level is asked, since the phone may still hold a node that
    // has left this tree.
    if (!tree.Contains(phoneNode) || tree.GetNodeLevel(phoneNode) != 1)
        return nullptr;
    // The walk starts at the phone's node, to match the row that MakeNodeRef left out.
    return tree.NodeAtPath(ref.Path, phoneNode);
}
