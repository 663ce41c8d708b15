// The gallery's branches in the phone tree, built from the file tree.

#include "services/files/GalleryNodes.h"

#include "link/phone/FileManager.h"
#include "link/phone/FileTree.h"
#include "link/phone/NodeTree.h"
#include "link/phone/Phone.h"
#include "link/phone/PhoneSubtree.h"
#include "services/files/FileServiceView.h"

#include <QCoreApplication>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The media nodes as the bit set behind TFileTreeItem::ExpandedViews.
enum : int { viewImages = 1, viewSounds = 2, viewVideos = 4 };

// Turns the stored ExpandedViews code into a bit set. The codes run by the size of the set, so
// they differ from the bits: code 3 is videos alone (bit value 4) and code 4 is images with sounds
// (1 | 2 = 3). A code outside 0..7 gives -1, which GalleryNodeExpanded takes as the sign to leave
// the stored value alone.
int ExpandedViewsToBits(int code)
{
    static const int bits[8] = {0,
                                viewImages,
                                viewSounds,
                                viewVideos,
                                viewImages | viewSounds,
                                viewImages | viewVideos,
                                viewSounds | viewVideos,
                                viewImages | viewSounds | viewVideos};
    return code >= 0 && code < 8 ? bits[code] : -1;
}

// Finds the code by trying all eight, so the table above stays the one place that fixes their
// order; bits 3 give code 4. The eight entries differ, so a set in 0..7 has exactly one code. A
// value outside that range ends as 0, open nowhere.
int BitsToExpandedViews(int bits)
{
    for (int code = 0; code < 8; ++code) {
        if (ExpandedViewsToBits(code) == bits)
            return code;
    }
    return 0;
}

QString Tr(const char *text)
{
    return QCoreApplication::translate("TSymbianPhone", text);
}

// A name made only of blanks and control characters shows as nothing.
bool IsBlank(const QString &name)
{
    // An empty name is blank as well, since all_of holds over no characters.
    return std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() <= 32; });
}

QString DriveCaption(const TFileTreeItem *drive, IFileServiceView &files)
{
    const QString name = ExcludeTrailingBackslashW(drive->GetPath()).toUpper();
    switch (files.GetDriveKind(drive)) {
    case dkPhoneMemory:
        return Tr(QT_TRANSLATE_NOOP("TSymbianPhone", "Local Disk (%1)")).arg(name);
    case dkMemoryCard: {
        const QString volume = files.CardVolumeName();
        if (volume.isEmpty())
            return Tr(QT_TRANSLATE_NOOP("TSymbianPhone", "Flash Disk (%1)")).arg(name);
        // Both placeholders are filled in one arg call, so a "%2" inside the card's own name is
        // not replaced. A volume "MUSIC" on letter e reads "MUSIC (E:)"; the colon comes from the
        // pattern.
        return QStringLiteral("%1 (%2:)").arg(volume, QString(files.CardDriveLetter().toUpper()));
    }
    case dkROM:
        return Tr(QT_TRANSLATE_NOOP("TSymbianPhone", "ROM Disk (%1)")).arg(name);
    default:
        return QString();
    }
}

// Adds the wanted children of one file-tree item below `parent`, sorted, and calls itself for each
// node it added. A child that is left out takes its whole subtree with it, so a deeper folder
// appears only when the folders above it passed the test too.
void AddChildren(TNodeTree &tree, TTreeNode *parent, TFileTreeItem *item, int mediaKind, IFileServiceView &files,
                 bool showAll)
{
    if (item->GetChildCount() == 0)
        return;
    // Directly under the root, or under an item without a parent, children are sorted and tested
    // by path; deeper ones go by their own name.
    const bool top = item->GetKind() == tikRoot || item->Parent() == nullptr;
    std::vector<std::pair<QString, TFileTreeItem *>> children;
    children.reserve(std::size_t(item->GetChildCount()));
    for (int i = 0; i < item->GetChildCount(); ++i) {
        TFileTreeItem *child = item->GetChild(i);
        children.emplace_back(top ? child->GetPath() : child->GetName(), child);
    }
    // Stable and without regard to case: names that differ only in case keep the file tree's
    // order.
    std::stable_sort(children.begin(), children.end(), [](const auto &a, const auto &b) {
        return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
    });

    const quint32 card = files.CardUniqueId();
    for (const auto &[name, child] : children) {
        const TreeItemKind kind = child->GetKind();
        const bool onCard = files.GetDriveKind(child) == dkMemoryCard;
        // A drive of a card that is not in the phone now.
        if (kind == tikDrive && onCard && child->VolumeId != 0 && child->VolumeId != card)
            continue;
        if (IsBlank(name))
            continue;
        const int media = files.MediaKindOf(child);
        const bool container = kind == tikDrive || kind == tikFolder;
        // Three ways to be shown: with showAll, a card folder other than thumbnails; a card drive
        // or folder whose kind is unknown, mixed or the wanted one; anything HoldsKind accepts. A
        // card folder classed as sounds fails the first two in the Images branch when showAll is
        // off, and appears there only if HoldsKind says so.
        const bool shown = (showAll && onCard && kind == tikFolder && media != pmkThumbnails)
                           || (container && onCard && (media == pmkOther || media == pmkMixed || media == mediaKind))
                           || files.HoldsKind(child, mediaKind);
        if (!shown)
            continue;
        TTreeNode *node = tree.AddChild(parent);
        if (TNodeData *record = tree.GetNodeData(node)) {
            record->Caption = kind == tikDrive ? DriveCaption(child, files) : child->GetName();
            record->Kind = nkMessageFolder;
            record->Data = TNodeObject::Of(child);
        }
        AddChildren(tree, node, child, mediaKind, files, showAll);
    }
}

// Goes through the whole subtree, since a closed node may still have open nodes inside it.
void CollapseBelow(TNodeTree &tree, TTreeNode *node)
{
    for (int i = 0; i < node->ChildCount(); ++i) {
        TTreeNode *child = node->Child(i);
        if (child->Expanded())
            tree.SetExpanded(child, false);
        CollapseBelow(tree, child);
    }
}

} // namespace

// Nothing already below mediaRoot is removed, so a second call without DeleteChildren in between
// would list the drives twice.
void BuildGalleryBranch(TNodeTree &tree, TTreeNode *mediaRoot, int mediaKind, IFileServiceView &files,
                        bool showAllFlashFolders)
{
    TFileTreeItem *root = files.FileTreeRoot();
    if (!root || !tree.Contains(mediaRoot))
        return;
    AddChildren(tree, mediaRoot, root, mediaKind, files, showAllFlashFolders);
}

void RefreshGalleryBranches(TNodeTree &tree, const TPhoneNodes &nodes, IFileServiceView &files,
                            bool showAllFlashFolders)
{
    const std::pair<TTreeNode *, int> branches[] = {
        {nodes.ImagesNode, pmkImages}, {nodes.SoundsNode, pmkSounds}, {nodes.VideosNode, pmkVideos}};
    for (const auto &[media, kind] : branches) {
        if (!tree.Contains(media))
            continue;
        // Read before the children go, so that the state can be put back on the rebuilt branch.
        const bool expanded = tree.GetExpanded(media);
        tree.DeleteChildren(media);
        BuildGalleryBranch(tree, media, kind, files, showAllFlashFolders);
        tree.SetExpanded(media, expanded);
        CollapseBelow(tree, media);
    }
}

TGalleryView GalleryViewOf(const IPhone &phone, const TTreeNode *node)
{
    TGalleryView view;
    const TPhoneNodes &nodes = phone.Nodes();
    if (!LiesInSection(node, nodes.GalleryNode) || node == nodes.GalleryNode)
        return view;
    if (node == nodes.ImagesNode || node == nodes.SoundsNode || node == nodes.VideosNode) {
        IFileTreeNodes *files = phone.Service<IFileTreeNodes>();
        view.CurrentFolder = files ? files->FileTreeRoot() : nullptr;
        view.MediaKind = node == nodes.ImagesNode  ? TGalleryView::Images
                         : node == nodes.SoundsNode ? TGalleryView::Sounds
                                                    : TGalleryView::Videos;
        view.MediaRoot = true;
        view.ViewKind = TGalleryView::Folder;
    } else if (TFileTreeItem *item = node->Data().Data.As<TFileTreeItem>()) {
        view.CurrentFolder = item;
        // The same file-tree item can stand in all three branches, so the kind comes from where
        // the node lies and not from the item.
        view.MediaKind = LiesInSection(node, nodes.SoundsNode)   ? TGalleryView::Sounds
                         : LiesInSection(node, nodes.VideosNode) ? TGalleryView::Videos
                                                                 : TGalleryView::Images;
        view.ViewKind = TGalleryView::Folder;
    }
    return view;
}

TGalleryView::TViewKind GalleryViewKind(const TGalleryView &view, bool treeViewMode)
{
    if (view.MediaRoot)
        return treeViewMode ? TGalleryView::StorageRoot : TGalleryView::Folder;
    return view.ViewKind;
}

bool GalleryNodeView(const IPhone &phone, const TTreeNode *node, TNodeView &view)
{
    // Pictures of the tree's image list left of a drive's or folder's own.
    enum : int { imgDrive = 346, imgFolderOpen = 316, imgFolderClosed = 307 };
    const TPhoneNodes &nodes = phone.Nodes();
    if (!nodes.GalleryNode || !LiesInSection(node, nodes.GalleryNode))
        return false;
    // The fixed nodes follow the language at every paint.
    const std::pair<const TTreeNode *, const char *> fixed[] = {
        {nodes.GalleryNode, QT_TRANSLATE_NOOP("TSymbianPhone", "Gallery")},
        {nodes.ImagesNode, QT_TRANSLATE_NOOP("TSymbianPhone", "Images")},
        {nodes.SoundsNode, QT_TRANSLATE_NOOP("TSymbianPhone", "Melodies and Sounds")},
        {nodes.VideosNode, QT_TRANSLATE_NOOP("TSymbianPhone", "Videos")},
    };
    for (const auto &[fixedNode, caption] : fixed) {
        if (fixedNode && node == fixedNode) {
            view.Caption = Tr(caption);
            return true;
        }
    }
    // A drive or folder gets a picture only; its Caption is left as the caller passed it. Without
    // a file-tree item, or with one of another kind, the view stays untouched and the answer is
    // false.
    const TFileTreeItem *item = node->Data().Data.As<TFileTreeItem>();
    if (!item)
        return false;
    if (item->GetKind() == tikDrive)
        view.StateImage = imgDrive;
    else if (item->GetKind() == tikFolder)
        view.StateImage = node->Expanded() ? imgFolderOpen : imgFolderClosed;
    else
        return false;
    return true;
}

void GalleryNodeExpanded(const IPhone &phone, TTreeNode *node, bool expanded)
{
    TFileTreeItem *item = node->Data().Data.As<TFileTreeItem>();
    if (!item)
        return;
    const TPhoneNodes &nodes = phone.Nodes();
    const std::pair<const TTreeNode *, int> media[] = {
        {nodes.ImagesNode, viewImages}, {nodes.SoundsNode, viewSounds}, {nodes.VideosNode, viewVideos}};
    for (const auto &[mediaNode, view] : media) {
        if (!mediaNode || node == mediaNode || !LiesInSection(node, mediaNode))
            continue;
        // An item open under Images has code 1. Opening it under Videos too gives bits 1 | 4 = 5,
        // which is code 5; closing it under Images then leaves 5 & ~1 = 4, which is code 3.
        const int bits = ExpandedViewsToBits(item->ExpandedViews);
        if (bits >= 0)
            item->ExpandedViews = quint8(BitsToExpandedViews(expanded ? bits | view : bits & ~view));
        return;
    }
}
