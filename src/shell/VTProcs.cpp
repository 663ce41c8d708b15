// The section windows' shared tree and grid routines.

#include "shell/VTProcs.h"

#include "link/core/Guarded.h"

#include <QAbstractItemDelegate>
#include <QFontInfo>
#include <QHeaderView>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QScrollBar>
#include <QSet>
#include <QTableView>
#include <QTreeView>

namespace {

// Holds back painting for one batch of changes, restoring what was before.
// What is restored is the viewport's own setting, not updatesEnabled(): that
// also turns false while a parent holds back painting (a stacked widget does
// while it shows a new page), and handing it back would keep the viewport
// unpainted for good once the parent paints again.
class TViewUpdate
{
public:
    explicit TViewUpdate(QAbstractItemView *view) : widget_(view ? view->viewport() : nullptr)
    {
        if (widget_) {
            // setUpdatesEnabled(false) sets this attribute on the widget itself. Instances may
            // therefore nest: an inner one finds it set, leaves painting off when it ends, and
            // only the outermost one turns it on again.
            wasEnabled_ = !widget_->testAttribute(Qt::WA_ForceUpdatesDisabled);
            widget_->setUpdatesEnabled(false);
        }
    }
    ~TViewUpdate()
    {
        if (widget_) {
            widget_->setUpdatesEnabled(wasEnabled_);
            if (wasEnabled_)
                widget_->update();
        }
    }
    TViewUpdate(const TViewUpdate &) = delete;
    TViewUpdate &operator=(const TViewUpdate &) = delete;

private:
    // Becomes null when the view is destroyed during the batch, so the destructor then touches
    // nothing.
    QPointer<QWidget> widget_;
    bool wasEnabled_ = true;
};

// Keeps a view's rows at one height, whatever delegate draws them: it wraps
// the view's own delegate and answers for it, changing only the height.
class TNodeHeightDelegate : public QAbstractItemDelegate
{
public:
    // The view listens to the delegate it was given, which is this one. Without passing on these
    // signals, an editor made by the inner delegate could not commit or close, and a changed size
    // hint would go unnoticed.
    TNodeHeightDelegate(QAbstractItemDelegate *inner, QObject *parent) : QAbstractItemDelegate(parent), inner_(inner)
    {
        connect(inner, &QAbstractItemDelegate::commitData, this, &QAbstractItemDelegate::commitData);
        connect(inner, &QAbstractItemDelegate::closeEditor, this, &QAbstractItemDelegate::closeEditor);
        connect(inner, &QAbstractItemDelegate::sizeHintChanged, this, &QAbstractItemDelegate::sizeHintChanged);
    }

    // Set by SetTreeNodeHeight, which lays the view out again afterwards; a change here alone
    // announces nothing.
    int Height = MinNodeHeight;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (inner_)
            inner_->paint(painter, option, index);
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The width stays the inner delegate's. With that one gone the width is -1, an invalid
        // hint, but the height still holds.
        const QSize hint = inner_ ? inner_->sizeHint(option, index) : QSize();
        return QSize(hint.width(), Height);
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        return inner_ ? inner_->createEditor(parent, option, index) : nullptr;
    }
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override
    {
        // The delegate that made an editor also has to dispose of it; the base class, which
        // deletes the editor later, only steps in when the inner one is gone.
        if (inner_)
            inner_->destroyEditor(editor, index);
        else
            QAbstractItemDelegate::destroyEditor(editor, index);
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (inner_)
            inner_->setEditorData(editor, index);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (inner_)
            inner_->setModelData(editor, model, index);
    }
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override
    {
        if (inner_)
            inner_->updateEditorGeometry(editor, option, index);
    }
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        // False tells the view that the event was not handled, which is also the answer when there
        // is no inner delegate any more.
        return inner_ && inner_->editorEvent(event, model, option, index);
    }
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override
    {
        return inner_ && inner_->helpEvent(event, view, option, index);
    }
    QList<int> paintingRoles() const override { return inner_ ? inner_->paintingRoles() : QList<int>(); }

private:
    // Not owned: the view does not own its delegates, so whoever made the inner one may delete it
    // first. Each call therefore tests the pointer.
    QPointer<QAbstractItemDelegate> inner_;
};

QHeaderView *HeaderOf(QAbstractItemView *tree)
{
    // A null view fails both casts, and so does a view without a header, such as a list; callers
    // get null for either.
    if (auto *view = qobject_cast<QTreeView *>(tree))
        return view->header();
    if (auto *table = qobject_cast<QTableView *>(tree))
        return table->horizontalHeader();
    return nullptr;
}

int FontPixelHeight(const QFont &font)
{
    // pixelSize() is -1 for a font set in points; QFontInfo then gives the size of the font
    // actually used.
    return font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
}

// The node after `node` in tree order: its first child, else the next
// sibling of it or of the nearest ancestor that has one.
QModelIndex NextNode(const QAbstractItemModel *model, const QModelIndex &node, const QModelIndex &root)
{
    // Rows without columns have no valid index, so such children cannot be visited. The walk
    // follows the model, not the view, so nodes under a collapsed parent are included.
    if (model->rowCount(node) > 0 && model->columnCount(node) > 0)
        return model->index(0, 0, node);
    QModelIndex current = node;
    // Climbs until an ancestor has a further sibling. With A holding A1 and A2, followed by B, the
    // node after A2 is found by going up to A and taking B. Stopping at `root` keeps the walk
    // inside the part of the model that the view shows.
    while (current.isValid() && current != root) {
        const QModelIndex parent = current.parent();
        if (current.row() + 1 < model->rowCount(parent))
            return model->index(current.row() + 1, 0, parent);
        current = parent;
    }
    return {};
}

QModelIndex FirstNode(const QAbstractItemModel *model, const QModelIndex &root)
{
    return model->rowCount(root) > 0 && model->columnCount(root) > 0 ? model->index(0, 0, root) : QModelIndex();
}

QModelIndex LastNode(const QAbstractItemModel *model, const QModelIndex &root)
{
    // Follows the last child downwards, so the result is the deepest last node and not merely the
    // last top-level row; it stays invalid when there are no rows.
    QModelIndex last;
    QModelIndex parent = root;
    while (model->rowCount(parent) > 0 && model->columnCount(parent) > 0) {
        last = model->index(model->rowCount(parent) - 1, 0, parent);
        parent = last;
    }
    return last;
}

// The first cells of the rows that have a selected cell. A node is
// selected when any cell of its row is (Qt's row test gives false as soon
// as the selection spans several parents); the rows are taken from the
// selection's ranges once, as asking the selection about each cell of each
// node costs the nodes times the ranges.
QSet<QModelIndex> SelectedNodes(const QAbstractItemView *tree)
{
    QSet<QModelIndex> nodes;
    const QItemSelectionModel *selection = tree->selectionModel();
    const QAbstractItemModel *model = tree->model();
    if (!selection || !model)
        return nodes;
    for (const QItemSelectionRange &range : selection->selection()) {
        if (!range.isValid())
            continue;
        // Cells of the same row, even from several ranges, end up as the one index in column 0,
        // which is also the form in which CollectObjects asks.
        for (int row = range.top(); row <= range.bottom(); ++row)
            nodes.insert(model->index(row, 0, range.parent()));
    }
    return nodes;
}

bool ClassMatches(const TNodeObject &object, const QString &className)
{
    return className.isEmpty() || object.ClassName().compare(className, Qt::CaseInsensitive) == 0;
}

// One walk in tree order serves all the Get functions. The neighbours depend on position: with A,
// B, C, D and B and C selected, `nodeBefore` is A and `nodeAfter` is D. If `className` lets only B
// through, `nodeAfter` is C, the node after the last one taken.
int CollectObjects(const QAbstractItemView *tree, TItemsArray &items, const QString &className, bool selectedOnly,
                   QModelIndex *nodeBefore, QModelIndex *nodeAfter)
{
    // The outputs are reset before the first return, so no caller sees values from an earlier call
    // when the view or its model is missing.
    items.clear();
    if (nodeBefore)
        *nodeBefore = QModelIndex();
    if (nodeAfter)
        *nodeAfter = QModelIndex();
    const QAbstractItemModel *model = tree ? tree->model() : nullptr;
    if (!model)
        return 0;
    const QModelIndex root = tree->rootIndex();
    QModelIndex previous;
    QModelIndex firstSelected;
    QModelIndex lastTaken;
    const QSet<QModelIndex> selected = selectedOnly ? SelectedNodes(tree) : QSet<QModelIndex>();
    for (QModelIndex node = FirstNode(model, root); node.isValid(); node = NextNode(model, node, root)) {
        if (!selectedOnly || selected.contains(node.siblingAtColumn(0))) {
            // Position is noted before the object is looked at: a selected node without an object,
            // or of another class, still fixes where the selection begins.
            if (!firstSelected.isValid()) {
                firstSelected = node;
                if (nodeBefore)
                    *nodeBefore = previous;
            }
            const TNodeObject object = GetNodeObject(tree, node);
            if (object && ClassMatches(object, className)) {
                items.append(object);
                lastTaken = node;
            }
        }
        previous = node;
    }
    if (nodeAfter) {
        // When no selected node yielded an object, the first selected node stands in. With nothing
        // selected both neighbours stay invalid.
        const QModelIndex from = lastTaken.isValid() ? lastTaken : firstSelected;
        if (from.isValid())
            *nodeAfter = NextNode(model, from, root);
    }
    return int(items.size());
}

void RunForEachSelected(QAbstractItemView *tree, bool refocus, const TItemsCallback &callback)
{
    TItemsArray items;
    QModelIndex before;
    QModelIndex after;
    // Without a matching object the callback is not run, and focus and selection stay as they are.
    if (GetSelectedObjectsEx(tree, items, before, QString(), after) == 0)
        return;
    // The callback may delete the selected nodes: hold on to the neighbours.
    const QPersistentModelIndex keptBefore(before);
    const QPersistentModelIndex keptAfter(after);
    {
        // The inner block ends the hold on painting as soon as the callback returns, before the
        // focus moves; FocusTreeNode holds painting for itself.
        TViewUpdate update(tree);
        callback(items);
    }
    if (!refocus)
        return;
    // A persistent index turns invalid when its row is removed, so each test also asks whether
    // that neighbour survived the callback. If the first row was deleted there is no node before
    // it, and the one after gets the focus; if that went too, the last node left does.
    if (keptBefore.isValid())
        FocusTreeNode(tree, keptBefore, true);
    else if (keptAfter.isValid())
        FocusTreeNode(tree, keptAfter, true);
    else if (tree->model()) {
        const QModelIndex last = LastNode(tree->model(), tree->rootIndex());
        if (last.isValid())
            FocusTreeNode(tree, last, true);
    }
}

} // namespace

void FocusTreeNode(QAbstractItemView *tree, const QModelIndex &node, bool clearSelection)
{
    // An index of another model, for instance the source behind a sort proxy, means nothing to
    // this view and is ignored.
    if (!tree || !node.isValid() || node.model() != tree->model() || !tree->selectionModel())
        return;
    TViewUpdate update(tree);
    QItemSelectionModel *selection = tree->selectionModel();
    if (clearSelection)
        selection->clearSelection();
    // Moves the current cell without touching the selection; the next step then selects the whole
    // row. When `clearSelection` is false the row is added to what was selected before.
    selection->setCurrentIndex(node, QItemSelectionModel::NoUpdate);
    selection->select(node, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QScrollBar *horizontal = tree->horizontalScrollBar();
    // scrollTo may also scroll sideways to bring the node's column into view, so the horizontal
    // position is kept and put back.
    const int column = horizontal ? horizontal->value() : 0;
    tree->scrollTo(node, QAbstractItemView::PositionAtCenter);
    if (horizontal)
        horizontal->setValue(column);
}

void SetTreeNodeHeight(QAbstractItemView *tree, int height)
{
    if (!tree || height <= 0)
        return;
    height = qMax(height, MinNodeHeight);
    TViewUpdate update(tree);
    // A table takes its row heights from the vertical header, so it needs no delegate of ours.
    if (auto *table = qobject_cast<QTableView *>(tree)) {
        QHeaderView *rows = table->verticalHeader();
        // The header's minimum must not stand above the wanted height; qMin only ever lowers it.
        rows->setMinimumSectionSize(qMin(rows->minimumSectionSize(), height));
        rows->setSectionResizeMode(QHeaderView::Fixed);
        rows->setDefaultSectionSize(height);
        return;
    }
    // The class has no Q_OBJECT, so qobject_cast could not tell it apart. Finding the wrapper from
    // an earlier call matters: a second call then only changes its height and does not wrap the
    // wrapper.
    auto *delegate = dynamic_cast<TNodeHeightDelegate *>(tree->itemDelegate());
    if (!delegate) {
        // The view's present delegate has to be taken before it is replaced. The view becomes the
        // wrapper's parent and deletes it.
        delegate = new TNodeHeightDelegate(tree->itemDelegate(), tree);
        tree->setItemDelegate(delegate);
    }
    delegate->Height = height;
    // The rows are all of one height now, so the tree may measure one row for all of them, which
    // makes large trees cheaper to lay out.
    if (auto *view = qobject_cast<QTreeView *>(tree))
        view->setUniformRowHeights(true);
    // Needed because setting Height emits no sizeHintChanged.
    tree->doItemsLayout();
}

void SetTreeHeaderFont(QAbstractItemView *tree, const QFont &font)
{
    Guarded("SetTreeHeaderFont", [&] {
        if (QHeaderView *header = HeaderOf(tree)) {
            header->setFont(font);
            header->setFixedHeight(GetFontNodeHeight(font));
        }
    });
}

void SetTreeFont(QAbstractItemView *tree, const QFont &font)
{
    if (!tree)
        return;
    Guarded("SetTreeFont", [&] {
        // The font must be set first, since GetTreeNodeHeight reads it back from the view to work
        // out the row height.
        tree->setFont(font);
        SetTreeHeaderFont(tree, font);
        SetTreeNodeHeight(tree, GetTreeNodeHeight(tree));
    });
}

int GetTreeNodeHeight(const QAbstractItemView *tree)
{
    return tree ? GetFontNodeHeight(tree->font()) : MinNodeHeight;
}

int GetFontNodeHeight(const QFont &font)
{
    // Four pixels of room beyond the font's size: 40 pixels ask for 44, unless MinNodeHeight is
    // larger.
    return qMax(qAbs(FontPixelHeight(font)) + 4, MinNodeHeight);
}

TNodeObject GetNodeObject(const QAbstractItemView *tree, const QModelIndex &node)
{
    if (!tree || !node.isValid() || node.model() != tree->model())
        return {};
    try {
        // `node` may be any cell of the row; the object is kept in the first one, where
        // AddTreeNode puts it.
        const QVariant value = node.siblingAtColumn(0).data(NodeObjectRole);
        return value.canConvert<TNodeObject>() ? value.value<TNodeObject>() : TNodeObject();
    } catch (...) {
        // A model that throws while giving its data counts as a node without an object.
        return {};
    }
}

TNodeObject GetFocusedObject(const QAbstractItemView *tree)
{
    return tree ? GetNodeObject(tree, tree->currentIndex()) : TNodeObject();
}

bool TryGetNodeObject(const QAbstractItemView *tree, const QModelIndex &node, TNodeObject &object)
{
    // `object` is overwritten on failure too, with an empty one.
    object = GetNodeObject(tree, node);
    return !object.IsNull();
}

bool TryGetFocusedObject(const QAbstractItemView *tree, TNodeObject &object)
{
    object = GetFocusedObject(tree);
    return !object.IsNull();
}

// Appends a row as the last child of `parent` and stores the object in its first cell. An invalid
// index comes back when there is no model or the model refuses the row or the object.
QModelIndex AddTreeNode(QAbstractItemView *tree, const TNodeObject &object, const QModelIndex &parent)
{
    QAbstractItemModel *model = tree ? tree->model() : nullptr;
    if (!model)
        return {};
    try {
        const int row = model->rowCount(parent);
        if (!model->insertRow(row, parent))
            return {};
        // A parent that had no children may have no columns either, and without one the new row
        // would have no valid index.
        if (model->columnCount(parent) == 0)
            model->insertColumn(0, parent);
        const QModelIndex node = model->index(row, 0, parent);
        if (!node.isValid() || !model->setData(node, QVariant::fromValue(object), NodeObjectRole)) {
            // A row that cannot carry its object is taken back, so that no empty node stays
            // behind.
            model->removeRow(row, parent);
            return {};
        }
        return node;
    } catch (...) {
        return {};
    }
}

void SetTreeSort(QAbstractItemView *tree, int column, Qt::SortOrder direction)
{
    if (!tree || !tree->model())
        return;
    TViewUpdate update(tree);
    // The indicator by itself sorts only in views with sorting enabled, so the model is sorted
    // explicitly below.
    if (QHeaderView *header = HeaderOf(tree))
        header->setSortIndicator(column, direction);
    tree->model()->sort(column, direction);
}

int GetAllNodeObjects(const QAbstractItemView *tree, TItemsArray &items, const QString &className)
{
    return CollectObjects(tree, items, className, false, nullptr, nullptr);
}

int GetSelectedObjects(const QAbstractItemView *tree, TItemsArray &items, const QString &className)
{
    return CollectObjects(tree, items, className, true, nullptr, nullptr);
}

int GetSelectedObjectsEx(const QAbstractItemView *tree, TItemsArray &items, QModelIndex &nodeBefore,
                         const QString &className, QModelIndex &nodeAfter)
{
    // Mind the order of the arguments: the class name stands between the two neighbours.
    return CollectObjects(tree, items, className, true, &nodeBefore, &nodeAfter);
}

void ForEachItem(TItemsArray &items, const TItemCallback &callback)
{
    if (!callback)
        return;
    // The callback gets a reference to the entry in `items`. Assigning to it changes that list,
    // not what the tree's node holds.
    for (qsizetype i = 0; i < items.size(); ++i)
        callback(items[i]);
}

void ForEachItemWithArg(TItemsArray &items, const TItemCallbackWithArg &callback, void *arg)
{
    if (!callback)
        return;
    for (qsizetype i = 0; i < items.size(); ++i)
        callback(items[i], arg);
}

void ForEachNode(QAbstractItemView *tree, const TItemCallback &callback)
{
    TItemsArray items;
    // The objects are collected before the first call, so a callback that adds or removes nodes
    // does not disturb the walk.
    if (GetAllNodeObjects(tree, items) == 0)
        return;
    TViewUpdate update(tree);
    ForEachItem(items, callback);
}

void ForEachNodeWithArg(QAbstractItemView *tree, const TItemCallbackWithArg &callback, void *arg)
{
    // Tested here because the lambda below is never empty, so ForEachItem could not notice an
    // empty callback inside it.
    if (!callback)
        return;
    ForEachNode(tree, [&](TNodeObject &item) { callback(item, arg); });
}

void ForEachSelected(QAbstractItemView *tree, bool refocus, const TItemCallback &callback)
{
    if (!tree || !callback)
        return;
    // The selection is read once, before the first call; `refocus` takes effect only after the
    // callback has seen every item.
    RunForEachSelected(tree, refocus, [&](TItemsArray &items) { ForEachItem(items, callback); });
}

void ForEachSelectedWithArg(QAbstractItemView *tree, bool refocus, const TItemCallbackWithArg &callback, void *arg)
{
    if (!tree || !callback)
        return;
    ForEachSelected(tree, refocus, [&](TNodeObject &item) { callback(item, arg); });
}

void ForAllNodes(QAbstractItemView *tree, const TItemsCallback &callback)
{
    TItemsArray items;
    // The callback gets the whole list in one call and is not called for an empty one.
    if (!callback || GetAllNodeObjects(tree, items) == 0)
        return;
    TViewUpdate update(tree);
    callback(items);
}

void ForAllSelected(QAbstractItemView *tree, bool refocus, const TItemsCallback &callback)
{
    if (!tree || !callback)
        return;
    // Unlike ForEachSelected, this hands over all the selected objects at once, which suits work
    // that needs them together, such as one question for the whole batch.
    RunForEachSelected(tree, refocus, callback);
}
