/*
 * Turns the events of a phone's log into sortable table rows for a view. Refill picks the events
 * that pass the filter and notes each one's id and position in the log, not its address. EventAt
 * turns a row back into an event, and the cell data, the sort and the row search go through it.
 * After the log's list has shifted, Reindex brings the noted positions up to date. SortRows reads
 * the public sort and name settings, so they must be set before it is called.
 */
#include "windows/calllog/CallsLogModel.h"

#include "contacts/model/NumberKeys.h"
#include "services/log/n7650log.h"
#include "shell/ThemePictures.h"

#include <QIcon>

#include <algorithm>

QIcon LogDirectionIcon(int direction)
{
    switch (direction) {
    case logIncoming: return ThemePicture(tpCallIncoming);
    case logOutgoing: return ThemePicture(tpCallOutgoing);
    case logMissed: return ThemePicture(tpCallMissed);
    default: return QIcon();
    }
}

// An unknown kind still gets a picture, whereas an unknown direction above gets an empty icon.
QIcon LogKindIcon(quint8 kind)
{
    switch (kind) {
    // The filter counts both voice kinds as one.
    case lkVoice:
    case lkVoiceToo: return ThemePicture(tpCallVoice);
    case lkCSD: return ThemePicture(tpCallData);
    case lkFax: return ThemePicture(tpCallFax);
    case lkWiFi: return ThemePicture(tpCallWireless);
    case lkSMS: return ThemePicture(tpCallMessage);
    case lkGPRS: return ThemePicture(tpCallPacketData);
    default: return ThemePicture(tpCallOther);
    }
}

TCallsLogModel::TCallsLogModel(QObject *parent) : QAbstractTableModel(parent) {}

void TCallsLogModel::Refill(const TCallLogFilter &filter, bool showDeleted, const TNameCache &cache)
{
    beginResetModel();
    rows_.clear();
    // -1.0 means no event seen yet. Times 5, 3 and 9 give the spans 5 to 5, 3 to 5 and at last 3
    // to 9.
    PeriodFirst = PeriodLast = -1.0;
    const int count = log_ ? log_->GetCount() : 0;
    rows_.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const TLogEventRecord *event = log_->GetEvent(i);
        if (!event || !PassesFilter(*event, filter, showDeleted))
            continue;
        TLogRecordData row;
        row.EventId = event->EventId;
        // The position in the log, not the row number: if event 1 of 0 to 3 is filtered out, the
        // rows hold 0, 2 and 3.
        row.LogIndex = i;
        // A window that has just opened knows no names yet: no key to make.
        const auto cached = cache.isEmpty() ? cache.cend() : cache.constFind(NumberKey(event->Number));
        if (cached != cache.cend()) {
            row.HasContact = true;
            row.ContactId = cached->ContactId;
            row.Name = cached->Name;
            row.Photo = cached->Photo;
        }
        rows_.push_back(std::move(row));
        if (PeriodFirst == -1.0 || PeriodFirst > event->Time)
            PeriodFirst = event->Time;
        if (PeriodLast == -1.0 || PeriodLast < event->Time)
            PeriodLast = event->Time;
    }
    endResetModel();
}

void TCallsLogModel::Clear()
{
    beginResetModel();
    rows_.clear();
    PeriodFirst = PeriodLast = -1.0;
    endResetModel();
}

// Tries the noted position first and accepts it if the id there still matches; otherwise it looks
// the id up. If event 70 was noted at 5 and one was inserted before it, position 5 shows another
// id and the lookup finds 70 at 6. The note itself is left for Reindex to correct.
TLogEventRecord *TCallsLogModel::EventAt(int row) const
{
    if (!log_ || row < 0 || row >= int(rows_.size()))
        return nullptr;
    const TLogRecordData &data = rows_[size_t(row)];
    TLogEventRecord *event = log_->GetEvent(data.LogIndex);
    if (event && event->EventId == data.EventId)
        return event;
    return log_->GetEvent(log_->IndexOfId(data.EventId));
}

// Compares addresses, so it needs the log's own event and not a copy. The null check matters
// because EventAt gives null for a row whose event left, and a null argument would match that row.
int TCallsLogModel::RowOfEvent(const TLogEventRecord *event) const
{
    for (int row = 0; row < int(rows_.size()); ++row)
        if (event && EventAt(row) == event)
            return row;
    return -1;
}

// Takes the row out of the grid and leaves the log alone. The rows after it move up by one, so a
// caller removing several should go from the last to the first.
void TCallsLogModel::RemoveRowAt(int row)
{
    if (row < 0 || row >= int(rows_.size()))
        return;
    beginRemoveRows(QModelIndex(), row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
}

void TCallsLogModel::Reindex()
{
    if (!log_)
        return;
    QHash<qint32, int> positions;
    // Runs backwards because insert replaces an earlier value: with one id at 7 and at 2, the 2 is
    // written last and the first position wins.
    for (int i = log_->GetCount() - 1; i >= 0; --i)
        positions.insert(log_->GetEvent(i)->EventId, i);
    for (TLogRecordData &row : rows_) {
        const TLogEventRecord *event = log_->GetEvent(row.LogIndex);
        // A row whose event is gone stays in the model with position -1.
        if (!event || event->EventId != row.EventId)
            row.LogIndex = positions.value(row.EventId, -1);
    }
}

void TCallsLogModel::RowsChanged()
{
    if (!rows_.empty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, LogColumnCount - 1));
}

void TCallsLogModel::SortRows()
{
    if (!log_ || rows_.empty())
        return;
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Read after the signal above, since views answer that signal by making persistent indexes of
    // what they must keep, and those need moving too.
    const QModelIndexList before = persistentIndexList();
    // The direction and the texts are made once per row, not once per
    // comparison: a sort of 10,000 rows compares some 130,000 pairs. The
    // keys are small and the rows are put in order where they stand, so a
    // sort allocates no second copy of the rows.
    struct TSortKey
    {
        const TLogEventRecord *Event;
        int Row;
        int Direction = 0;
    };
    const bool byDirection = SortColumn == lcDirection;
    const bool byText = SortColumn == lcNumber || SortColumn == lcRemoteParty || SortColumn == lcDescription;
    std::vector<TSortKey> keyed;
    keyed.reserve(rows_.size());
    // Indexed by the old row number, as are the keys' Row values, so rows_ must stay unmoved until
    // the sort is done.
    std::vector<QString> texts(byText ? rows_.size() : 0);
    for (size_t i = 0; i < rows_.size(); ++i) {
        TSortKey key{EventAt(int(i)), int(i)};
        if (key.Event && byDirection)
            key.Direction = key.Event->GetDirection();
        else if (key.Event && byText)
            texts[i] = LogCellText(*key.Event, rows_[i], SortColumn, ShowNames);
        keyed.push_back(key);
    }
    // A row whose event left sorts last, whichever the direction.
    std::stable_sort(keyed.begin(), keyed.end(), [&](const TSortKey &a, const TSortKey &b) {
        // Decided before SortAscending is looked at. Two missing events compare as equal, which
        // the strict ordering of stable_sort requires.
        if (!a.Event || !b.Event)
            return a.Event && !b.Event;
        int order = 0;
        if (byDirection)
            order = a.Direction < b.Direction ? -1 : (a.Direction > b.Direction ? 1 : 0);
        else if (byText)
            order = texts[size_t(a.Row)].compare(texts[size_t(b.Row)]);
        // Ties, and the other columns, as the cells compare.
        if (order == 0)
            order = CompareLogRows(*a.Event, rows_[size_t(a.Row)], *b.Event, rows_[size_t(b.Row)],
                                   byDirection || byText ? int(lcDateTime) : SortColumn, ShowNames);
        // Descending also turns the tie-break round. Equal rows give false both ways and so keep
        // their present order.
        return SortAscending ? order < 0 : order > 0;
    });
    // Turns "which old row stands here" into "where did the old row go": sorted old rows 2, 0, 1
    // give newRowOf 1, 2, 0.
    std::vector<int> newRowOf(rows_.size());
    for (size_t i = 0; i < keyed.size(); ++i)
        newRowOf[size_t(keyed[i].Row)] = int(i);
    // Each row to its place along the cycles of the permutation.
    std::vector<int> placing = newRowOf;
    // With rows A, B, C and placing 1, 2, 0, the first swap gives B, A, C and the second C, A, B.
    // Every swap puts one row in its final place, so the inner loop ends. placing is a copy
    // because newRowOf is still needed for the indexes below.
    for (size_t i = 0; i < rows_.size(); ++i) {
        while (placing[i] != int(i)) {
            const size_t to = size_t(placing[i]);
            std::swap(rows_[i], rows_[to]);
            std::swap(placing[i], placing[to]);
        }
    }
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &old : before)
        after << index(newRowOf[size_t(old.row())], old.column());
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int TCallsLogModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int TCallsLogModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : LogColumnCount;
}

// A row whose event has left the log gives an empty value for every role.
QVariant TCallsLogModel::data(const QModelIndex &index, int role) const
{
    const TLogEventRecord *event = index.isValid() ? EventAt(index.row()) : nullptr;
    if (!event)
        return {};
    const TLogRecordData &row = rows_[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return LogCellText(*event, row, index.column(), ShowNames);
    case Qt::DecorationRole:
        if (index.column() == lcDirection)
            return LogDirectionIcon(event->GetDirection());
        if (index.column() == lcKind)
            return LogKindIcon(event->EventType);
        return {};
    case Qt::AccessibleTextRole:
        if (index.column() == lcPhoto)
            return row.Photo.isNull() ? QString() : tr("Photo of %1").arg(row.Name);
        return LogCellText(*event, row, index.column(), ShowNames);
    case Qt::SizeHintRole:
        // Only the height counts here: the delegate takes it and works out the width itself.
        if (ShowPhotos && !row.Photo.isNull())
            return QSize(-1, PhotoRowHeight);
        return {};
    default:
        return {};
    }
}

QVariant TCallsLogModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole) {
        switch (section) {
        case lcNumber:
            return ShowNames ? tr("Names") : tr("Phone number");
        case lcPhoto:
            return tr("Photo");
        case lcRemoteParty:
            return tr("Remote party");
        case lcDescription:
            return tr("Description");
        case lcDateTime:
            return tr("Date / Time");
        case lcDuration:
            return tr("Duration");
        default:
            return QString();
        }
    }
    // The two icon columns have an empty visible header, so their names appear here; other columns
    // repeat their header text.
    if (role == Qt::ToolTipRole || role == Qt::AccessibleTextRole) {
        if (section == lcDirection)
            return tr("Direction");
        if (section == lcKind)
            return tr("kind");
        return headerData(section, orientation, Qt::DisplayRole);
    }
    return {};
}
