// The phone tree's item model and what its nodes show.

#include "shell/PhoneTreeModel.h"

#include "contacts/CallerGroupNodes.h"
#include "link/core/Guarded.h"
#include "link/core/ModelTables.h"
#include "link/phone/FileTree.h"
#include "link/phone/Phone.h"
#include "services/calendar/CalendarNodes.h"
#include "services/messages/MessageFolderNodes.h"
#include "services/profiles/ProfileNodes.h"
#include "shell/PhoneTreeHost.h"

#include <QCoreApplication>

#include <iterator>

namespace {

// Pictures of the tree's image list that the states use.
enum : int {
    imgChangedMark = 132,
    imgDeletedEmpty = 20,
    imgDeletedFull = 325,
    imgFolderOpen = 316,
    imgFolderClosed = 307,
    imgFolderWithMessages = 306,
    imgUserFolders = 305,
    imgService = 314,
    imgServiceUIQ = 326,
    imgDrive = 346,
};

const QColor StaticMessageCountColor(Qt::blue);

QColor NotConnectedColor(const IPhoneTreeHost *host)
{
    return host ? host->NotConnectedPhoneColor() : QColor(128, 128, 128);
}

QColor ModelColor(const IPhoneTreeHost *host)
{
    return host ? host->PhoneModelColor() : QColor(0x60, 0x60, 0x90);
}

} // namespace

TPhoneTreeModel::TPhoneTreeModel(IPhoneTreeHost *host, QObject *parent) : QAbstractItemModel(parent), host_(host)
{
    tree_.SetObserver(this);
    if (TNodeData *root = tree_.GetNodeData(tree_.RootNode()))
        root->Kind = nkRoot;
    RetranslateRoot();
}

TPhoneTreeModel::~TPhoneTreeModel()
{
    tree_.SetObserver(nullptr);
}

void TPhoneTreeModel::RetranslateRoot()
{
    if (TNodeData *root = tree_.GetNodeData(tree_.RootNode()))
        // The root is the main window's: its caption is translated with the window's texts.
        root->Caption = QCoreApplication::translate("TMainForm", "My smartphones");
}

void TPhoneTreeModel::RefreshAll()
{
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
    return createIndex(node->Row(), 0, const_cast<TTreeNode *>(node));
}

TTreeNode *TPhoneTreeModel::NodeOf(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != this)
        return nullptr;
    return static_cast<TTreeNode *>(index.internalPointer());
}

IPhone *TPhoneTreeModel::FindPhone(const TTreeNode *node) const
{
    return host_ ? FindPhoneOfNode(tree_, host_->Phones(), node) : nullptr;
}

bool TPhoneTreeModel::MessageFolderOf(const TTreeNode *node, IPhone *phone, TMessageFolderFacts &facts) const
{
    const TTreeNode *messaging = phone->Nodes().MessagingNode;
    if (!messaging || node == messaging || node == phone->Nodes().MessagesDeletedNode
        || tree_.GetAncestorAtLevel(const_cast<TTreeNode *>(node), 2) != messaging || !node->Data().Data)
        return false;
    std::optional<TMessageFolderFacts> found = GetMessageFolder(*phone, node->Data().Data);
    if (!found)
        return false;
    facts = *found;
    return true;
}

QString TPhoneTreeModel::GetText(const TTreeNode *node) const
{
    if (!tree_.Contains(node))
        return {};
    try {
        if (IPhone *phone = FindPhone(node)) {
            const TPhoneNodes &nodes = phone->Nodes();
            if (node == nodes.PhoneNode)
                return phone->GetAlias();
            // The gallery's fixed nodes follow the language at every paint.
            if (node == nodes.GalleryNode)
                return tr("Gallery");
            if (node == nodes.ImagesNode)
                return tr("Images");
            if (node == nodes.SoundsNode)
                return tr("Melodies and Sounds");
            if (node == nodes.VideosNode)
                return tr("Videos");
            if (node == nodes.MessagesDeletedNode)
                return tr("Deleted Items");
            TMessageFolderFacts folder;
            if (MessageFolderOf(node, phone, folder))
                return folder.Name;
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
        const TPhoneNodes &nodes = phone->Nodes();
        if (node == nodes.PhoneNode)
            return QLatin1Char('[') + phone->GetPhoneModel() + QLatin1Char(']');
        if (node == nodes.MessagesDeletedNode) {
            const IMessageFolderNodes *messages = phone->Service<IMessageFolderNodes>();
            return messages ? messages->GetDeletedItemsCountText() : QString();
        }
        TMessageFolderFacts folder;
        if (MessageFolderOf(node, phone, folder))
            return folder.CountText;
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
        const TPhoneNodes &nodes = phone->Nodes();
        if (node == nodes.PhoneNode)
            return true;
        if (node == nodes.MessagesDeletedNode) {
            const IMessageFolderNodes *messages = phone->Service<IMessageFolderNodes>();
            return messages && messages->CountUnreadDeletedMessages() > 0;
        }
        TMessageFolderFacts folder;
        if (MessageFolderOf(node, phone, folder))
            return folder.UnreadCount > 0;
    } catch (...) {
        TraceCaughtException("PhoneTreeModel.IsBold");
    }
    return false;
}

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
        const TPhoneNodes &nodes = phone->Nodes();
        if (node == nodes.PhoneNode)
            return phone->IsConnected() ? ModelColor(host_) : NotConnectedColor(host_);
        TMessageFolderFacts folder;
        if (node == nodes.MessagesDeletedNode || MessageFolderOf(node, phone, folder))
            return StaticMessageCountColor;
    } catch (...) {
        TraceCaughtException("PhoneTreeModel.GetStaticTextColor");
    }
    return {};
}

bool TPhoneTreeModel::IsChangedNode(const TTreeNode *node, IPhone *phone) const
{
    const TPhoneNodes &nodes = phone->Nodes();
    const TNodeObject &data = node->Data().Data;
    if (node == nodes.PhoneNode)
        return phone->IsModified();
    // The services are looked up only for their own nodes: the gallery's
    // thousands of nodes pass by without one.
    if (nodes.PhonebookNode && (node == nodes.PhonebookNode || node->Parent() == nodes.PhonebookNode)
        && node != nodes.ContactsDeletedNode) {
        const ICallerGroupNodes *groups = phone->Service<ICallerGroupNodes>();
        if (node == nodes.PhonebookNode)
            return groups ? groups->ContactsModified() || groups->CallerGroupsModified()
                          : phone->ServiceModified(TPhoneServiceRole::Contacts);
        if (!groups)
            return false;
        if (node == nodes.AssortedNode)
            return groups->IsGroupInUse(ICallerGroupNodes::NoGroup);
        std::optional<TCallerGroupFacts> group = groups->GetCallerGroup(data);
        return group && (group->Changed || groups->IsGroupInUse(group->Number));
    }
    if (node == nodes.CalendarNode) {
        const ICalendarNodes *calendar = phone->Service<ICalendarNodes>();
        return calendar && calendar->CalendarModified();
    }
    const std::pair<TTreeNode *, int> kindNodes[] = {
        {nodes.MeetingNode, 0},     {nodes.MemoNode, 1},     {nodes.AnniversaryNode, 2}, {nodes.AppointmentNode, 3},
        {nodes.ReminderNode, 4},    {nodes.AllDayEventNode, 5}, {nodes.TaskNode, 6},      {nodes.ToDoNode, 6},
        {nodes.ToDoHighNode, 7},    {nodes.ToDoNormalNode, 8}, {nodes.ToDoLowNode, 9},
    };
    for (const auto &[kindNode, kind] : kindNodes) {
        if (kindNode && node == kindNode) {
            const ICalendarNodes *calendar = phone->Service<ICalendarNodes>();
            return calendar && calendar->HasChangedEntries(data, kind);
        }
    }
    if (nodes.ProfilesNode && data == nodes.ProfilesNode->Data().Data) {
        const IProfileNodes *profiles = phone->Service<IProfileNodes>();
        return profiles && profiles->ProfilesChanged();
    }
    return false;
}

int TPhoneTreeModel::GetStateImageIndex(const TTreeNode *node) const
{
    if (!tree_.Contains(node) || !node->Data().Data)
        return -1;
    try {
        IPhone *phone = FindPhone(node);
        if (!phone)
            return -1;
        const TPhoneNodes &nodes = phone->Nodes();
        // Deleted contacts and calendar entries never carry a mark.
        if (node == nodes.ContactsDeletedNode || node == nodes.CalendarDeletedNode)
            return -1;
        int state = -1;
        TMessageFolderFacts folder;
        if (MessageFolderOf(node, phone, folder)) {
            switch (folder.EntryId) {
            case 4098: state = 23; break;
            case 4099: state = 24; break;
            case 4100: state = 29; break;
            case 4101: state = 25; break;
            case 4104: state = node->Expanded() ? imgFolderOpen : imgUserFolders; break;
            default:
                if (folder.EntryKind == 2)
                    state = IsUIQModel(phone->GetModelNumber()) ? imgServiceUIQ : imgService;
                else if (folder.EntryKind == 3)
                    state = folder.MessageCount <= 0 ? imgFolderClosed : imgFolderWithMessages;
                break;
            }
        } else if (node == nodes.MessagesDeletedNode) {
            const IMessageFolderNodes *messages = phone->Service<IMessageFolderNodes>();
            state = !messages || messages->CountDeletedMessages() <= 0 ? imgDeletedEmpty : imgDeletedFull;
        } else if (const TFileTreeItem *item = node->Data().Data.As<TFileTreeItem>();
                   item && nodes.GalleryNode
                   && tree_.GetAncestorAtLevel(const_cast<TTreeNode *>(node), 2) == nodes.GalleryNode) {
            if (item->GetKind() == tikDrive)
                state = imgDrive;
            else if (item->GetKind() == tikFolder)
                state = node->Expanded() ? imgFolderOpen : imgFolderClosed;
        }
        if (host_ && host_->MarkChanged() && IsChangedNode(node, phone))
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
    beginInsertRows(IndexOf(parent), first, last);
}

void TPhoneTreeModel::NodesAdded(TTreeNode *parent, int, int)
{
    endInsertRows();
    if (!tree_.Updating())
        Q_EMIT StructureChanged(parent);
}

void TPhoneTreeModel::NodesAboutToBeRemoved(TTreeNode *parent, int first, int last)
{
    beginRemoveRows(IndexOf(parent), first, last);
}

void TPhoneTreeModel::NodesRemoved(TTreeNode *parent, int, int)
{
    endRemoveRows();
    if (!tree_.Updating())
        Q_EMIT StructureChanged(parent);
}

void TPhoneTreeModel::ChildrenAboutToBeSorted(TTreeNode *parent)
{
    Q_EMIT layoutAboutToBeChanged({QPersistentModelIndex(IndexOf(parent))}, QAbstractItemModel::VerticalSortHint);
}

void TPhoneTreeModel::ChildrenSorted(TTreeNode *parent)
{
    // Every index names its node, so each persistent index follows its node
    // to the node's new row.
    const QModelIndexList persistent = persistentIndexList();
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
    Q_EMIT TreeUpdateEnded();
    Q_EMIT StructureChanged(nullptr);
}
