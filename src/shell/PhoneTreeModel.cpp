// The phone tree's item model and what its nodes show.

#include "shell/PhoneTreeModel.h"

#include "link/core/Guarded.h"
#include "link/phone/Phone.h"
#include "shell/PhoneTreeHost.h"
#include "shell/SectionRegistry.h"

#include <QCoreApplication>

#include <iterator>

namespace {

// The picture of the tree's image list that marks a changed node.
constexpr int imgChangedMark = 132;

// The colour of the counts the sections' nodes show after their captions.
const QColor SectionCountColor(Qt::blue);

// Both fallback greys here repeat the defaults of IPhoneTreeHost, so a model without a host draws
// the same colours as one whose host overrides nothing.
QColor NotConnectedColor(const IPhoneTreeHost *host)
{
    return host ? host->NotConnectedPhoneColor() : QColor(128, 128, 128);
}

QColor ModelColor(const IPhoneTreeHost *host)
{
    return host ? host->PhoneModelColor() : QColor(0x60, 0x60, 0x90);
}

} // namespace

// From here on the tree reports its changes to this object, which turns them into the signals Qt
// views expect. The root exists already, so it only gets its kind and caption.
TPhoneTreeModel::TPhoneTreeModel(IPhoneTreeHost *host, QObject *parent) : QAbstractItemModel(parent), host_(host)
{
    tree_.SetObserver(this);
    if (TNodeData *root = tree_.GetNodeData(tree_.RootNode()))
        root->Kind = nkRoot;
    RetranslateRoot();
}

TPhoneTreeModel::~TPhoneTreeModel()
{
    // Members are destroyed after this body, so the tree must let go of its observer first;
    // otherwise its teardown could call into a model that is already half gone.
    tree_.SetObserver(nullptr);
}

// Writes the caption but emits no signal itself; call RefreshAll afterwards to have attached views
// read it again.
void TPhoneTreeModel::RetranslateRoot()
{
    if (TNodeData *root = tree_.GetNodeData(tree_.RootNode()))
        // The root is the main window's: its caption is translated with the window's texts.
        root->Caption = QCoreApplication::translate("TMainForm", "My smartphones");
}

void TPhoneTreeModel::RefreshAll()
{
    // Walks the tree with its own stack instead of recursion, root included, and collects
    // everything before the first signal goes out, so listeners never run in the middle of the
    // walk.
    std::vector<TTreeNode *> nodes;
    std::vector<TTreeNode *> pending{tree_.RootNode()};
    while (!pending.empty()) {
        TTreeNode *node = pending.back();
        pending.pop_back();
        nodes.push_back(node);
        for (int row = 0; row < node->ChildCount(); ++row)
            pending.push_back(node->Child(row));
    }
    NodesChanged(nodes);
}

QModelIndex TPhoneTreeModel::IndexOf(const TTreeNode *node) const
{
    if (!tree_.Contains(node))
        return {};
    // The node's address is the identity of an index and the row is only its current position.
    // NodeOf reads this pointer back, and ChildrenSorted relies on it to find new rows.
    return createIndex(node->Row(), 0, const_cast<TTreeNode *>(node));
}

TTreeNode *TPhoneTreeModel::NodeOf(const QModelIndex &index) const
{
    // Only the owning model is checked, not whether the node still exists. A plain index must
    // therefore not be kept across a removal; hold a QPersistentModelIndex for that.
    if (!index.isValid() || index.model() != this)
        return nullptr;
    return static_cast<TTreeNode *>(index.internalPointer());
}

IPhone *TPhoneTreeModel::FindPhone(const TTreeNode *node) const
{
    return host_ ? FindPhoneOfNode(tree_, host_->Phones(), node) : nullptr;
}

std::optional<TNodeView> TPhoneTreeModel::SectionViewOf(const TTreeNode *node, const IPhone &phone) const
{
    // A node belongs to the section whose section node it lies under, and
    // only that section is asked: the gallery's thousands of nodes ask one.
    const TTreeNode *section = tree_.GetAncestorAtLevel(const_cast<TTreeNode *>(node), 2);
    if (!section)
        return std::nullopt;
    // The shared pointer keeps the registration alive while its callback runs, even if the
    // registry drops it meanwhile.
    const std::shared_ptr<const TSectionRegistration> owner = RegisteredSection(section->Data().Kind);
    TNodeView view;
    // An unregistered kind, a section without a callback and a callback answering false all give
    // nullopt, and whatever was written into the view is then dropped.
    if (!owner || !owner->NodeView || !owner->NodeView(phone, node, view))
        return std::nullopt;
    return view;
}

// The phone's alias comes first, then the caption its section supplies, then the one stored in the
// node. Views call this while painting and exceptions must not pass through Qt, so a failure gives
// an empty text, not the stored caption.
QString TPhoneTreeModel::GetText(const TTreeNode *node) const
{
    if (!tree_.Contains(node))
        return {};
    try {
        if (IPhone *phone = FindPhone(node)) {
            if (node == phone->Nodes().PhoneNode)
                return phone->GetAlias();
            if (const std::optional<TNodeView> view = SectionViewOf(node, *phone); view && view->Caption)
                return *view->Caption;
        }
        return node->Data().Caption;
    } catch (...) {
        return {};
    }
}

QString TPhoneTreeModel::GetStaticText(const TTreeNode *node) const
{
    if (!tree_.Contains(node))
        return {};
    try {
        IPhone *phone = FindPhone(node);
        if (!phone)
            return {};
        // A phone whose model reads 7650 shows "[7650]" after its alias.
        if (node == phone->Nodes().PhoneNode)
            return QLatin1Char('[') + phone->GetPhoneModel() + QLatin1Char(']');
        if (const std::optional<TNodeView> view = SectionViewOf(node, *phone); view && view->Count)
            return *view->Count;
    } catch (...) {
        TraceCaughtException("PhoneTreeModel.GetStaticText");
    }
    return {};
}

bool TPhoneTreeModel::IsBold(const TTreeNode *node) const
{
    if (!tree_.Contains(node))
        return false;
    try {
        IPhone *phone = FindPhone(node);
        if (!phone)
            return false;
        if (node == phone->Nodes().PhoneNode)
            return true;
        const std::optional<TNodeView> view = SectionViewOf(node, *phone);
        // A section that says nothing leaves the node in normal weight.
        return view && view->Bold;
    } catch (...) {
        TraceCaughtException("PhoneTreeModel.IsBold");
    }
    return false;
}

// An invalid QColor means "no colour of its own". Only the node of a phone that is not connected
// gets a valid one.
QColor TPhoneTreeModel::GetTextColor(const TTreeNode *node) const
{
    if (!tree_.Contains(node))
        return {};
    try {
        IPhone *phone = FindPhone(node);
        if (phone && node == phone->Nodes().PhoneNode && !phone->IsConnected())
            return NotConnectedColor(host_);
    } catch (...) {
        TraceCaughtException("PhoneTreeModel.GetTextColor");
    }
    return {};
}

QColor TPhoneTreeModel::GetStaticTextColor(const TTreeNode *node) const
{
    if (!tree_.Contains(node))
        return {};
    try {
        IPhone *phone = FindPhone(node);
        if (!phone)
            return {};
        if (node == phone->Nodes().PhoneNode)
            return phone->IsConnected() ? ModelColor(host_) : NotConnectedColor(host_);
        // Uses the same condition as GetStaticText, so a colour is given just where a section's
        // count is drawn.
        if (const std::optional<TNodeView> view = SectionViewOf(node, *phone); view && view->Count)
            return SectionCountColor;
    } catch (...) {
        TraceCaughtException("PhoneTreeModel.GetStaticTextColor");
    }
    return {};
}

int TPhoneTreeModel::GetStateImageIndex(const TTreeNode *node) const
{
    // A node without an attached object has no state picture, so neither the phone nor the section
    // is asked.
    if (!tree_.Contains(node) || !node->Data().Data)
        return -1;
    try {
        IPhone *phone = FindPhone(node);
        if (!phone)
            return -1;
        int state = -1;
        bool changed = false;
        if (node == phone->Nodes().PhoneNode) {
            changed = phone->IsModified();
        } else if (const std::optional<TNodeView> view = SectionViewOf(node, *phone)) {
            state = view->StateImage;
            changed = view->Changed;
        }
        // The mark replaces the section's picture: with StateImage 5 and Changed set, the result
        // is 132 when the option is on and 5 when it is off. Without a host there is no mark.
        if (changed && host_ && host_->MarkChanged())
            state = imgChangedMark;
        return state;
    } catch (...) {
        return -1;
    }
}

QModelIndex TPhoneTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0)
        return {};
    // The tree's root is a visible item, the single top-level row: row 0 under the invalid parent
    // is the root, row 1 gives an invalid index. rowCount and parent must keep to the same layout.
    if (!parent.isValid())
        return row == 0 ? createIndex(0, 0, tree_.RootNode()) : QModelIndex();
    const TTreeNode *node = NodeOf(parent);
    TTreeNode *child = node ? node->Child(row) : nullptr;
    return child ? createIndex(row, 0, child) : QModelIndex();
}

QModelIndex TPhoneTreeModel::parent(const QModelIndex &child) const
{
    const TTreeNode *node = NodeOf(child);
    return node && node->Parent() ? IndexOf(node->Parent()) : QModelIndex();
}

int TPhoneTreeModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return 1;
    // By Qt's convention only column 0 has children.
    if (parent.column() != 0)
        return 0;
    const TTreeNode *node = NodeOf(parent);
    return node ? node->ChildCount() : 0;
}

int TPhoneTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant TPhoneTreeModel::data(const QModelIndex &index, int role) const
{
    const TTreeNode *node = NodeOf(index);
    if (!node)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return GetText(node);
    case StaticTextRole:
        return GetStaticText(node);
    case StaticTextColorRole: {
        const QColor color = GetStaticTextColor(node);
        // An empty QVariant tells the reader to use its default colour; a wrapped invalid QColor
        // would still look like a value.
        return color.isValid() ? QVariant(color) : QVariant();
    }
    case TextColorRole: {
        const QColor color = GetTextColor(node);
        return color.isValid() ? QVariant(color) : QVariant();
    }
    case ImageIndexRole:
        return node->Data().GetImageIndex();
    case StateImageIndexRole:
        return GetStateImageIndex(node);
    case KindRole:
        return node->Data().Kind;
    case BoldRole:
        return IsBold(node);
    case NodeObjectRole:
        return QVariant::fromValue(node->Data().Data);
    default:
        return {};
    }
}

Qt::ItemFlags TPhoneTreeModel::flags(const QModelIndex &index) const
{
    if (!NodeOf(index))
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled;
}

void TPhoneTreeModel::NodesAboutToBeAdded(TTreeNode *parent, int first, int last)
{
    // Must run before the tree links the nodes, with NodesAdded following. Both ends count: first
    // 3 and last 5 announce three rows.
    beginInsertRows(IndexOf(parent), first, last);
}

void TPhoneTreeModel::NodesAdded(TTreeNode *parent, int, int)
{
    endInsertRows();
    // Row signals go out even inside a bracketed update, since views must track each change. Only
    // StructureChanged is held back, and UpdateEnded sends it once for the whole bracket.
    if (!tree_.Updating())
        Q_EMIT StructureChanged(parent);
}

void TPhoneTreeModel::NodesAboutToBeRemoved(TTreeNode *parent, int first, int last)
{
    beginRemoveRows(IndexOf(parent), first, last);
}

void TPhoneTreeModel::NodesRemoved(TTreeNode *parent, int, int)
{
    // Closes the removal before StructureChanged, so its listeners find row counts and indexes
    // consistent again.
    endRemoveRows();
    if (!tree_.Updating())
        Q_EMIT StructureChanged(parent);
}

void TPhoneTreeModel::ChildrenAboutToBeSorted(TTreeNode *parent)
{
    // Has to precede the sort: views save their selection and current item as persistent indexes
    // on this signal.
    Q_EMIT layoutAboutToBeChanged({QPersistentModelIndex(IndexOf(parent))}, QAbstractItemModel::VerticalSortHint);
}

void TPhoneTreeModel::ChildrenSorted(TTreeNode *parent)
{
    // Every index names its node, so each persistent index follows its node
    // to the node's new row.
    const QModelIndexList persistent = persistentIndexList();
    // The list is a copy, so changing indexes inside the loop is fine. If a child moves from row 4
    // to row 1, its index is rewritten to row 1; deeper nodes keep theirs, because a row counts
    // only within its own parent.
    for (const QModelIndex &old : persistent) {
        auto *node = static_cast<TTreeNode *>(old.internalPointer());
        if (node && node->Parent() == parent)
            changePersistentIndex(old, createIndex(node->Row(), old.column(), node));
    }
    Q_EMIT layoutChanged({QPersistentModelIndex(IndexOf(parent))}, QAbstractItemModel::VerticalSortHint);
}

void TPhoneTreeModel::NodeExpandedChanged(TTreeNode *node, bool expanded)
{
    const QModelIndex index = IndexOf(node);
    Q_EMIT ExpandedStateChanged(index, expanded);
    // Folders show whether they are open.
    Q_EMIT dataChanged(index, index, {StateImageIndexRole});
}

void TPhoneTreeModel::NodesChanged(const std::vector<TTreeNode *> &nodes)
{
    // One signal per node, because a dataChanged range must lie under one parent and these nodes
    // may not. Nodes that are not in the tree give an invalid index and are skipped.
    for (TTreeNode *node : nodes) {
        const QModelIndex index = IndexOf(node);
        if (index.isValid())
            Q_EMIT dataChanged(index, index);
    }
}

void TPhoneTreeModel::UpdateBegun()
{
    Q_EMIT TreeUpdateBegun();
}

void TPhoneTreeModel::UpdateEnded()
{
    // Listeners hear that the bracket is closed before they are told to look at the structure
    // again.
    Q_EMIT TreeUpdateEnded();
    Q_EMIT StructureChanged(nullptr);
}
