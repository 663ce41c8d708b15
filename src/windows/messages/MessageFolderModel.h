#pragma once
// The folder page's grid rows: the phone's message folders and services as
// a tree with their unread and total counts and sizes. The local service
// gets no row, so its folders stand at the top beside the other services.
// A row keeps only its entry's id and looks the entry up in the messages
// service when asked (the tree may change under the grid while the phone is
// read): a row whose entry is gone shows nothing.

#include "services/messages/phone/n7650msg.h"

#include <QAbstractItemModel>
#include <QFont>
#include <QSet>

#include <memory>
#include <vector>

class TMessageFolderModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum TColumn : int { ColumnHidden = 0, ColumnMark, ColumnName, ColumnUnread, ColumnTotal, ColumnSize,
                         ColumnFiller, ColumnCount };
    // The picture a row's folder kind draws (an index of the program's
    // picture list); -1 for none.
    static constexpr int ImageIndexRole = Qt::UserRole + 1;
    static constexpr int EntryIdRole = Qt::UserRole + 2;

    explicit TMessageFolderModel(QObject *parent = nullptr);
    ~TMessageFolderModel() override;

    // Rebuilds the rows from the service's tree (none without one); with
    // counts the rows' totals are taken anew, else they keep none.
    void FillFolders(const T7650Messages *messages, bool withCounts, bool sonyEricsson);
    const T7650Messages *Messages() const { return messages_; }
    // The rows' font; bold for the folders with unread messages.
    void SetRowFont(const QFont &font);

    // The entry a row shows; null when it is gone.
    TMessageData *EntryOf(const QModelIndex &index) const;
    // The row of the entry's id; invalid when none shows it.
    QModelIndex IndexOfEntry(qint32 id) const;
    // The text of the entry's row in `column`; empty without a row.
    QString Cell(qint32 id, int column) const;
    // The sums over every row.
    TFolderTotals SumOfTotals() const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct TFolderRow
    {
        qint32 EntryId = 0;
        TFolderRow *Parent = nullptr;
        int Row = 0;
        TFolderTotals Totals;
        std::vector<std::unique_ptr<TFolderRow>> Children;
    };

    void AddFolderNode(const TMessageData &entry, TFolderRow *parent, const QHash<qint32, TFolderTotals> &totals,
                       QSet<qint32> &shown);
    TFolderRow *RowOf(const QModelIndex &index) const;
    int ImageIndex(const TFolderRow &row, const TMessageData &entry) const;

    const T7650Messages *messages_ = nullptr;
    bool sonyEricsson_ = false;
    QFont font_;
    TFolderRow root_;
};
