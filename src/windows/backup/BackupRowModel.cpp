/*
 * Holds a flat list of rows and serves it to a view as two columns. A click on a check box comes
 * in through setData, which passes it to SetChecked; the dataChanged sent there is what repaints
 * the view and tells listeners that the choice changed. Rows without a check box refuse both ways
 * in.
 */
#include "windows/backup/BackupRowModel.h"

#include "shell/PhoneTree.h"

#include <QFont>
#include <QSize>

void TBackupRowModel::Clear()
{
    beginResetModel();
    rows_.clear();
    endResetModel();
}

int TBackupRowModel::Add(const TBackupRow &row)
{
    const int at = int(rows_.size());
    beginInsertRows({}, at, at);
    rows_.append(row);
    endInsertRows();
    return at;
}

void TBackupRowModel::SetChecked(int row, bool checked)
{
    // A row whose Checked is empty has no box, and stays that way.
    if (row < 0 || row >= Count() || !rows_[row].Checked)
        return;
    rows_[row].Checked = checked;
    Q_EMIT dataChanged(index(row, 0), index(row, 1), {Qt::CheckStateRole});
}

void TBackupRowModel::MarkDone(int row)
{
    // RowOf answers -1 for a section not listed, and such a number is simply ignored here.
    if (row < 0 || row >= Count())
        return;
    rows_[row].Done = true;
    // No roles are named, so the view refreshes the picture and the accessible text together.
    Q_EMIT dataChanged(index(row, 0), index(row, 1));
}

int TBackupRowModel::RowOf(Zandrel::TBackupSection section) const
{
    for (int i = 0; i < Count(); ++i) {
        // Header and file-name rows are passed over by their kind.
        if (rows_[i].RowKind == TBackupRow::Section && rows_[i].RowService == section)
            return i;
    }
    return -1;
}

bool TBackupRowModel::AnyChecked() const
{
    for (const TBackupRow &row : rows_) {
        if (row.Checked.value_or(false))
            return true;
    }
    return false;
}

int TBackupRowModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a row, and rows have no children; this keeps the tree view flat.
    return parent.isValid() ? 0 : int(rows_.size());
}

int TBackupRowModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant TBackupRowModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= Count())
        return {};
    const TBackupRow &row = rows_[index.row()];
    // The done mark is kept to section rows, even if another kind was marked.
    const bool done = row.Done && row.RowKind == TBackupRow::Section;
    if (index.column() == 0) {
        switch (role) {
        case Qt::DecorationRole:
            return done ? QVariant(StandardTreeImage(DoneImage)) : QVariant();
        case Qt::CheckStateRole:
            // An empty variant means no check box, which differs from an unchecked one.
            return row.Checked ? QVariant(*row.Checked ? Qt::Checked : Qt::Unchecked) : QVariant();
        case Qt::AccessibleTextRole:
            // What the check box and the done mark stand for.
            return done ? row.RowText + QStringLiteral(": done") : row.RowText;
        default:
            return {};
        }
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return row.RowText;
    case Qt::DecorationRole:
        return row.RowImage >= 0 ? QVariant(StandardTreeImage(row.RowImage)) : QVariant();
    case Qt::FontRole:
        if (row.RowKind == TBackupRow::Header) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::SizeHintRole:
        // The width of -1 leaves the column's width alone; the height is what counts.
        return row.RowKind == TBackupRow::Header ? QVariant(QSize(-1, HeaderHeight)) : QVariant();
    default:
        return {};
    }
}

bool TBackupRowModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // False tells the view that nothing was changed.
    if (!index.isValid() || role != Qt::CheckStateRole || !rows_[index.row()].Checked)
        return false;
    SetChecked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags TBackupRowModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == 0 && rows_[index.row()].Checked)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}
