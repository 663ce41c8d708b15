#pragma once
// The rows of the gallery's file grid: one TFileRec per file, the cell texts,
// colours and alignments of the grid's nine columns, and the sort by any of
// them. The model owns no widget, so tens of thousands of files fill, sort
// and paint without a control per row; a row whose file left the file tree
// shows nothing.

#include "windows/gallery/GalleryIcons.h"
#include "windows/gallery/GalleryRows.h"
#include "windows/gallery/panes/GallerySort.h"

#include <QAbstractTableModel>
#include <QVector>

#include <functional>

class TAbstractFileManager;

class TGalleryFilesModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // Carries the row's picture (QImage) in column 2.
    static constexpr int PictureRole = Qt::UserRole + 1;
    // The thumbnail list's caption of a row, in column gcName.
    static constexpr int CaptionRole = Qt::UserRole + 2;

    explicit TGalleryFilesModel(QObject *parent = nullptr);

    // The file tree rows resolve in; none empties nothing but makes every
    // row show nothing.
    void SetFiles(TAbstractFileManager *files);
    TAbstractFileManager *Files() const { return files_; }
    void SetRows(QVector<TFileRec> rows);
    void Clear() { SetRows({}); }
    // Adds a row at the end; its index.
    int AppendRow(TFileRec rec);
    // Drops the row of a file deleted on the phone.
    void RemoveRow(int row);

    // The picture hint of a row's picture cell; a null picture gives none.
    std::function<QImage(const TMobileFile &file)> PictureHint;

    const TFileRec *Row(int row) const;
    TFileRec *Row(int row);
    TFileTreeItem *ItemAt(int row) const;
    // The first row of the path; -1 none.
    int RowOfPath(const QString &path) const;
    const TMobileFile *FileAt(int row) const;
    int RowCount() const { return int(rows_.size()); }
    // Shows a row again after its picture or file changed.
    void RowChanged(int row);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Stable, so that rows equal by a column keep their earlier order.
    void sort(int column, Qt::SortOrder order) override;

private:
    TAbstractFileManager *files_ = nullptr;
    QVector<TFileRec> rows_;
    // Asked while painting, so kept across fills.
    mutable TGalleryFileIcons fileIcons_;
};
