// The folder tree's own commands: its popup menu with the states of its
// items, its keys, reading a node's listing or its unread files, and
// opening a node (Enter, double click, "Open"/"Preview"); and moving the
// phone tree to a folder or a kind (the overview's and the folder pages'
// links). Nodes are named by path; every command finds its item again
// after each wait.

#include "windows/gallery/GalleryUnit.h"
#include "ui_GalleryUnit.h"

#include "link/core/TraceLog.h"
#include "link/phone/FileTree.h"
#include "link/phone/NodeTree.h"
#include "link/phone/Phone.h"
#include "services/files/n7650files.h"
#include "shell/DesktopHandoff.h"
#include "shell/OpenWithDlg.h"
#include "shell/ShellHost.h"
#include "windows/gallery/GalleryFolderMenuRules.h"
#include "windows/gallery/GalleryFolders.h"
#include "windows/gallery/GalleryIcons.h"
#include "windows/gallery/GalleryRows.h"
#include "windows/gallery/GalleryTexts.h"

#include <QAction>
#include <QFileInfo>
#include <QHash>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QTreeView>

namespace {

// Tests each child before going into its subtree, so a match higher up wins over one below it.
// Paths are compared with SamePath rather than as plain strings.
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

// The recorded path alone is not enough: a copy deleted from the computer since then makes the
// file count as unread again.
bool LocalCopyOnDisk(const TMobileFile *file)
{
    return file && !file->LocalPath.isEmpty() && QFileInfo::exists(file->LocalPath);
}

// The menu's items follow their states; a state without a caption keeps
// the item's.
void ApplyItemStates(TActionTable &table, const QHash<QByteArray, const TGalleryMenuItemState *> &states)
{
    table.FollowRules([&states](const TActionRow &row) {
        TActionTable::TRowRule rule;
        // Rows of the action table that are not in the map get null here and keep the default
        // rule.
        if (const TGalleryMenuItemState *state = states.value(row.Name)) {
            rule.Enabled = state->Enabled;
            if (!state->Caption.isEmpty())
                rule.Caption = state->Caption;
        }
        return rule;
    });
    // Pictures are set on the actions directly, apart from the rule; an Image of -1 leaves the
    // icon alone.
    for (auto it = states.cbegin(); it != states.cend(); ++it)
        if (it.value()->Image >= 0)
            table.Action(it.key())->setIcon(GalleryImage(it.value()->Image));
}

} // namespace

void TGalleryForm::CreateFolderTreeCommands()
{
    // The states are worked out each time the menu is about to show, so they fit the node and the
    // connection of that moment.
    connect(FoldersPopupMenu, &QMenu::aboutToShow, this, &TGalleryForm::FoldersPopupMenuPopup);

    ui_->FoldersTree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui_->FoldersTree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { FoldersPopupMenu->popup(ui_->FoldersTree->viewport()->mapToGlobal(at)); });
    connect(ui_->FoldersTree, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &node) { FoldersTreeDblClick(node); });
    // The filter is on the tree itself, where key presses arrive, not on its viewport.
    ui_->FoldersTree->installEventFilter(this);
}

// Any cell of a row can be current; the index is moved to the name column so that callers always
// get the same cell of the row.
QModelIndex TGalleryForm::FocusedFolderNode() const
{
    const QModelIndex current = ui_->FoldersTree->currentIndex();
    return current.isValid() ? current.siblingAtColumn(fcName) : QModelIndex();
}

// Looks the item up by path on each call. Keep the path, not the pointer, across anything that may
// wait or read, because the tree can change meanwhile.
TFileTreeItem *TGalleryForm::FolderNodeItem(const QModelIndex &node) const
{
    return files_ && node.isValid() ? files_->FindItem(FoldersRows->PathAt(node)) : nullptr;
}

TGalleryFolderMenuSnapshot TGalleryForm::FolderMenuSnapshot() const
{
    TGalleryFolderMenuSnapshot s;
    s.Ready = IsPhoneConnected() && !Busy;
    s.MediaKind = MediaKind;
    // An item without an entry is treated like no item at all: NodeKind stays 0 and the menu rules
    // switch off whatever needs a node.
    if (const TFileTreeItem *item = FolderNodeItem(FocusedFolderNode()); item && item->Entry()) {
        s.NodeKind = item->GetKind();
        // The disk is asked here, so a file whose copy has been removed is offered for reading and
        // not for preview.
        s.FileRead = s.NodeKind == tikFile && LocalCopyOnDisk(item->Entry());
        s.DriveKind = files_->GetDriveKind(item->GetPath());
        s.CanModify = files_->CanModify(item);
    }
    return s;
}

TFileTreeItem *TGalleryForm::FocusedFolderItem() const
{
    return FolderNodeItem(FocusedFolderNode());
}

TGalleryFolderMenuStates TGalleryForm::FolderMenuStates() const
{
    return GalleryFolderMenuStates(FolderMenuSnapshot());
}

// A path without a row gives an invalid index, which ReadFolderInfo ignores.
void TGalleryForm::ReadFolderListing(const QString &path)
{
    ReadFolderInfo(FoldersRows->IndexOfPath(path).siblingAtColumn(fcName), FileModelKind(MediaKind));
}

// This is a plain switch, not a counter: after two holds the first release already lets the tree
// paint again.
void TGalleryForm::HoldTreePainting(bool hold)
{
    ui_->FoldersTree->setUpdatesEnabled(!hold);
}

void TGalleryForm::FoldersPopupMenuPopup()
{
    // The states live in this local while the table and the icons are set from pointers to its
    // members.
    const TGalleryFolderMenuStates states = GalleryFolderMenuStates(FolderMenuSnapshot());
    ApplyItemStates(*ActionsTable, {{"ReadFolderInfoItem", &states.ReadFolderInfo},
                                    {"ReadFolderFilesItem", &states.ReadFolderFiles},
                                    {"AddFilesItem", &states.AddFiles},
                                    {"OpenFolderItem", &states.OpenFolder},
                                    {"NewFolderItem", &states.NewFolder},
                                    {"RenameItem", &states.Rename},
                                    {"DeleteItem", &states.Delete},
                                    {"PropertiesFolderItem", &states.Properties}});
}

// True means the key is used up and the tree must not see it. Combinations with Ctrl or Alt are
// passed on, while Shift makes no difference.
bool TGalleryForm::FoldersTreeKeyDown(QKeyEvent *event)
{
    if (views_->Page() != gpFolderTree || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        FoldersTreeDblClick(FocusedFolderNode());
        return true;
    case Qt::Key_Delete:
        // Delete is swallowed even when the phone is away or an operation runs; it just does
        // nothing then.
        if (IsPhoneConnected() && !Busy)
            DeleteItemClick();
        return true;
    default:
        return false;
    }
}

// One menu item serves two actions. On a file it does what a double click does, and on a drive or
// folder it reads the listing for the window's media kind.
void TGalleryForm::ReadFolderInfoItemClick()
{
    if (views_->Page() != gpFolderTree || MediaKind < 0 || MediaKind > 2)
        return;
    const QModelIndex node = FocusedFolderNode();
    const TFileTreeItem *item = FolderNodeItem(node);
    if (!item)
        return;
    if (item->GetKind() == tikFile)
        FoldersTreeDblClick(node);
    else
        ReadFolderInfo(node, FileModelKind(MediaKind));
}

QList<QModelIndex> TGalleryForm::UnreadFileNodes(const QModelIndex &under) const
{
    QList<QModelIndex> unread;
    for (int row = 0; row < FoldersRows->rowCount(under); ++row) {
        const QModelIndex node = FoldersRows->index(row, fcName, under);
        const TFileTreeItem *item = FolderNodeItem(node);
        if (item && item->GetKind() == tikFile && !LocalCopyOnDisk(item->Entry()))
            unread << node;
        // Child rows hang on the first column's item, so the descent must use column 0; the name
        // cell has no children.
        unread << UnreadFileNodes(FoldersRows->index(row, 0, under));
    }
    return unread;
}

void TGalleryForm::ReadFolderFilesItemClick()
{
    const QModelIndex node = FocusedFolderNode();
    const TFileTreeItem *item = FolderNodeItem(node);
    // A focused file is not read from here; this command is for drives and folders.
    if (!item || item->GetKind() == tikFile)
        return;
    // The focused index is in the name column, so it is moved to column 0, where the children are.
    ReadFolderFiles(UnreadFileNodes(FoldersRows->index(node.row(), 0, node.parent())));
}

void TGalleryForm::lbReadAllFilesClick()
{
    // The invalid index stands for the model's top level, so each drive is searched.
    ReadFolderFiles(UnreadFileNodes(QModelIndex()));
}

// A folder or drive moves the phone tree and opens or closes its branch. A file with a local copy
// is opened from the computer, which works without the phone. A file without one is fetched, and
// that needs the connection.
void TGalleryForm::FoldersTreeDblClick(const QModelIndex &clicked)
{
    if (!clicked.isValid() || !files_ || !Phone())
        return;
    const QModelIndex node = clicked.siblingAtColumn(fcName);
    const QString path = FoldersRows->PathAt(node);
    const TFileTreeItem *item = files_->FindItem(path);
    if (!item || !item->Entry())
        return;
    if (item->GetKind() != tikFile) {
        SelectInPhoneTree(item, MediaKindPhoneNode());
        ui_->FoldersTree->setExpanded(node, !ui_->FoldersTree->isExpanded(node));
        return;
    }
    if (LocalCopyOnDisk(item->Entry())) {
        // Pictures go to the gallery's own viewer by their phone path; other files go to the
        // desktop by the path of their copy.
        if (files_->GetMediaKind(item) == pmkImages)
            OpenPicture(path);
        else
            OpenLocalCopy(item->Entry()->LocalPath);
        ui_->FoldersTree->viewport()->update();
        return;
    }
    if (!IsPhoneConnected())
        return;
    ReadTreeFileBody(path);
}

// Takes a path because an index would not outlast the read, and does nothing off the folder tree
// page or when the path has no row.
void TGalleryForm::ReadTreeFileBody(const QString &path)
{
    const QModelIndex node = FoldersRows->IndexOfPath(path);
    if (views_->Page() != gpFolderTree || !node.isValid())
        return;
    // The form may be closed while the file is read, and none of its members may be touched after
    // that.
    const QPointer<TGalleryForm> self(this);
    ReadFolderFiles({node.siblingAtColumn(fcName)});
    if (!self)
        return;
    // The read refreshes the rows: the node is found again by its path.
    const QModelIndex read = FoldersRows->IndexOfPath(path);
    ui_->FoldersTree->viewport()->update();
    // Filling the rows again loses the selection, so the current folder's node is selected anew.
    SelectFolderNode(CurrentFolder());
    // Nothing is shown for a file whose row is gone after the read.
    if (read.isValid())
        ui_->FolderPane->ShowPicture(path);
}

// Tries the desktop's default program first, then the dialog. True means one of them took the
// file; false comes with a warning, except when the dialog ends without giving a reason.
bool TGalleryForm::OpenLocalCopy(const QString &localPath)
{
    // Both OpenURL and OpenWithDialog write their reason here. refusedByContent therefore has to
    // be taken between the two calls, or a reason from the dialog would be reported as a refusal
    // of the content.
    QString refusal;
    if (OpenURL(localPath, &refusal))
        return true;
    // A refused file is no media by its content (or its name): the desktop
    // never gets it.
    const bool refusedByContent = !refusal.isEmpty();
    // An accepted media file the desktop has no default player for is
    // offered to the applications that declare its type; a refused one is
    // never offered to anything.
    if (refusal.isEmpty()) {
        // A list of applications set on the form takes precedence over the desktop's own.
        Zandrel::IDesktopApplications &applications =
            DesktopApplications ? *DesktopApplications : Zandrel::DesktopApplications();
        if (OpenWithDialog(localPath, this, refusal, applications))
            return true;
        // The dialog gave no reason, so there is nothing to tell the user.
        if (refusal.isEmpty())
            return false;
    }
    CallLogger.Log(QStringLiteral("GalleryForm.PlayButton - ") + refusal);
    const QString name = QFileInfo(localPath).fileName();
    const QString why = refusedByContent
        ? GalleryFormTexts::tr("\"%1\" was not opened: it holds no picture, sound or video.").arg(name)
        : GalleryFormTexts::tr("\"%1\" was not opened: no program of this computer plays it.").arg(name);
    host_.ShowMessageBox(QMessageBox::Warning,
                         why + u'\n'
                             + GalleryFormTexts::tr("The file on the phone and its copy on the computer were kept."),
                         QMessageBox::Ok);
    return false;
}

// Null for a media kind other than 0, 1 or 2, and without a phone; SelectInPhoneTree accepts that
// null and does nothing.
TTreeNode *TGalleryForm::MediaKindPhoneNode() const
{
    if (!Phone())
        return nullptr;
    const TPhoneNodes &nodes = Phone()->Nodes();
    return MediaKind == 0 ? nodes.ImagesNode : MediaKind == 1 ? nodes.SoundsNode : MediaKind == 2 ? nodes.VideosNode
                                                                                                    : nullptr;
}

// Only key presses of the folder tree are looked at. Those FoldersTreeKeyDown does not use go on
// to the base class like any other event.
bool TGalleryForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched == ui_->FoldersTree && FoldersTreeKeyDown(key))
            return true;
    }
    return TSectionParentForm::eventFilter(watched, event);
}

// Starts the kind's list from the top. Folder and view are set before the node is selected, since
// the rebuild that follows the node change reads them.
void TGalleryForm::DisplayAllClick(int mediaKind)
{
    if (!Phone() || !files_)
        return;
    SetCurrentFolder(files_->Root());
    // The tree view is switched off only when coming from the overview; from other pages the
    // user's choice of tree or list is kept.
    if (views_->Page() == gpOverview)
        views_->SetTreeView(false);
    views_->SetFilesView(0);
    const TPhoneNodes &nodes = Phone()->Nodes();
    TTreeNode *const kindNodes[3] = {nodes.ImagesNode, nodes.SoundsNode, nodes.VideosNode};
    // The phone tree's node change rebuilds the window.
    if (mediaKind >= 0 && mediaKind <= 2 && kindNodes[mediaKind])
        Host().SelectNodeLater(kindNodes[mediaKind]);
}

// Only moves the phone tree. Folder and view stay as they are, and a kind out of range or without
// a node is ignored.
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

// The search is limited to the branch of the window's media kind, as the same folder can stand
// under several kinds.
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

// Accepts a file too and then uses its parent. When either argument is null, or the folder has no
// node below kindNode, the phone tree does not move.
void TGalleryForm::SelectInPhoneTree(const TFileTreeItem *folder, TTreeNode *kindNode)
{
    if (!folder || !kindNode)
        return;
    if (folder->GetKind() == tikFile)
        folder = folder->Parent();
    if (TTreeNode *node = folder ? NodeOfFolder(kindNode, folder->GetPath()) : nullptr)
        Host().SelectNodeLater(node);
}
