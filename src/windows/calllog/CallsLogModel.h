#pragma once
// The call-log grid's rows over the phone's log: one row per listed event,
// filled, sorted and counted here. A row finds its event through the log
// each time it is asked (EventAt), so a log read again under the grid gives
// a row nothing rather than a freed event.

#include "windows/calllog/CallLogFilter.h"
#include "windows/calllog/CallsLogRows.h"

#include <QAbstractTableModel>
#include <QHash>

#include <vector>

class T7650Log;

// What one number key resolved to, kept by the window for its phone.
struct TNameCacheEntry
{
    qint32 ContactId = 0;
    QString Name;
    QImage Photo;
};
using TNameCache = QHash<QString, TNameCacheEntry>;

class TCallsLogModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TCallsLogModel(QObject *parent = nullptr);

    // The log the rows are made from (not owned; null: no rows).
    void SetLog(T7650Log *log) { log_ = log; }
    T7650Log *Log() const { return log_; }

    // One row for every event of the log that passes, in log order, with
    // what the cache knows of its number.
    void Refill(const TCallLogFilter &filter, bool showDeleted, const TNameCache &cache);
    void Clear();

    // The row's event, or null when it has left the log.
    TLogEventRecord *EventAt(int row) const;
    const TLogRecordData &RowData(int row) const { return rows_[size_t(row)]; }
    TLogRecordData &RowData(int row) { return rows_[size_t(row)]; }
    int RowOfEvent(const TLogEventRecord *event) const;
    void RemoveRowAt(int row);
    // Finds every row's event again after the log's list moved.
    void Reindex();
    // Repaint the rows' cells (names and photos came).
    void RowsChanged();

    bool ShowNames = false;
    bool ShowPhotos = false;
    int SortColumn = 0;
    bool SortAscending = true;
    // The date-time span of the listed events; -1.0 while none.
    TDateTime PeriodFirst = -1.0;
    TDateTime PeriodLast = -1.0;
    // Sorts by SortColumn and SortAscending, the date-time breaking ties.
    void SortRows();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Row heights and the painter's colours ask these.
    static constexpr int PhotoRowHeight = 88;

private:
    T7650Log *log_ = nullptr;
    std::vector<TLogRecordData> rows_;
};

// The icons of the two icon columns.
QIcon LogDirectionIcon(int direction);
QIcon LogKindIcon(quint8 kind);
