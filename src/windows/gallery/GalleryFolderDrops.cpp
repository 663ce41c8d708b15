// Moving files inside the gallery's folder tree by drag and drop.

#include "windows/gallery/GallerySection.h"
#include "ui_GalleryUnit.h"

#include "link/phone/FileManager.h"
#include "link/phone/FileTree.h"
#include "link/phone/FileTreeNodes.h"
#include "link/phone/Phone.h"
#include "link/phone/n7650sys.h"
#include "link/transport/BasicReader.h"
#include "services/files/n7650files.h"
#include "shell/controls/ViewDrops.h"
#include "windows/gallery/GalleryFolders.h"
#include "windows/gallery/GalleryUnit.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QTreeView>

namespace {

// Hands the folder tree's own drags to the window, and lets a drag start
// only where the window allows one.
class TGalleryFolderTreeDrops : public QObject
{
public:
    // Parenting the filter to the tree ties its life to the view it watches, so nobody has to
    // delete it.
    TGalleryFolderTreeDrops(TGalleryForm &form, QTreeView *tree) : QObject(tree), form_(form), tree_(tree) {}

protected:
    // A mouse press only sets the tree's drag switch and goes on to the view; each other event
    // goes to drops_, whose answer decides whether the view still sees it.
    bool eventFilter(QObject *, QEvent *event) override
    {
        QTreeView *tree = tree_;
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
            // The filter runs before the view handles the press, so the switch is already right
            // for the node under the mouse when the view starts to watch for a drag.
            tree->setDragEnabled(form_.FoldersTreeDragAllowed(tree->indexAt(at)));
            // Swallowing the press here would stop the view from selecting the node.
            return false;
        }
        default:
            return drops_.Handle(event);
        }
    }

private:
    // form_ and tree_ must stay declared before drops_: members are initialised in declaration
    // order, and the handlers of drops_ capture both.
    TGalleryForm &form_;
    QTreeView *tree_;
    // Only the tree's own items move in it.
    const TViewDrops drops_{{
        .Takes = [tree = tree_](const QObject *source, const QMimeData *) { return source == tree; },
        .Over = [&form = form_](const QObject *, const QMimeData *, const QPoint &at) {
            return form.FoldersTreeDragOver(at);
        },
        .Drop = [&form = form_](const QObject *, const QMimeData *, const QPoint &at) {
            form.FoldersTreeDragDrop(at);
            // The drop counts as handled even when FoldersTreeDragDrop found nothing to move.
            return true;
        },
    }};
};

} // namespace

// The filter sits on the viewport, not on the tree, because a scroll area gets its mouse and drag
// events there.
void TGalleryForm::InstallFolderTreeDragAndDrop()
{
    ui_->FoldersTree->viewport()->setAcceptDrops(true);
    ui_->FoldersTree->setDragDropMode(QAbstractItemView::DragDrop);
    ui_->FoldersTree->viewport()->installEventFilter(new TGalleryFolderTreeDrops(*this, ui_->FoldersTree));
}

bool TGalleryForm::FoldersTreeDragAllowed(const QModelIndex &node) const
{
    const TFileTreeItem *item = files_ && node.isValid() ? files_->FindItem(FoldersRows->PathAt(node)) : nullptr;
    return GalleryDragAllowed(item, IsPhoneConnected(), QGuiApplication::queryKeyboardModifiers());
}

// Returns the folder or drive under the point, or null when nothing may be dropped there, and
// fills items with the selected rows that would move. The list is cleared first, so after a null
// result it is empty.
TFileTreeItem *TGalleryForm::FolderTreeDropTarget(const QPoint &at, QList<TFileTreeItem *> &items) const
{
    items.clear();
    if (!files_ || !IsPhoneConnected() || Busy)
        return nullptr;
    const QModelIndex node = ui_->FoldersTree->indexAt(at);
    TFileTreeItem *target = node.isValid() ? files_->FindItem(FoldersRows->PathAt(node)) : nullptr;
    const IFileTreeNodes *tree = Phone()->Service<IFileTreeNodes>();
    if (!target || !tree || !GalleryDropTargetAllowed(target, tree->GetDriveKind(target), tree->HasMemoryCard()))
        return nullptr;
    // Items already lying in the target are left out: dragging a file of folder A onto A gives a
    // target but an empty list, and FoldersTreeDragDrop then moves nothing.
    for (const QModelIndex &selected : ui_->FoldersTree->selectionModel()->selectedRows())
        if (TFileTreeItem *item = files_->FindItem(FoldersRows->PathAt(selected)); item && item->Parent() != target)
            items.append(item);
    return target;
}

bool TGalleryForm::FoldersTreeDragOver(const QPoint &at) const
{
    QList<TFileTreeItem *> items;
    if (!FolderTreeDropTarget(at, items) || !IGallerySection::HasWritableFiles(&items))
        return false;
    // A busy link refuses the drag while it hovers. A missing system or transport refuses it as
    // well.
    const T7650System *system = files_->System();
    const TBasicReader *link = system ? system->Transport() : nullptr;
    return link && !link->Busy;
}

void TGalleryForm::FoldersTreeDragDrop(const QPoint &at)
{
    // Target and items are worked out afresh from the drop point, since the phone or the selection
    // may have changed after the last hover.
    QList<TFileTreeItem *> items;
    if (TFileTreeItem *target = FolderTreeDropTarget(at, items); target && !items.isEmpty())
        MoveItems(items, target, gmvFolderTree);
}
