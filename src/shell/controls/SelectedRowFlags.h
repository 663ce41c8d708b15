#pragma once
// The rows a view's selection covers, as one flag a row: a row counts once
// however many of its cells or ranges are selected.

#include <vector>

class QItemSelectionModel;

// A flag for each of `rowCount` rows, set where `selection` covers the row;
// `count` gets the number set. Ranges past `rowCount` are left out; without a
// selection model no row is set.
std::vector<bool> SelectedRowFlags(const QItemSelectionModel *selection, int rowCount, int *count);
