// The phone tree's nodes and their operations.

#include "link/phone/NodeTree.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <iterator>
#include <cxxabi.h>
#include <cstdlib>

// Owns a tree of nodes and tells one optional observer about additions, removals, sorting,
// expansion and changed records. Pointers handed in are looked up by address in live_, the set of
// nodes now in the tree, before they are followed. Structural changes are reported at once, in a
// call before and a call after, while changed records are gathered in changed_ and sent as one
// batch. That batch goes out when the outermost update block ends, or from a queued call on the
// application's event loop when no block is open.
QString TNodeObject::ClassName() const
{
    if (!classType_)
        return {};
    int status = 0;
    // The demangler allocates its result with malloc, so it is released with free below; on
    // failure the pointer is null, which free accepts, and the raw type name is used.
    char *demangled = abi::__cxa_demangle(classType_->name(), nullptr, nullptr, &status);
    QString name = status == 0 && demangled ? QString::fromLatin1(demangled) : QString::fromLatin1(classType_->name());
    std::free(demangled);
    // Drops the namespace or outer class: "a::b::TItem" becomes "TItem".
    const qsizetype scope = name.lastIndexOf(QLatin1String("::"));
    if (scope >= 0)
        name = name.mid(scope + 2);
    return name;
}

INodeTreeObserver::~INodeTreeObserver() = default;

TNodeTree::TNodeTree() : root_(new TTreeNode)
{
    // The root is registered like other nodes, so it passes Contains and can be given as a parent.
    live_.insert(root_.get());
}

TNodeTree::~TNodeTree()
{
    *alive_ = false;
}

void TNodeTree::BeginUpdate()
{
    // Blocks nest: only the step from 0 to 1 reaches the observer, and only the matching last
    // EndUpdate closes it.
    if (updateCount_++ == 0 && observer_)
        observer_->UpdateBegun();
}

void TNodeTree::EndUpdate()
{
    // An EndUpdate without a BeginUpdate is ignored, which keeps the count from going negative.
    if (updateCount_ == 0)
        return;
    if (--updateCount_ > 0)
        return;
    // The gathered changes are delivered before UpdateEnded, so the observer still gets them
    // inside the block.
    FlushChanged();
    if (observer_)
        observer_->UpdateEnded();
}

TTreeNode *TNodeTree::AddChild(TTreeNode *parent)
{
    // A null parent means the root, whereas a parent that is not in the tree yields null and adds
    // nothing.
    if (!parent)
        parent = root_.get();
    if (!Contains(parent))
        return nullptr;
    const int row = parent->ChildCount();
    if (observer_)
        observer_->NodesAboutToBeAdded(parent, row, row);
    std::unique_ptr<TTreeNode> node(new TTreeNode);
    node->parent_ = parent;
    node->row_ = row;
    TTreeNode *added = node.get();
    parent->children_.push_back(std::move(node));
    live_.insert(added);
    if (observer_)
        observer_->NodesAdded(parent, row, row);
    return added;
}

// Asking for the writable record counts as changing it, even if the caller only reads; the const
// overload marks nothing.
TNodeData *TNodeTree::GetNodeData(TTreeNode *node)
{
    if (!Contains(node))
        return nullptr;
    MarkChanged(node);
    return &node->data_;
}

const TNodeData *TNodeTree::GetNodeData(const TTreeNode *node) const
{
    return Contains(node) ? &node->data_ : nullptr;
}

void TNodeTree::InvalidateNode(TTreeNode *node)
{
    if (Contains(node))
        MarkChanged(node);
}

void TNodeTree::MarkChanged(TTreeNode *node)
{
    // The set keeps a node from being listed twice, while the vector keeps the order of first
    // marking.
    if (!changedSet_.insert(node).second)
        return;
    changed_.push_back(node);
    // An open block flushes in EndUpdate, and one queued call serves all nodes marked before it
    // runs.
    if (updateCount_ > 0 || flushQueued_)
        return;
    // The caller changes the record after this returns: show it once the
    // caller is done, not now.
    if (QCoreApplication *app = QCoreApplication::instance()) {
        flushQueued_ = true;
        // The queued call may outlive the tree; the weak pointer lets it notice that before it
        // touches any member.
        std::weak_ptr<bool> alive = alive_;
        QMetaObject::invokeMethod(
            app,
            [this, alive] {
                if (alive.expired())
                    return;
                flushQueued_ = false;
                // If a block is open when the call arrives, the nodes stay listed and EndUpdate
                // sends them.
                if (updateCount_ == 0)
                    FlushChanged();
            },
            Qt::QueuedConnection);
    }
}

void TNodeTree::FlushChanged()
{
    if (changed_.empty())
        return;
    std::vector<TTreeNode *> nodes;
    nodes.reserve(changed_.size());
    for (TTreeNode *node : changed_)
        if (Contains(node))
            nodes.push_back(node);
    // Both lists are emptied before the observer is called, so a node it marks while handling the
    // batch goes into a new one instead of being lost.
    changed_.clear();
    changedSet_.clear();
    if (observer_ && !nodes.empty())
        observer_->NodesChanged(nodes);
}

// Takes the node and its whole subtree out of live_ and changedSet_ while the nodes still exist,
// since it walks their children.
void TNodeTree::Forget(TTreeNode *node)
{
    live_.erase(node);
    changedSet_.erase(node);
    for (const auto &child : node->children_)
        Forget(child.get());
}

// Removes rows first to last, both included, and needs a valid range: its callers check the node
// and skip empty ones. NodesRemoved comes after the nodes are freed, so the observer must let go
// of its pointers in NodesAboutToBeRemoved.
void TNodeTree::RemoveRows(TTreeNode *parent, int first, int last)
{
    if (observer_)
        observer_->NodesAboutToBeRemoved(parent, first, last);
    for (int row = first; row <= last; ++row)
        Forget(parent->children_[size_t(row)].get());
    // Freed after the tree forgot them, so no lookup meets a half-freed node.
    std::vector<std::unique_ptr<TTreeNode>> removed;
    removed.reserve(size_t(last - first + 1));
    std::move(parent->children_.begin() + first, parent->children_.begin() + last + 1, std::back_inserter(removed));
    parent->children_.erase(parent->children_.begin() + first, parent->children_.begin() + last + 1);
    // Later siblings close the gap: removing rows 2 to 4 of 7 turns rows 5 and 6 into 2 and 3.
    // Sibling steps and NodePath depend on row_ matching the position.
    for (size_t row = size_t(first); row < parent->children_.size(); ++row)
        parent->children_[row]->row_ = int(row);
    // Nodes remembered as changed may be among the freed ones.
    changed_.erase(std::remove_if(changed_.begin(), changed_.end(),
                                  [this](const TTreeNode *node) { return !live_.count(node); }),
                   changed_.end());
    removed.clear();
    if (observer_)
        observer_->NodesRemoved(parent, first, last);
}

void TNodeTree::DeleteChildren(TTreeNode *node)
{
    if (!Contains(node) || node->children_.empty())
        return;
    RemoveRows(node, 0, node->ChildCount() - 1);
}

void TNodeTree::DeleteNode(TTreeNode *node)
{
    // The root cannot be deleted; DeleteChildren empties it instead.
    if (!Contains(node) || node == root_.get())
        return;
    RemoveRows(node->parent_, node->row_, node->row_);
}

bool TNodeTree::GetExpanded(const TTreeNode *node) const
{
    return Contains(node) && node->expanded_;
}

void TNodeTree::SetExpanded(TTreeNode *node, bool expanded)
{
    if (!Contains(node) || node->expanded_ == expanded)
        return;
    node->expanded_ = expanded;
    // Sent at once, even inside an update block, and only when the state really changes.
    if (observer_)
        observer_->NodeExpandedChanged(node, expanded);
}

TTreeNode *TNodeTree::GetFirstChild(const TTreeNode *node) const
{
    return Contains(node) ? node->Child(0) : nullptr;
}

TTreeNode *TNodeTree::GetLastChild(const TTreeNode *node) const
{
    return Contains(node) ? node->Child(node->ChildCount() - 1) : nullptr;
}

TTreeNode *TNodeTree::GetNextSibling(const TTreeNode *node) const
{
    if (!Contains(node) || !node->parent_)
        return nullptr;
    return node->parent_->Child(node->row_ + 1);
}

TTreeNode *TNodeTree::GetPreviousSibling(const TTreeNode *node) const
{
    if (!Contains(node) || !node->parent_)
        return nullptr;
    return node->parent_->Child(node->row_ - 1);
}

TTreeNode *TNodeTree::GetParent(const TTreeNode *node) const
{
    return Contains(node) ? node->parent_ : nullptr;
}

int TNodeTree::GetNodeLevel(const TTreeNode *node) const
{
    if (!Contains(node))
        return -1;
    // The root is level 0 and its children level 1; -1 is kept for nodes not in the tree.
    int level = 0;
    for (const TTreeNode *up = node->parent_; up; up = up->parent_)
        ++level;
    return level;
}

int TNodeTree::GetChildCount(const TTreeNode *node) const
{
    return Contains(node) ? node->ChildCount() : 0;
}

TTreeNode *TNodeTree::GetAncestorAtLevel(TTreeNode *node, int level) const
{
    int nodeLevel = GetNodeLevel(node);
    // Also turns away unknown nodes, whose level is -1. From a level 3 node, level 1 takes two
    // steps up, and the node's own level gives the node itself.
    if (nodeLevel < level || level < 0)
        return nullptr;
    while (nodeLevel > level) {
        node = node->parent_;
        --nodeLevel;
    }
    return node;
}

bool TNodeTree::Contains(const TTreeNode *node) const
{
    return node && live_.count(node) > 0;
}

QList<int> TNodeTree::NodePath(const TTreeNode *node) const
{
    QList<int> path;
    if (!Contains(node))
        return path;
    // Rows are prepended on the way up, so the path reads from the top: the first child of the
    // root's third child gives {2, 0}, and the root an empty path.
    for (; node->parent_; node = node->parent_)
        path.prepend(node->row_);
    return path;
}

TTreeNode *TNodeTree::NodeAtPath(const QList<int> &path, TTreeNode *from) const
{
    // Reverses NodePath when starting at the root; with `from` the rows count from that node. A
    // row that does not exist ends the walk with null.
    TTreeNode *node = from ? from : root_.get();
    if (!Contains(node))
        return nullptr;
    for (int row : path) {
        node = node->Child(row);
        if (!node)
            return nullptr;
    }
    return node;
}

void TNodeTree::SortChildren(TTreeNode *parent, const TCompareNodes &compare)
{
    if (!Contains(parent) || parent->ChildCount() < 2 || !compare)
        return;
    if (observer_)
        observer_->ChildrenAboutToBeSorted(parent);
    std::stable_sort(parent->children_.begin(), parent->children_.end(),
                     [&compare](const std::unique_ptr<TTreeNode> &a, const std::unique_ptr<TTreeNode> &b) {
                         // A negative result puts a before b; nodes that compare equal keep their
                         // present order because the sort is stable.
                         return compare(a.get(), b.get()) < 0;
                     });
    // Rows are renumbered before ChildrenSorted, so the observer can already use them to find the
    // new positions.
    for (size_t row = 0; row < parent->children_.size(); ++row)
        parent->children_[row]->row_ = int(row);
    if (observer_)
        observer_->ChildrenSorted(parent);
}
