/*
 * Keeps a view's current cell within a range of columns by correcting it after each move. The
 * correction raises currentChanged again, which ends at once because the new column is allowed.
 */
#include "shell/controls/FocusColumns.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

void LimitFocusColumns(QAbstractItemView *view, int first, int last)
{
    QItemSelectionModel *selection = view ? view->selectionModel() : nullptr;
    if (!selection)
        return;
    const auto allowed = [first, last](int column) { return column >= first && (last < 0 || column <= last); };
    QObject::connect(selection, &QItemSelectionModel::currentChanged, view,
                     [selection, allowed, first](const QModelIndex &current, const QModelIndex &previous) {
                         if (!current.isValid() || allowed(current.column()))
                             return;
                         const int column = previous.isValid() && allowed(previous.column()) ? previous.column() : first;
                         // NoUpdate leaves the selection alone. With range 1 to 3, going from
                         // column 2 to a click on column 0 focuses column 2 of the clicked row.
                         selection->setCurrentIndex(current.sibling(current.row(), column),
                                                    QItemSelectionModel::NoUpdate);
                     });
}
