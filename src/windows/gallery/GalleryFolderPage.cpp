// The gallery window's folder tree page: its pane's wiring, switching
// between tree and list, and moving the phone tree to the folder shown.

#include "windows/gallery/GalleryUnit.h"
#include "ui_GalleryUnit.h"

#include "link/phone/FileTree.h"
#include "link/phone/NodeTree.h"
#include "link/phone/Phone.h"
#include "services/files/n7650files.h"
#include "shell/PhoneTree.h"
#include "shell/ShellHost.h"
#include "windows/gallery/GalleryFolders.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QTreeView>

namespace {

// Searches depth first and returns the first node whose item has the path, or null. Nodes that
// carry no file item are still searched below, and a null start simply finds nothing.
TTreeNode *NodeOfFolder(TTreeNode *under, const QString &path)
{
    for (int i = 0; under && i < under->ChildCount(); ++i) {
        TTreeNode *child = under->Child(i);
        const TFileTreeItem *item = child->Data().Data.As<TFileTreeItem>();
        if (item && SamePath(item->GetPath(), path))
            return child;
        if (TTreeNode *found = NodeOfFolder(child, path))
            return found;
    }
    return nullptr;
}

} // namespace

// The tree must have its model before this runs: setting a model gives a view a new selection
// model, and the connection made here would stay with the old one.
void TGalleryForm::CreateFolderPageControls()
{
    connect(ui_->FoldersTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { ui_->FolderPane->Schedule(FoldersRows->PathAt(current)); });
    // The empty path makes ReadListingOf start at the root, so the pane's request reads the whole
    // phone and not just the focused folder.
    connect(ui_->FolderPane, &TGalleryFolderPane::ListingRequested, this,
            [this](int fileModelKind) { ReadListingOf(QString(), fileModelKind); });
    connect(ui_->FolderPane, &TGalleryFolderPane::AllFilesRequested, this, &TGalleryForm::lbReadAllFilesClick);
    connect(ui_->FolderPane, &TGalleryFolderPane::KindRequested, this, &TGalleryForm::GoToKindNode);
    connect(ui_->FolderPane, &TGalleryFolderPane::OpenRequested, this,
            [this] { FoldersTreeDblClick(FocusedFolderNode()); });
    const char *const viewAll[3] = {"lbDisplayAllImages", "lbDisplayAllMelodies", "lbDisplayAllVideos"};
    const char *const goTo[3] = {"lbGoToImages", "lbGoToMelodies", "lbGoToVideos"};
    // The index is also the media kind handed to the handlers, so both name lists must keep the
    // order images, melodies, videos.
    for (int kind = 0; kind < 3; ++kind) {
        connect(Label(viewAll[kind]), &QLabel::linkActivated, this, [this, kind] { DisplayAllClick(kind); });
        connect(Label(goTo[kind]), &QLabel::linkActivated, this, [this, kind] { GoToKindNode(kind); });
    }
    ui_->LabelShowMode->setEnabled(true);
    connect(ui_->LabelShowMode, &QLabel::linkActivated, this, &TGalleryForm::LabelShowModeClick);
}

// Switches between tree (1) and list (2); from any other mode, such as 0, it goes to the tree.
void TGalleryForm::LabelShowModeClick()
{
    ShowMode = ShowMode == 1 ? 2 : 1;
    TreeViewMode = ShowMode == 1;
    // The list shows the folder the phone tree stands on, so the phone tree has to move first when
    // it stands elsewhere. At the root, or when it is already on the folder, no node change is
    // asked for and the window must update itself below.
    if (ShowMode == 2 && files_) {
        const TFileTreeItem *folder = CurrentFolder();
        const TTreeNode *focused = Host().Tree().FocusedNode();
        const TFileTreeItem *focusedItem = focused ? focused->Data().Data.As<TFileTreeItem>() : nullptr;
        if (folder && folder != files_->Root() && focusedItem != folder) {
            // The phone tree's node change rebuilds the window.
            SelectCurrentFolderInPhoneTree();
            return;
        }
    }
    UpdateView();
}

// Folder and view modes are set before the node is selected, because the rebuild that follows the
// node change works from them.
void TGalleryForm::DisplayAllClick(int mediaKind)
{
    if (!Phone() || !files_)
        return;
    SetCurrentFolder(files_->Root());
    if (ShowMode == 0)
        TreeViewMode = false;
    FilesViewMode = 0;
    const TPhoneNodes &nodes = Phone()->Nodes();
    TTreeNode *const kindNodes[3] = {nodes.ImagesNode, nodes.SoundsNode, nodes.VideosNode};
    // The phone tree's node change rebuilds the window.
    if (mediaKind >= 0 && mediaKind <= 2 && kindNodes[mediaKind])
        Host().SelectNodeLater(kindNodes[mediaKind]);
}

// Leaves the current folder and the view modes as they are, unlike DisplayAllClick. A kind outside
// 0 to 2, or one without a node, does nothing.
void TGalleryForm::GoToKindNode(int mediaKind)
{
    if (!Phone())
        return;
    const TPhoneNodes &nodes = Phone()->Nodes();
    TTreeNode *const kindNodes[3] = {nodes.ImagesNode, nodes.SoundsNode, nodes.VideosNode};
    // The phone tree's node change rebuilds the window.
    if (mediaKind >= 0 && mediaKind <= 2 && kindNodes[mediaKind])
        Host().SelectNodeLater(kindNodes[mediaKind]);
}

// Looks only below the node of the window's own media kind; with any other kind kindNode is null
// and the selection stays.
void TGalleryForm::SelectCurrentFolderInPhoneTree()
{
    if (!Phone())
        return;
    const TPhoneNodes &nodes = Phone()->Nodes();
    TTreeNode *kindNode = MediaKind == 0   ? nodes.ImagesNode
                          : MediaKind == 1 ? nodes.SoundsNode
                          : MediaKind == 2 ? nodes.VideosNode
                                           : nullptr;
    SelectInPhoneTree(CurrentFolder(), kindNode);
}

void TGalleryForm::SelectInPhoneTree(const TFileTreeItem *folder, TTreeNode *kindNode)
{
    if (!folder || !kindNode)
        return;
    // A file is replaced by the folder that holds it, as the phone tree is asked for folders here.
    if (folder->GetKind() == tikFile)
        folder = folder->Parent();
    // A folder without a node under kindNode leaves the phone tree where it is.
    if (TTreeNode *node = folder ? NodeOfFolder(kindNode, folder->GetPath()) : nullptr)
        Host().SelectNodeLater(node);
}
