/*
 * Feeds a table view with one row per CSV record and splits a record's text into cells only when
 * its row is first asked for. Fill sizes parallel vectors, one entry per row, for the check marks,
 * the split cells and the flags telling which rows are split. Data requests go through data to
 * CellsOf, which reads the table given to Fill. Fill must run again whenever that table's records
 * change, and SetHeader after it, because Fill also empties the captions.
 */
#include "windows/phonebook/dialogs/PBImportCSVModel.h"

void TCSVPreviewModel::Fill(const TCSVTable *table, int firstRecord, int columns)
{
    beginResetModel();
    table_ = table;
    firstRecord_ = firstRecord;
    // Ten records with firstRecord 1 give nine rows; no records with firstRecord 1 would give -1,
    // which qMax turns into 0.
    const int rows = table ? qMax(0, table->Count() - firstRecord) : 0;
    headers_ = QList<THeader>(qMax(0, columns));
    checked_.assign(std::size_t(rows), 1);
    cells_.assign(std::size_t(rows), {});
    // A flag of its own marks a split row, so a record without cells is not split again at each
    // repaint.
    split_.assign(std::size_t(rows), 0);
    endResetModel();
}

void TCSVPreviewModel::Clear()
{
    Fill(nullptr, 0, 0);
}

void TCSVPreviewModel::SetChecked(const QList<int> &rows, bool checked)
{
    if (rows.isEmpty())
        return;
    // Both bounds start outside the rows, so the first valid row replaces them. In a table of ten
    // rows, {5, 2, 99} skips 99 and sends one signal for rows 2 to 5.
    int first = rowCount();
    int last = -1;
    for (int row : rows) {
        if (row < 0 || row >= rowCount())
            continue;
        checked_[std::size_t(row)] = checked ? 1 : 0;
        first = qMin(first, row);
        last = qMax(last, row);
    }
    if (last >= 0)
        Q_EMIT dataChanged(index(first, 0), index(last, 0), {Qt::CheckStateRole});
}

void TCSVPreviewModel::SetAllChecked(bool checked)
{
    if (checked_.empty())
        return;
    std::fill(checked_.begin(), checked_.end(), checked ? 1 : 0);
    Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::CheckStateRole});
}

void TCSVPreviewModel::SetHeader(int column, const QString &caption, const QPixmap &image)
{
    if (column < 0 || column >= headers_.size())
        return;
    headers_[column] = {caption, image};
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

int TCSVPreviewModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(checked_.size());
}

int TCSVPreviewModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(headers_.size());
}

// The caller must pass a valid row while a table is set, as data does; the reference returned
// holds until the next Fill.
const QStringList &TCSVPreviewModel::CellsOf(int row) const
{
    const auto at = std::size_t(row);
    if (!split_[at]) {
        cells_[at] = table_->Cells(RecordOf(row));
        split_[at] = 1;
    }
    return cells_[at];
}

QVariant TCSVPreviewModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !table_ || index.row() >= rowCount())
        return {};
    if (role == Qt::CheckStateRole && index.column() == 0)
        return IsChecked(index.row()) ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        const QStringList &cells = CellsOf(index.row());
        // Records may be shorter than the header, and their missing cells show as empty text.
        return index.column() < cells.size() ? cells.at(index.column()) : QString();
    }
    return {};
}

bool TCSVPreviewModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid() || index.column() != 0)
        return false;
    SetChecked({index.row()}, value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags TCSVPreviewModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == 0)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant TCSVPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= headers_.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return headers_[section].Caption;
    case Qt::DecorationRole:
        return headers_[section].Image.isNull() ? QVariant() : QVariant(headers_[section].Image);
    default:
        return {};
    }
}
