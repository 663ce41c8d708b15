#pragma once
// IFileTreeNodes: what the file manager's service answers about the gallery
// nodes it puts into the phone tree, found through IPhone::Service<T>().
// The files service implements it; a phone without one has no file tree,
// no known drive kinds and no memory card to move files to.

class TFileTreeItem;
class TNodeTree;
struct TPhoneNodes;

class IFileTreeNodes
{
public:
    virtual ~IFileTreeNodes() = default;

    // The root of the phone's file tree (its children are the drives).
    virtual TFileTreeItem *FileTreeRoot() = 0;
    // The kind of the drive the item lies on (dkPhoneMemory ... in
    // FileManager.h).
    virtual int GetDriveKind(const TFileTreeItem *item) const = 0;
    // The phone has a memory card in it now.
    virtual bool HasMemoryCard() const = 0;
    // Rebuilds the drive and folder nodes below the gallery's media nodes of
    // `nodes`; a service without gallery nodes leaves them empty.
    virtual void BuildGalleryNodes(TNodeTree &tree, const TPhoneNodes &nodes)
    {
        (void)tree;
        (void)nodes;
    }
};
