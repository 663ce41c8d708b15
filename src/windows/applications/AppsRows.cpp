/*
 * Holds the application rows as a flat table model, together with the pictures they point into and
 * the helpers that add up file sizes. SetRows replaces rows and pictures in one reset, and data
 * then answers the view from these copies. Sort reorders the rows in place and remembers its
 * column, which data uses to tint that column's cells. New rows are shown in the order given, so a
 * caller that wants them sorted calls Sort after SetRows.
 */
#include "windows/applications/AppsRows.h"

#include "link/core/FileSizeText.h"
#include "link/phone/FileTree.h"
#include "services/applications/n7650App.h"

#include <QBrush>
#include <QColor>

#include <algorithm>

namespace {

// The tint of the sort column's cells.
const QColor SortColumnTint(247, 247, 255);

// Returns a negative, zero or positive result for ascending order. Columns without a case compare
// as equal, so the stable sort leaves their rows where they were.
int CompareRows(const TAppRow &a, const TAppRow &b, int column)
{
    switch (column) {
    case acTitle:
        // Upper case comes before lower case here: "Zip" sorts ahead of "alarm".
        return a.Application.Title.compare(b.Application.Title, Qt::CaseSensitive);
    case acStorage:
        return int(a.Application.Storage) - int(b.Application.Storage);
    case acKind:
        return int(a.Application.Kind) - int(b.Application.Kind);
    case acSize:
        // Compared rather than subtracted, because a 64-bit difference cut to int can lose its
        // sign or become 0, as 4294967296 would.
        return a.Size < b.Size ? -1 : (a.Size > b.Size ? 1 : 0);
    default:
        return 0;
    }
}

} // namespace

const QList<QImage> &AppStockImages()
{
    static const QList<QImage> images{QImage(QStringLiteral(":/Applications/Native.png")),
                                      QImage(QStringLiteral(":/Applications/Java.png"))};
    return images;
}

// A row's own picture wins; otherwise the kind picks a stock one. Both are positions in images_,
// so the list given to SetRows must hold the stock pictures where these constants point. -1 means
// no picture.
int TAppsModel::ImageIndexOf(int row) const
{
    const TAppRow &entry = rows_[size_t(row)];
    if (entry.ImageIndex >= 0)
        return entry.ImageIndex;
    switch (entry.Application.Kind) {
    case akJava:
        return aiJavaImage;
    case akNative:
        return aiNativeImage;
    default:
        return -1;
    }
}

// The sign carries completeness: files of 300 and 200 bytes give 500, but -500 when a third node
// is null or has no entry. An empty list gives 0.
qint64 ApplicationSizeOf(const QList<TFileTreeItem *> &nodes)
{
    qint64 sum = 0;
    bool complete = true;
    for (const TFileTreeItem *node : nodes) {
        if (!node || !node->Entry()) {
            complete = false;
            continue;
        }
        sum += node->Entry()->Size;
    }
    return complete ? sum : -sum;
}

qint64 GetApplicationSize(const T7650AppMan &appMan, const TOneApplication &application)
{
    return ApplicationSizeOf(appMan.FileNodes(application) + appMan.FileNodes(application, true));
}

int TAppsModel::rowCount(const QModelIndex &parent) const
{
    // Rows have no children, so a valid parent reports none.
    return parent.isValid() ? 0 : int(rows_.size());
}

int TAppsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : AppsColumnCount;
}

QString TAppsModel::ColumnTitle(int column)
{
    switch (column) {
    case acIcon:
        return tr("Icon");
    case acTitle:
        return tr("Title");
    case acStorage:
        return tr("Storage");
    case acKind:
        return tr("Kind");
    case acSize:
        return tr("Size");
    case acPath:
        return tr("Path to main file");
    default:
        return {};
    }
}

QVariant TAppsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return ColumnTitle(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

QVariant TAppsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const TAppRow &row = rows_[size_t(index.row())];
    const TOneApplication &app = row.Application;
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case acTitle:
            return app.Title;
        case acStorage:
            return GetStorageText(app.Storage);
        case acKind:
            return GetApplicationKindText(app.Kind);
        case acSize:
            return row.SizeKnown ? FormatFileSize(row.Size) : QString();
        case acPath:
            return app.PathToRun;
        default:
            return {};
        }
    case Qt::DecorationRole:
        if (index.column() == acIcon) {
            const int image = ImageIndexOf(index.row());
            if (image >= 0 && image < images_.size())
                return images_[image];
        }
        return {};
    case Qt::ToolTipRole:
        return row.SizeKnown ? FormatFileSize(row.Size)
                             : tr("The phone names no file of this application, so its size is not known.");
    case Qt::BackgroundRole:
        if (index.column() == sortColumn_)
            return QBrush(SortColumnTint);
        return {};
    default:
        return {};
    }
}

void TAppsModel::SetRows(std::vector<TAppRow> rows, QList<QImage> images)
{
    beginResetModel();
    rows_ = std::move(rows);
    images_ = std::move(images);
    endResetModel();
}

void TAppsModel::Clear()
{
    SetRows({}, {});
}

void TAppsModel::Sort(int column, Qt::SortOrder order)
{
    sortColumn_ = column;
    sortOrder_ = order;
    // Must come before the rows move, so that views can store their state as persistent indexes.
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> order_(rows_.size());
    for (size_t i = 0; i < order_.size(); ++i)
        order_[i] = int(i);
    std::stable_sort(order_.begin(), order_.end(), [this, column, order](int a, int b) {
        const int result = CompareRows(rows_[size_t(a)], rows_[size_t(b)], column);
        // Equal rows give false in both directions, so descending order also keeps their previous
        // sequence.
        return order == Qt::AscendingOrder ? result < 0 : result > 0;
    });
    std::vector<TAppRow> sorted;
    sorted.reserve(rows_.size());
    std::vector<int> newRowOf(rows_.size());
    for (size_t i = 0; i < order_.size(); ++i) {
        sorted.push_back(std::move(rows_[size_t(order_[i])]));
        // The inverse of order_: with order_ {2, 0, 1}, old row 2 becomes row 0 and newRowOf is
        // {1, 2, 0}.
        newRowOf[size_t(order_[i])] = int(i);
    }
    rows_ = std::move(sorted);
    // The selection and the focused row follow their applications.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &index : before)
        after << this->index(newRowOf[size_t(index.row())], index.column());
    // Has to precede layoutChanged, on which views read their persistent indexes back.
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
