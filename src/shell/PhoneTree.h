#pragma once
// TPhoneTree, the tree of known phones on the left of the main window: the
// control over TPhoneTreeModel with its painting (captions, counts, colours,
// pictures and change marks), filling and sorting, expanding (which loads a
// stored phone's data and asks for a locked phone's password), the popup
// menu, and drags over its nodes and drops on them, which the section of the
// window they come from judges (SectionRegistry.h). A focus change goes
// through OnFocusChanging, which may refuse it, and is reported by
// OnFocusChanged (the section switch assigns both).

#include "link/core/ShiftState.h"
#include "link/phone/NodeTree.h"
#include "shell/SectionRegistry.h"

#include <QIcon>
#include <QTreeView>

#include <functional>

class IPhoneTreeHost;
class IPhone;
class QMenu;
class TPhoneTreeModel;
class TSectionSwitcher;

// The upper-case hex MD5 digest of a password as typed, taken of its 8-bit
// form; the phones keep their access password so.
QString PasswordMD(const QString &password);

// Picture `index` of the tree's standard image list (ThemePicture); the
// section windows' tool bars take their pictures from the same list. No
// picture for a negative index.
QIcon StandardTreeImage(int index);

class TPhoneTree : public QTreeView
{
    Q_OBJECT
public:
    // Where a dragged item is over a node.
    enum TDropMode { dmNowhere, dmAbove, dmOnNode, dmBelow };
    // Drop effects as the drag-and-drop rules count them.
    enum : int { deNone = TSectionDrop::deNone, deCopy = TSectionDrop::deCopy, deMove = TSectionDrop::deMove };

    // `host` must outlive the tree.
    explicit TPhoneTree(IPhoneTreeHost &host, QWidget *parent = nullptr);
    ~TPhoneTree() override;

    TPhoneTreeModel *Model() const { return model_; }
    // The nodes in which the phones build their subtrees.
    TNodeTree &Nodes();
    const TNodeTree &Nodes() const;

    // The section switch, which knows the active section window.
    void SetSwitcher(TSectionSwitcher *switcher) { switcher_ = switcher; }

    TTreeNode *FocusedNode() const;
    TTreeNode *NodeAt(const QPoint &viewportPos) const;
    // Makes the node the focused and selected one; false when the focus
    // change was refused.
    bool FocusNode(TTreeNode *node);
    void SelectNode(TTreeNode *node);
    void ExpandNode(TTreeNode *node, bool expanded);

    // The root's children become the known phones, each building its own
    // subtree, sorted by alias; the root is expanded.
    void FillPhoneTree();
    void SortPhoneTree();
    // Phones by alias; 0 unless both are phone nodes of one parent.
    int ComparePhoneNodes(const TTreeNode *a, const TTreeNode *b) const;
    // Sorts the children of the section node `node` lies under again, as
    // its section orders them.
    void PhoneTreeStructureChange(TTreeNode *node);

    // The phone node above `node` (level 1), and its section node (level 2,
    // or the node itself when higher up).
    TTreeNode *GetTopLevelNode(TTreeNode *node) const;
    TTreeNode *FindSectionNode(TTreeNode *node) const;
    IPhone *FindPhone(const TTreeNode *node) const;

    // Reads the phone's whole cache when only its basic information is in
    // memory, with the finder paused and the progress window up; failures
    // propagate after both are restored.
    void LoadPhoneDataFromDisk(IPhone *phone);

    // Tree events (public so that they can be driven directly).
    void PhoneTreeExpanding(TTreeNode *node, bool &allowed);
    void PhoneTreeCollapsing(TTreeNode *node);
    // The menu to show for a right click on `node`; nullptr for none.
    QMenu *PhoneTreeGetPopupMenu(TTreeNode *node);
    void PhoneTreeDragOver(const QObject *source, TShiftState shift, TTreeNode *target, TDropMode mode,
                           int &effect, bool &accept);
    void PhoneTreeDragDrop(const QObject *source, TShiftState shift, TTreeNode *target, TDropMode mode,
                           int effect);
    bool LastMouseUpRight() const { return lastMouseUpRight_; }
    TTreeNode *DropTargetNode() const { return dropTarget_; }

    // Picture `index` of the tree's image list; the default draws the
    // platform's standard icons.
    std::function<QIcon(int index)> TreeImages;

    // May refuse a focus change by clearing `allowed`.
    std::function<void(TPhoneTree *sender, TTreeNode *oldNode, TTreeNode *newNode, bool &allowed)> OnFocusChanging;
    std::function<void(TPhoneTree *sender, TTreeNode *node)> OnFocusChanged;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    // A new language renames the root; the other fixed captions follow at
    // the next paint.
    void changeEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    friend class TPhoneTreeSelection;
    bool AllowFocusChange(const QModelIndex &oldIndex, const QModelIndex &newIndex);
    void RequestExpand(const QModelIndex &index);
    void ViewExpanded(const QModelIndex &index);
    void ViewCollapsed(const QModelIndex &index);
    void ModelExpandedChanged(const QModelIndex &index, bool expanded);
    TDropMode DropModeAt(const QPoint &viewportPos) const;
    // What a drag over or a drop on `target` is judged by; false when the
    // target takes nothing (no node, the focused node, no known phone's).
    bool DropOf(const QObject *source, TShiftState shift, TTreeNode *target, TDropMode mode,
                TSectionDrop &drop);
    QWidget *ActiveSectionForm() const;
    // The section `node` lies in; null above the sections or for a section
    // nobody registered.
    std::shared_ptr<const TSectionRegistration> SectionOf(TTreeNode *node) const;
    void SetDropTarget(TTreeNode *node);

    IPhoneTreeHost &host_;
    TPhoneTreeModel *model_;
    TSectionSwitcher *switcher_ = nullptr;
    bool syncingExpansion_ = false;
    bool passwordDialogOpen_ = false;
    bool lastMouseUpRight_ = false;
    int lastEffect_ = deNone;
    TTreeNode *dropTarget_ = nullptr;
};
