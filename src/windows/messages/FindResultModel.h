#pragma once
// The find window's result grid: one row per message hit (service entries
// found are kept but not listed), its pictures, texts and sort order. The
// pictures are also named in words for screen readers.

#include <QAbstractTableModel>

#include <vector>

class T7650Messages;
class TFindList;
class TMessageData;

class TFindResultModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum TColumn : int { ColumnStorage = 0, ColumnKind, ColumnAttach, ColumnFrom, ColumnTo, ColumnText, ColumnDate,
                         ColumnFolder, ColumnCount };

    explicit TFindResultModel(QObject *parent = nullptr);

    // Lists the message hits; `messages` is the phone's tree, which names
    // the folders and holds the attachments. Both must outlive the rows
    // (Clear lets go of them).
    void Fill(const TFindList *hits, const T7650Messages *messages);
    void Clear();
    TMessageData *HitAt(int row) const;
    // A hit's texts and pictures changed (marked deleted).
    void RefreshRows();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // "From", "To", "Text" and "Folder" in the locale's order, "Date/Time"
    // by date and then details; the picture columns keep the order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    QString FromText(const TMessageData &hit) const;
    QString FolderName(const TMessageData &hit) const;
    int StorageImage(const TMessageData &hit) const;
    int KindImage(const TMessageData &hit) const;

private:
    const TFindList *hits_ = nullptr;
    const T7650Messages *messages_ = nullptr;
    // Indexes into the hits.
    std::vector<int> rows_;
};
