#pragma once
// The gallery's branches in the phone tree: under each of the Images,
// "Melodies and Sounds" and Videos nodes, the drives and folders of the
// phone's file tree that can hold that kind of file. Each added node has
// kind -1 (nkMessageFolder) and its file-tree item as data. Beside them, the
// view the gallery window takes from a node of its section, what the
// section's nodes show in the phone tree, and what a folder keeps of being
// opened there.

#include "link/phone/NodeView.h"

class IFileServiceView;
class IPhone;
class TFileTreeItem;
class TNodeTree;
class TTreeNode;
struct TPhoneNodes;

// Adds below `mediaRoot` the branch of one media kind (1 images, 2 sounds,
// 3 videos). With `showAllFlashFolders` every folder on the memory card is
// shown but the thumbnail folders.
void BuildGalleryBranch(TNodeTree &tree, TTreeNode *mediaRoot, int mediaKind, IFileServiceView &files,
                        bool showAllFlashFolders);

// Rebuilds the three branches of a phone's gallery, each keeping whether its
// media node was expanded; every drive and folder node below them ends
// collapsed. Nothing for a media node the phone does not have.
void RefreshGalleryBranches(TNodeTree &tree, const TPhoneNodes &nodes, IFileServiceView &files,
                            bool showAllFlashFolders);

// What the gallery window shows for a node of the gallery section.
struct TGalleryView
{
    enum TMediaKind : int { Images = 0, Sounds = 1, Videos = 2, AllMedia = 3 };
    enum TViewKind : int { GalleryRoot = 0, StorageRoot = 1, Folder = 2 };

    TMediaKind MediaKind = AllMedia;
    TViewKind ViewKind = GalleryRoot;
    // One of the media nodes, which shows as a storage root in the window's
    // tree-view mode and as a folder otherwise (GalleryViewKind).
    bool MediaRoot = false;
    // The file tree's root for a media node, the folder of a folder node.
    TFileTreeItem *CurrentFolder = nullptr;
};

// The view of `node` on `phone`; the defaults for a node outside the section.
TGalleryView GalleryViewOf(const IPhone &phone, const TTreeNode *node);

// The view kind of `view` under the window's tree-view mode.
TGalleryView::TViewKind GalleryViewKind(const TGalleryView &view, bool treeViewMode);

// What a node of the gallery section shows in the phone tree: the fixed
// nodes their captions in the current language, a drive its picture, a
// folder whether it is open.
bool GalleryNodeView(const IPhone &phone, const TTreeNode *node, TNodeView &view);

// A folder node opened (`expanded`) or closed in the phone tree: its
// file-tree item keeps under which of the media nodes it is open
// (TFileTreeItem::ExpandedViews), so that the folder opens there again. A
// code it cannot read stays as it is; other nodes keep nothing.
void GalleryNodeExpanded(const IPhone &phone, TTreeNode *node, bool expanded);
