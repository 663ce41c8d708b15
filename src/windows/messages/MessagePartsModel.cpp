/*
 * Keeps a flat table of pointers to the attachments of one message, plus their loaded bytes by
 * entry id. ShowParts rebuilds both, SetContent adds bytes later, and data derives each cell from
 * the entry and from whether bytes are held. The entries belong to the message tree, so ShowParts
 * or Clear has to run once a shown entry leaves it.
 */
#include "windows/messages/MessagePartsModel.h"

#include "services/messages/phone/n7650msg.h"
#include "windows/messages/MessagesFileIcons.h"
#include "windows/messages/MessagesImages.h"

#include <QFileInfo>

namespace {

constexpr int DeletedImage = 20;
constexpr int ReadImage = 202;

// Takes null, so a child id that FindEntry does not resolve is simply passed over.
bool IsPart(const TMessageData *entry)
{
    return entry && entry->Message.GetEntryKind() == mekAttachment;
}

} // namespace

TMessagePartsModel::TMessagePartsModel(TFileTypeIcons &icons, QObject *parent)
    : QAbstractTableModel(parent), icons_(icons)
{
}

void TMessagePartsModel::ShowParts(const T7650Messages *messages, const TMessageData *message)
{
    beginResetModel();
    rows_.clear();
    // All bytes go, even when the same message is shown again; its parts then count as not read
    // until SetContent is called anew.
    contents_.clear();
    if (messages && message) {
        for (qint32 id : message->Children.Values()) {
            TMessageData *child = messages->FindEntry(id);
            if (IsPart(child)) {
                rows_.append(child);
            } else if (child && child->Message.GetEntryKind() == mekFolder) {
                // Only one level of folders is searched: a part in a folder within this folder
                // gets no row.
                for (qint32 partId : child->Children.Values()) {
                    if (TMessageData *part = messages->FindEntry(partId); IsPart(part))
                        rows_.append(part);
                }
            }
        }
    }
    endResetModel();
}

void TMessagePartsModel::Clear()
{
    ShowParts(nullptr, nullptr);
}

// Gives null outside the rows, which also covers an invalid index, whose row is -1.
TMessageData *TMessagePartsModel::EntryAt(int row) const
{
    return row >= 0 && row < rows_.size() ? rows_.at(row) : nullptr;
}

int TMessagePartsModel::RowOfEntry(const TMessageData *entry) const
{
    // The cast only matches the list's element type for the comparison; the entry is not changed.
    return int(rows_.indexOf(const_cast<TMessageData *>(entry)));
}

void TMessagePartsModel::RowChanged(const TMessageData *entry)
{
    const int row = RowOfEntry(entry);
    if (row >= 0)
        Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

// Bytes for an id without a row are dropped, so content that arrives after another message was
// shown is not kept.
void TMessagePartsModel::SetContent(qint32 id, const QByteArray &bytes)
{
    for (int row = 0; row < rows_.size(); ++row) {
        if (rows_.at(row)->Message.Id == id) {
            contents_.insert(id, bytes);
            Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1));
            return;
        }
    }
}

int TMessagePartsModel::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, so a valid parent gets 0.
    return parent.isValid() ? 0 : int(rows_.size());
}

int TMessagePartsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TMessagePartsModel::data(const QModelIndex &index, int role) const
{
    const TMessageData *entry = EntryAt(index.row());
    if (!entry)
        return {};
    const TBasicMessage &m = entry->Message;
    // Empty bytes count as not loaded, even after SetContent stored them.
    const bool loaded = HasContent(m.Id);
    if (role == Qt::DecorationRole) {
        // The icon goes by the last suffix of the name: "photo.jpg" asks for "jpg", and "a.tar.gz"
        // for "gz".
        if (index.column() == ColumnIcon)
            return icons_.IconOf(QFileInfo(m.GetAttachmentFileName()).suffix());
        if (index.column() == ColumnState) {
            // The deleted mark comes before the read state, here and in the accessible text below.
            if (entry->MarkedDeleted)
                return MessagesIcon(DeletedImage);
            return loaded ? QVariant(MessagesIcon(ReadImage)) : QVariant();
        }
        return {};
    }
    if (role == Qt::ToolTipRole && index.column() == ColumnStorageFolder)
        return m.PhoneFolder;
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    switch (index.column()) {
    case ColumnState:
        // On screen this column shows just an icon; its words are given only for the accessible
        // text role.
        if (role != Qt::AccessibleTextRole)
            return {};
        if (entry->MarkedDeleted)
            return tr("Deleted");
        return loaded ? tr("Read") : tr("Not read");
    case ColumnIcon: return role == Qt::AccessibleTextRole ? QVariant(m.MimeType) : QVariant();
    case ColumnDetails: return m.Details;
    case ColumnDescription: return m.MimeType;
    case ColumnSize: return QString::number(m.Size);
    case ColumnStorageFolder: return m.PhoneFolder;
    default: return {};
    }
}

QVariant TMessagePartsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case ColumnDetails: return tr("Details");
    case ColumnDescription: return tr("Description");
    case ColumnSize: return tr("Size");
    case ColumnStorageFolder: return tr("Storage folder");
    // The state and icon columns have no heading.
    default: return {};
    }
}
