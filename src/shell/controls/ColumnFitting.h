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
// (a read from the phone, a filter) leave the widths as the user sees them;
// a change of language widens each column still at its fitted width to its
// new caption and texts. A later call for the same view replaces the first.
void FitColumnsWhenShown(QTreeView *view, const QList<int> &columns);

// Gives the flexible `column` (the text or name a row is about) the room the
// view's other columns leave, so that the whole row shows without sideways
// scrolling: now and whenever the view or another column changes width. It
// never makes the column narrower than its header's caption, and leaves a
// stretched last column at least what its caption and rows need. Once
// anything else sets the column's width (the user drags its edge), that
// width stays.
void FillViewWithColumn(QTreeView *view, int column);

// True while `column` only takes the room the others leave: its width is
// then the window's, not a choice of the user's worth keeping.
bool ColumnFillsView(const QTreeView *view, int column);

// Lets the text `columns` give up width while the view is too narrow for the
// whole row, so that every column shows without sideways scrolling: each
// gives up in proportion to what it has beyond what its caption and its
// widest row need, and never goes below that need while the needs fit; only
// when even they do not, the room is shared by need and the texts are
// elided. As the room returns they grow back to the widths they had when
// this was called. A column that fills the view (FillViewWithColumn) yields
// its room first, down to what its caption and rows need; a stretched last
// column keeps what it shows. A column whose width anything else sets (the
// user drags its edge) keeps that width from then on. One call per view.
void ShrinkColumnsToView(QTreeView *view, const QList<int> &columns);

// The width the view needs to show every shown column's caption and the rows
// it shows now whole, its frame included: what a window can leave it before
// anything beside it.
int WholeRowsWidth(const QTreeView *view);

// The width `column` has by choice, worth storing: the width it grows back
// to while ShrinkColumnsToView holds it, else its width now.
int ChosenColumnWidth(const QTreeView *view, int column);
