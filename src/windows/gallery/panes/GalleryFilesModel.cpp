/*
 * Serves a vector of file records as a flat table. A record holds no file itself: each request
 * resolves it through the file manager, and when that finds nothing the cell is empty for every
 * role. Changes to the vector are bracketed by the model's begin and end calls, so views and
 * selections follow them. Sorting rearranges the records themselves and moves the persistent
 * indexes along with them.
 */
#include "windows/gallery/panes/GalleryFilesModel.h"

#include "link/phone/FileManager.h"
#include "link/phone/FileTree.h"
#include "shell/controls/FileTypeIcons.h"
#include "windows/gallery/GalleryIcons.h"
#include "windows/gallery/GalleryTexts.h"

#include <QFileInfo>

#include <algorithm>
#include <numeric>

TGalleryFilesModel::TGalleryFilesModel(QObject *parent) : QAbstractTableModel(parent)
{
}

void TGalleryFilesModel::SetFiles(TAbstractFileManager *files)
{
    // The records stay, but every cell depends on the manager they resolve in, so a reset makes
    // the views ask for everything again.
    beginResetModel();
    files_ = files;
    endResetModel();
}

void TGalleryFilesModel::SetRows(QVector<TFileRec> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void TGalleryFilesModel::RemoveRow(int row)
{
    if (row < 0 || row >= int(rows_.size()))
        return;
    beginRemoveRows({}, row, row);
    rows_.remove(row);
    endRemoveRows();
}

int TGalleryFilesModel::AppendRow(TFileRec rec)
{
    // The old size is the new row's index, and beginInsertRows has to announce it before the
    // vector grows.
    const int row = int(rows_.size());
    beginInsertRows({}, row, row);
    rows_.push_back(std::move(rec));
    endInsertRows();
    return row;
}

const TFileRec *TGalleryFilesModel::Row(int row) const
{
    return row >= 0 && row < rows_.size() ? &rows_.at(row) : nullptr;
}

// The pointer is good only until the rows are added to, removed, refilled or sorted. Whoever
// changes a record through it calls RowChanged afterwards, or the views keep showing the old
// state.
TFileRec *TGalleryFilesModel::Row(int row)
{
    return row >= 0 && row < rows_.size() ? &rows_[row] : nullptr;
}

// Compares the paths as exact strings, row by row from the top, so the cost grows with the number
// of rows.
int TGalleryFilesModel::RowOfPath(const QString &path) const
{
    for (int row = 0; row < rows_.size(); ++row)
        if (rows_[row].Path == path)
            return row;
    return -1;
}

TFileTreeItem *TGalleryFilesModel::ItemAt(int row) const
{
    const TFileRec *rec = Row(row);
    return rec ? rec->Resolve(files_) : nullptr;
}

const TMobileFile *TGalleryFilesModel::FileAt(int row) const
{
    const TFileTreeItem *item = ItemAt(row);
    return item ? item->Entry() : nullptr;
}

void TGalleryFilesModel::RowChanged(int row)
{
    // The whole row is announced because one change can touch several cells: a new picture alters
    // both the picture and the dimensions column.
    if (Row(row))
        Q_EMIT dataChanged(index(row, 0), index(row, GalleryColumnCount - 1));
}

int TGalleryFilesModel::rowCount(const QModelIndex &parent) const
{
    // Rows have no children: a tree view asks for each row's own count, and anything but 0 would
    // make the rows nest.
    return parent.isValid() ? 0 : int(rows_.size());
}

int TGalleryFilesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : GalleryColumnCount;
}

QVariant TGalleryFilesModel::data(const QModelIndex &index, int role) const
{
    const TFileRec *rec = Row(index.row());
    const TMobileFile *file = rec ? RowFile(files_, *rec) : nullptr;
    if (!file)
        return {};
    // Here a recorded local path is enough, and the text colour goes by it.
    const bool read = !file->LocalPath.isEmpty();
    switch (role) {
    case CaptionRole:
        return rec->Caption.isEmpty() ? file->GetName() : rec->Caption;
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        switch (index.column()) {
        case gcName:
            return file->GetName();
        case gcSize:
            return GridSizeText(file->Size);
        case gcDate:
            return GridDateText(file->Date);
        case gcDimensions:
            return GridDimensionsText(rec->Picture, read);
        case gcPath:
            return GridPathText(file->Path);
        default:
            return {};
        }
    case Qt::DecorationRole:
        switch (index.column()) {
        case gcStorage:
            return GalleryImage(DriveImageIndex(files_->GetDriveKind(file->Path)));
        case gcReadState:
            // The icon asks for more than the colour does: the local file must also exist on disk
            // at this moment.
            return GalleryImage(read && QFileInfo::exists(file->LocalPath) ? 297 : 298);
        case gcPicture:
            // The placeholder is given only until a picture is loaded; from then on PictureRole
            // supplies the cell.
            return rec->Picture.isNull() ? QVariant(GalleryImage(353)) : QVariant();
        case gcName: {
            int openIndex = 0;
            int closedIndex = 0;
            fileIcons_.GetFileIcons(file->LocalPath, openIndex, closedIndex);
            return TFileTypeIconList::Instance().Icon(openIndex);
        }
        case gcPath:
            return file->IsReadOnly ? QVariant(GalleryImage(272)) : QVariant();
        default:
            return {};
        }
    case Qt::ToolTipRole:
        // The hint goes out as a QImage rather than text, so whoever shows the tool tip has to
        // take an image from the variant. An unset PictureHint or a null image ends in no tip.
        if (index.column() == gcPicture && !rec->Picture.isNull() && PictureHint)
            if (QImage hint = PictureHint(*file); !hint.isNull())
                return hint;
        return {};
    case PictureRole:
        return index.column() == gcPicture && !rec->Picture.isNull() ? QVariant(rec->Picture) : QVariant();
    case Qt::ForegroundRole:
        return read ? QVariant() : QVariant(UnreadFileColor);
    case Qt::TextAlignmentRole:
        if (index.column() == gcSize)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (index.column() == gcDate || index.column() == gcDimensions)
            return int(Qt::AlignCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant TGalleryFilesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The section number indexes this array directly, so the titles must stay in the order of the
    // column numbers.
    static const char *const headers[GalleryColumnCount] = {
        "", "", QT_TR_NOOP("Picture"), QT_TR_NOOP("Name"), QT_TR_NOOP("Size"), QT_TR_NOOP("Date/Time"),
        QT_TR_NOOP("Dimensions"), QT_TR_NOOP("Length"), QT_TR_NOOP("File path")};
    if (orientation != Qt::Horizontal || section < 0 || section >= GalleryColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return *headers[section] ? tr(headers[section]) : QString();
    if (role == Qt::TextAlignmentRole && section == gcSize)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags TGalleryFilesModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // The views decide whether a name is edited now (their triggers and
    // the name editor's rules); the name column is the one that can be.
    if (index.column() == gcName)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

void TGalleryFilesModel::sort(int column, Qt::SortOrder order)
{
    const QCollator names = GalleryNameCollator();
    // Files are resolved once per row before sorting; doing it inside the comparison would repeat
    // the lookup many times for each row. The drive kind is fetched only when the storage column
    // needs it.
    QVector<TGallerySortRow> keys(rows_.size());
    for (int i = 0; i < rows_.size(); ++i) {
        TGallerySortRow &key = keys[i];
        key.File = RowFile(files_, rows_.at(i));
        if (key.File && (column == gcStorage))
            key.DriveKind = files_->GetDriveKind(key.File->Path);
        key.Picture = rows_.at(i).Picture;
    }
    // Sorts old row numbers instead of records. Names c, a, b in ascending order give order_ 1, 2,
    // 0: the row at position 0 comes from old row 1. The inverse, newRowOf, is then 2, 0, 1, so
    // old row 0 ends up at row 2.
    std::vector<int> order_(size_t(rows_.size()));
    std::iota(order_.begin(), order_.end(), 0);
    std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
        const int result = CompareItems(keys.at(a), keys.at(b), column, names);
        // Descending tests for greater instead of reversing an ascending result, so equal rows
        // keep their earlier order in both directions.
        return order == Qt::AscendingOrder ? result < 0 : result > 0;
    });

    // Has to come before the rows move: views and selections answer it by saving their places as
    // persistent indexes, which are collected and remapped below.
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> newRowOf(order_.size());
    QVector<TFileRec> sorted;
    sorted.reserve(rows_.size());
    for (size_t at = 0; at < order_.size(); ++at) {
        newRowOf[size_t(order_[at])] = int(at);
        sorted.append(std::move(rows_[order_[at]]));
    }
    // Until this assignment rows_ holds moved-from records, so nothing in between may read them.
    rows_ = std::move(sorted);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &index : before)
        after.append(index.isValid() ? this->index(newRowOf[size_t(index.row())], index.column()) : QModelIndex());
    // Keeps the selection and the current index on the same files rather than on the same row
    // numbers.
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
