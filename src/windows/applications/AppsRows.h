#pragma once
// The applications window's rows. Each row owns a copy of the service's
// application, so a read that replaces the service's list never leaves the
// window pointing at freed items; the size is worked out once per fill so
// that sorting and the status line never walk the file lists again.

#include "services/applications/AppsList.h"

#include <QAbstractTableModel>
#include <QImage>
#include <QList>

#include <vector>

class T7650AppMan;
class TFileTreeItem;

enum TAppsColumn : int {
    acIcon = 0,
    acTitle,
    acStorage,
    acKind,
    acSize,
    acPath,
    AppsColumnCount,
};

// The stock pictures at the head of the model's images, for applications
// without an icon of their own.
enum : int {
    aiNativeImage = 0,
    aiJavaImage = 1,
    AppStockImageCount = 2,
};

// The two stock pictures, 48 by 48 (read once).
const QList<QImage> &AppStockImages();

struct TAppRow
{
    TOneApplication Application;
    int ImageIndex = -1; // into the model's images; -1 without an icon
    qint64 Size = 0;
    // False for an application the phone names no file of (a Java
    // application known only by its launcher): "0 bytes" would be a wrong
    // size, so the cell stays empty.
    bool SizeKnown = true;
};

// The summed sizes of an application's file nodes, in 64 bits. A file the
// tree does not hold (a null node) makes the sum negative, which the size
// text marks with "(+)" and which sorts before every complete application.
qint64 ApplicationSizeOf(const QList<TFileTreeItem *> &nodes);
qint64 GetApplicationSize(const T7650AppMan &appMan, const TOneApplication &application);

class TAppsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Replaces every row and image; `images` are the stock pictures and the
    // fitted icons the rows' ImageIndex point at.
    void SetRows(std::vector<TAppRow> rows, QList<QImage> images);
    void Clear();
    // Stable: rows the column deems equal (the icon and path columns deem
    // all rows equal) keep their order.
    void Sort(int column, Qt::SortOrder order);
    int SortColumn() const { return sortColumn_; }
    Qt::SortOrder SortOrder() const { return sortOrder_; }

    const TAppRow &Row(int row) const { return rows_[size_t(row)]; }
    const QList<QImage> &Images() const { return images_; }
    // The image a row shows: its icon, else the stock picture of its kind,
    // else none (-1).
    int ImageIndexOf(int row) const;

    // The header's texts, also the column menu's.
    static QString ColumnTitle(int column);

private:
    std::vector<TAppRow> rows_;
    QList<QImage> images_;
    int sortColumn_ = acTitle;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};
