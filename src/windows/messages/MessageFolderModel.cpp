/*
 * Turns the message service's tree into rows for a Qt item view. FillFolders rebuilds the rows
 * inside a model reset: it takes the totals in one pass, then AddFolderNode walks down from the
 * root's children. Valid indexes carry a pointer to their row, and the view's later calls work
 * from that pointer. Ids and totals stay as they were at the fill, while names and pictures come
 * from the entry looked up at each call, so the service has to outlive the rows or be replaced by
 * another FillFolders.
 */
#include "windows/messages/MessageFolderModel.h"

#include "link/core/DisplayTexts.h"
#include "windows/messages/MessagesImages.h"
#include "windows/messages/MessagesStatusTexts.h"

#include <QFont>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

bool IsFolderOrService(const TMessageData &entry)
{
    const int kind = entry.Message.GetEntryKind();
    return kind == mekService || kind == mekFolder;
}

// The totals of every folder in one pass over the tree, as GetFolderTotals
// gives them for one: messages directly inside that are not marked deleted.
QHash<qint32, TFolderTotals> AllFolderTotals(const T7650Messages &messages)
{
    QHash<qint32, TFolderTotals> totals;
    for (int i = 0; i < messages.GetCount(); ++i) {
        const TMessageData *entry = messages.GetEntry(i);
        if (!entry || entry->Message.GetEntryKind() != mekMessage || entry->FolderKind == mfkDeleted)
            continue;
        // The subscript creates a folder's record at its first message, so a folder without
        // messages has no key. Two messages of 100 and 250 bytes, the second unread, give Messages
        // 2, Size 350, Unread 1 and UnreadSize 250.
        TFolderTotals &folder = totals[entry->ParentId];
        ++folder.Messages;
        folder.Size += entry->Message.Size;
        if (entry->Message.UnreadFlag) {
            ++folder.Unread;
            folder.UnreadSize += entry->Message.Size;
        }
    }
    return totals;
}

} // namespace

TMessageFolderModel::TMessageFolderModel(QObject *parent) : QAbstractItemModel(parent) {}

TMessageFolderModel::~TMessageFolderModel() = default;

void TMessageFolderModel::SetRowFont(const QFont &font)
{
    font_ = font;
    // Without top rows index(0, 0) would be invalid, and there would be nothing to repaint.
    if (!root_.Children.empty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1), {Qt::FontRole});
}

void TMessageFolderModel::FillFolders(const T7650Messages *messages, bool withCounts, bool sonyEricsson)
{
    // The reset opens before the rows are destroyed, because views may hold indexes that point at
    // them. messages_ is set before the walk, since AddFolderNode finds the children through it.
    beginResetModel();
    root_.Children.clear();
    messages_ = messages;
    sonyEricsson_ = sonyEricsson;
    const TMessageData *root = messages ? messages->FindEntry(msgRootId) : nullptr;
    if (root) {
        // Without counts the hash stays empty and every row gets a default record from
        // totals.value().
        const QHash<qint32, TFolderTotals> totals = withCounts ? AllFolderTotals(*messages) : QHash<qint32, TFolderTotals>();
        // One set serves the whole fill, so a folder met below one service is not shown again
        // below another.
        QSet<qint32> shown;
        for (qint32 id : root->Children.Values()) {
            const TMessageData *child = messages->FindEntry(id);
            if (child && IsFolderOrService(*child))
                AddFolderNode(*child, &root_, totals, shown);
        }
    }
    endResetModel();
}

void TMessageFolderModel::AddFolderNode(const TMessageData &entry, TFolderRow *parent,
                                        const QHash<qint32, TFolderTotals> &totals, QSet<qint32> &shown)
{
    // A folder listed twice (below itself, or by two folders of a tree read
    // at different times) keeps its first row only: a second one would show
    // it again and the status line would count its messages twice.
    const qint32 id = entry.Message.Id;
    if (shown.contains(id))
        return;
    // The id goes in before the descent: a folder that names itself, or one above it, among its
    // children is then turned away and the recursion ends.
    shown.insert(id);
    TFolderRow *row = parent;
    // For the local service, row stays the caller's parent, so its folders are appended there. Its
    // own totals are kept in no row.
    if (id != msgLocalServiceId) {
        auto added = std::make_unique<TFolderRow>();
        added->EntryId = id;
        // A null Parent marks a top row. root_ itself has no index, and parent() answers such a
        // row with an invalid one.
        added->Parent = parent == &root_ ? nullptr : parent;
        // The size before the append is the new row's position: 0 for the first child, 1 for the
        // second. Rows are only appended, and cleared all together, so the number stays right for
        // parent() and IndexOfEntry.
        added->Row = int(parent->Children.size());
        added->Totals = totals.value(id);
        // The pointer is taken before the move empties added. It stays good as Children grows,
        // since the vector moves the owning pointers and not the rows.
        row = added.get();
        parent->Children.push_back(std::move(added));
    }
    QList<const TMessageData *> children;
    for (qint32 childId : entry.Children.Values()) {
        const TMessageData *child = messages_->FindEntry(childId);
        // A child with a blank name is left out together with everything below it. The root's
        // direct children do not pass through this test.
        if (child && !child->Message.Details.trimmed().isEmpty())
            children.append(child);
    }
    // The user's own folders read best in name order; the phone's order
    // stands for the rest.
    if (id == msgMyFoldersId) {
        std::stable_sort(children.begin(), children.end(), [](const TMessageData *a, const TMessageData *b) {
            return WideCompareText(a->Message.Details, b->Message.Details) < 0;
        });
    }
    for (const TMessageData *child : std::as_const(children)) {
        if (IsFolderOrService(*child))
            AddFolderNode(*child, row, totals, shown);
    }
}

TMessageFolderModel::TFolderRow *TMessageFolderModel::RowOf(const QModelIndex &index) const
{
    // Only indexes made by this model may come here, as the pointer is cast unchecked.
    return index.isValid() ? static_cast<TFolderRow *>(index.internalPointer()) : nullptr;
}

TMessageData *TMessageFolderModel::EntryOf(const QModelIndex &index) const
{
    const TFolderRow *row = RowOf(index);
    return row && messages_ ? messages_->FindEntry(row->EntryId) : nullptr;
}

// Searches level by level from the top rows. The index found lies in the name column, so rowCount
// gives 0 for it; take its sibling in column 0 to reach the children.
QModelIndex TMessageFolderModel::IndexOfEntry(qint32 id) const
{
    QList<const TFolderRow *> pending;
    for (const auto &child : root_.Children)
        pending.append(child.get());
    while (!pending.isEmpty()) {
        const TFolderRow *row = pending.takeFirst();
        if (row->EntryId == id)
            return createIndex(row->Row, ColumnName, const_cast<TFolderRow *>(row));
        for (const auto &child : row->Children)
            pending.append(child.get());
    }
    return {};
}

QString TMessageFolderModel::Cell(qint32 id, int column) const
{
    // An unknown id passes through as an invalid index, for which data() gives an empty variant
    // and so an empty text.
    return IndexOfEntry(id).siblingAtColumn(column).data().toString();
}

// Walks the rows and not the service, so messages whose folder has no row are left out. As a
// folder has one row at most, nothing is added twice.
TFolderTotals TMessageFolderModel::SumOfTotals() const
{
    TFolderTotals sum;
    QList<const TFolderRow *> pending;
    for (const auto &child : root_.Children)
        pending.append(child.get());
    while (!pending.isEmpty()) {
        const TFolderRow *row = pending.takeFirst();
        sum.Messages += row->Totals.Messages;
        sum.Unread += row->Totals.Unread;
        sum.Size += row->Totals.Size;
        sum.UnreadSize += row->Totals.UnreadSize;
        for (const auto &child : row->Children)
            pending.append(child.get());
    }
    return sum;
}

QModelIndex TMessageFolderModel::index(int row, int column, const QModelIndex &parent) const
{
    const TFolderRow *owner = parent.isValid() ? RowOf(parent) : &root_;
    if (!owner || row < 0 || row >= int(owner->Children.size()) || column < 0 || column >= ColumnCount)
        return {};
    return createIndex(row, column, owner->Children[size_t(row)].get());
}

QModelIndex TMessageFolderModel::parent(const QModelIndex &child) const
{
    const TFolderRow *row = RowOf(child);
    if (!row || !row->Parent)
        return {};
    // Children hang below column 0, the one column for which rowCount reports any. Both places
    // have to agree.
    return createIndex(row->Parent->Row, 0, row->Parent);
}

int TMessageFolderModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return 0;
    const TFolderRow *owner = parent.isValid() ? RowOf(parent) : &root_;
    return owner ? int(owner->Children.size()) : 0;
}

int TMessageFolderModel::columnCount(const QModelIndex &) const
{
    return ColumnCount;
}

int TMessageFolderModel::ImageIndex(const TFolderRow &row, const TMessageData &entry) const
{
    // The fixed folders are picked by id before kind or totals are looked at, so an empty inbox
    // keeps picture 23.
    switch (entry.Message.Id) {
    case msgInboxId: return 23;
    case msgOutboxId: return 24;
    case msgDraftsId: return 29;
    case msgSentId: return 25;
    case msgMyFoldersId: return entry.Expanded ? 316 : 305;
    default: break;
    }
    if (entry.Message.GetEntryKind() == mekService) {
        if (entry.Message.GetMtmKind() == 17)
            return 359;
        return sonyEricsson_ ? 326 : 314;
    }
    // Messages marked deleted are not in the totals, so a folder holding only those draws as
    // empty, as does every ordinary folder after a fill without counts.
    return row.Totals.Messages == 0 ? 307 : 306;
}

QVariant TMessageFolderModel::data(const QModelIndex &index, int role) const
{
    const TFolderRow *row = RowOf(index);
    const TMessageData *entry = EntryOf(index);
    // The row can outlast its entry; every role then gives nothing, including the id and the
    // totals the row still holds.
    if (!row || !entry)
        return {};
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        switch (column) {
        case ColumnName: return FolderDisplayName(*entry);
        case ColumnUnread: return QString::number(row->Totals.Unread);
        case ColumnTotal: return QString::number(row->Totals.Messages);
        case ColumnSize: return tr("%1 Kb").arg(SizeInKB(row->Totals.Size));
        default: return {};
        }
    case Qt::FontRole:
        // Unread messages make the row bold except for its size. The change is made on a copy, so
        // font_ stays as SetRowFont left it.
        if (row->Totals.Unread > 0 && column != ColumnSize) {
            QFont font = font_;
            font.setBold(true);
            return font;
        }
        return font_;
    case Qt::TextAlignmentRole:
        if (column >= ColumnUnread && column <= ColumnSize)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case ImageIndexRole:
        return column == ColumnName ? ImageIndex(*row, *entry) : -1;
    case Qt::DecorationRole:
        if (column == ColumnName) {
            const QIcon picture = MessagesIcon(ImageIndex(*row, *entry));
            if (!picture.isNull())
                return picture;
        }
        return {};
    case EntryIdRole:
        return row->EntryId;
    default:
        return {};
    }
}

QVariant TMessageFolderModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case ColumnName: return tr("Folder");
    case ColumnUnread: return tr("Unread");
    case ColumnTotal: return tr("Total");
    case ColumnSize: return tr("Size");
    default: return QString();
    }
}
