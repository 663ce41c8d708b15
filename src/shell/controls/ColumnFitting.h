#pragma once
// Columns as wide as what they show. Design widths were measured in the
// design's narrow font; in the desktop's font a number, a date or a
// recurrence is cut. A column whose width the user stored is left alone:
// callers name only the columns that have none.

#include <QList>

class QTreeView;

// Widens each of `columns` to its header's caption and the rows the view
// shows now, whichever is wider; a column is never made narrower.
void FitColumnsToContents(QTreeView *view, const QList<int> &columns);

// Fits `columns` when the view is first shown with rows: at once when it is
// already, else when it is shown or its rows arrive. Rows that come later
// (a read from the phone, a filter) leave the widths as the user sees them.
void FitColumnsWhenShown(QTreeView *view, const QList<int> &columns);
