/*
 * Flattens the selection's ranges, which may overlap or reach past the rows, into one flag per row
 * plus a count of distinct rows.
 */
#include "shell/controls/SelectedRowFlags.h"

#include <QItemSelectionModel>

#include <algorithm>

std::vector<bool> SelectedRowFlags(const QItemSelectionModel *selection, int rowCount, int *count)
{
    *count = 0;
    std::vector<bool> rows(size_t(std::max(0, rowCount)), false);
    if (!selection)
        return rows;
    for (const QItemSelectionRange &range : selection->selection()) {
        for (int row = std::max(0, range.top()); row <= range.bottom() && row < int(rows.size()); ++row) {
            // Ranges 2-4 and 4-5 count four rows, not five.
            if (!rows[size_t(row)]) {
                rows[size_t(row)] = true;
                ++*count;
            }
        }
    }
    return rows;
}
