#pragma once
// Columns that never take a view's focus (pictures, check marks, fillers):
// the row still follows a click on them, but the focused cell stays in the
// columns that may hold it.

class QAbstractItemView;

// A focus that lands outside `first` .. `last` (`last` -1: to the end) moves
// to the column that held it before, else to `first`. Call after the view has
// its model (a new model brings a new selection model).
void LimitFocusColumns(QAbstractItemView *view, int first, int last = -1);
