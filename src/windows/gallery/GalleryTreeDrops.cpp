// Gallery files dropped on a drive or folder in the phone tree.

#include "windows/gallery/GallerySection.h"

#include "link/phone/FileManager.h"
#include "link/phone/FileTree.h"
#include "link/phone/FileTreeNodes.h"
#include "link/phone/Phone.h"

IGallerySection::~IGallerySection() = default;

bool IGallerySection::HasWritableFiles(const QList<TFileTreeItem *> *items)
{
    if (!items)
        return false;
    for (const TFileTreeItem *item : *items) {
        if (item && item->GetKind() == tikFile && item->Entry() && !item->Entry()->IsReadOnly)
            return true;
    }
    return false;
}

namespace {

// The gallery window whose grid or thumbnail list the drag comes from; null
// for another source.
IGallerySection *SourceWindow(const TSectionDrop &drop)
{
    auto *gallery = dynamic_cast<IGallerySection *>(drop.Window);
    return gallery && drop.Source && (drop.Source == gallery->FilesGrid() || drop.Source == gallery->ThumbsList())
               ? gallery
               : nullptr;
}

// The drive or folder the drop moves files into, or nullptr when the files
// cannot go there.
TFileTreeItem *DropFolder(const IGallerySection &gallery, const TSectionDrop &drop)
{
    IPhone *phone = drop.TargetPhone;
    if (!drop.OnNode || drop.RightMouseUp || phone != drop.WindowPhone || !phone->IsConnected()
        || gallery.FileMoveRunning())
        return nullptr;
    TFileTreeItem *item = drop.Target->Data().Data.As<TFileTreeItem>();
    if (!item || (item->GetKind() != tikDrive && item->GetKind() != tikFolder))
        return nullptr;
    // Nothing moves into ROM, nor onto a memory card the phone does not have.
    const IFileTreeNodes *files = phone->Service<IFileTreeNodes>();
    const int driveKind = files ? files->GetDriveKind(item) : dkOther;
    if (driveKind == dkROM || (driveKind == dkMemoryCard && !files->HasMemoryCard()))
        return nullptr;
    return item;
}

bool DragOver(const TSectionDrop &drop, int &effect, bool &accept)
{
    IGallerySection *gallery = SourceWindow(drop);
    if (!gallery)
        return false;
    TFileTreeItem *folder = DropFolder(*gallery, drop);
    if (!folder)
        return true;
    QList<TFileTreeItem *> items = gallery->SelectedItems(drop.Source);
    items.removeAll(folder);
    if (!IGallerySection::HasWritableFiles(&items))
        return true;
    accept = !drop.TargetPhone->IsBusy();
    effect = TSectionDrop::deMove;
    return true;
}

bool Drop(const TSectionDrop &drop, int effect)
{
    IGallerySection *gallery = SourceWindow(drop);
    if (!gallery)
        return false;
    TFileTreeItem *folder = DropFolder(*gallery, drop);
    if (!folder)
        return true;
    QList<TFileTreeItem *> items;
    for (TFileTreeItem *selected : gallery->SelectedItems(drop.Source)) {
        if (selected && selected != folder && !(selected->Entry() && selected->Entry()->IsReadOnly))
            items.append(selected);
    }
    if (drop.Source == gallery->ThumbsList()) {
        if (effect & TSectionDrop::deMove)
            gallery->MoveThumbsToFolder(items, folder);
    } else if (effect == TSectionDrop::deMove) {
        gallery->MoveFilesToFolder(items, folder);
    }
    // The moved files change the counts and pictures of the phone's nodes.
    if (drop.Tree)
        drop.Tree->InvalidateNode(drop.TargetPhone->Nodes().PhoneNode);
    return true;
}

} // namespace

TSectionDrops GalleryTreeDrops()
{
    return {DragOver, Drop};
}
