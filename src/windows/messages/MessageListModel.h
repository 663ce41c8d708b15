#pragma once
// The list page's rows: the messages of one folder, or every message marked
// deleted, one row each with the messages joined into it left out. A row
// keeps its entry's id and the keys it sorts by (taken at the fill, so that
// a sort compares numbers and collation keys, never entries); the entry
// itself is looked up when asked, because the tree changes under the list
// while the phone is read, and a row whose entry is gone shows nothing.

#include "services/messages/phone/n7650msg.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QCollatorSortKey>

#include <optional>
#include <vector>

// "Failed", "Sent" ... of a sending state; empty for 0 and unknown states.
QString SendingStateName(int state);
// -1, 0 or 1 as a is below, equal to or above b.
int CompareIntegers(qint64 a, qint64 b);
// All of the message's content has been read from the phone.
bool IsContentRead(const T7650Messages &messages, const TMessageData &entry);

// A message's date and time as the list shows it.
QString MessageDateText(const QDateTime &when);

class TMessageListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum TColumn : int { ColumnStorage = 0, ColumnKind, ColumnPriority, ColumnDescription, ColumnSize, ColumnDate,
                         ColumnState, ColumnCount };
    // Column 3's second line.
    static constexpr int SecondLineRole = Qt::UserRole + 1;
    // The picture of columns 0-2 (an index of the program's picture list);
    // -1 for none.
    static constexpr int ImageIndexRole = Qt::UserRole + 2;
    // Column 0's overlay for a message marked deleted; -1 for none.
    static constexpr int StateImageRole = Qt::UserRole + 3;
    // The content has been read whole (the row's colour).
    static constexpr int ContentReadRole = Qt::UserRole + 4;
    static constexpr int EntryIdRole = Qt::UserRole + 5;

    explicit TMessageListModel(QObject *parent = nullptr);
    ~TMessageListModel() override;

    // Rebuilds the rows: for the "Deleted Items" filter every message marked
    // deleted, else the messages of `folderId` that are not; rows in tree
    // order. None without a service.
    void FillMessages(const T7650Messages *messages, int folderFilter, qint32 folderId, bool uiqPhone);
    void Clear();
    // Sorts by column 0-6 (2 and 6 keep the order); equal rows keep theirs.
    void Sort(int column, Qt::SortOrder order);

    const T7650Messages *Messages() const { return messages_; }
    TMessageData *EntryAt(int row) const;
    // The row showing the message; -1 when none.
    int RowOfEntry(qint32 id) const;
    // The rows showing these messages leave the list; the others keep their
    // order. Ids not listed are passed over.
    void RemoveEntries(const QList<qint32> &ids);
    // The category of the row's message, kept from the fill.
    int CategoryAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct TListRow
    {
        qint32 EntryId = 0;
        int Storage = 0;
        int MtmKind = 0;
        int Category = 0;
        qint64 Seconds = 0;
        double Date = 0;
        qint64 Size = 0;
        QString Details;
        // Made when a sort first compares the details: most orders meet
        // them only for a tie, and a fill of thousands of rows makes none.
        mutable std::optional<QCollatorSortKey> DetailsKey;
        const QCollatorSortKey &DetailsSortKey() const;
    };

    QString SecondLine(const TMessageData &entry) const;
    int KindImage(const TMessageData &entry) const;

    const T7650Messages *messages_ = nullptr;
    bool uiqPhone_ = false;
    std::vector<TListRow> rows_;
};
