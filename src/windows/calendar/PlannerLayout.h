#pragma once
// Where the day planner puts things, without a widget: the header and
// all-day band on top, then the time sidebar and the grid of day columns.
// Coordinates are the planner's content: x from the sidebar's left edge,
// y from the header's top, the grid starting at GridTop with the first
// shown row. Overlaps and hit tests are worked out here so that they can be
// checked without painting.

#include <QList>
#include <QRect>

struct TPlannerItemSpan
{
    int Begin = 0; // first row (rows count from midnight)
    int End = 1;   // the row after the last
    int Column = 0;
    bool Band = false; // all-day items sit in the band under the header
};

struct TPlannerMetrics
{
    int SidebarWidth = 56;
    int HeaderHeight = 22;
    int BandRowHeight = 18;
    int RowHeight = 20;
    int MinColumnWidth = 64;
    int Gap = 3; // between a column's items and the next column
    int DisplayStart = 0;
    int DisplayEnd = 47; // the last shown row
    int Columns = 1;
    int ViewWidth = 400; // the width the columns share
};

struct TPlannerLayout
{
    TPlannerMetrics Metrics;
    int ColumnWidth = 0;
    int BandHeight = 0;
    int GridTop = 0;
    int ContentWidth = 0;
    int GridHeight = 0;
    // One per span, in the spans' order.
    QList<QRect> ItemRects;

    int RowCount() const { return Metrics.DisplayEnd - Metrics.DisplayStart + 1; }
    QRect ColumnRect(int column) const; // the header cell of the column
    QRect CellRect(int column, int row) const;
    QRect RowLabelRect(int row) const;
    // The column and row at a content point; false outside the grid.
    bool CellAt(QPoint point, int *column, int *row) const;
    // The header section at a content point (0 the sidebar's), -1 for none.
    int HeaderSectionAt(QPoint point) const;
    // The topmost item at a content point, -1 for none.
    int ItemAt(QPoint point) const;
};

// Body items outside the shown rows are drawn in the first or last row;
// overlapping ones share their column in lanes, each taking the first lane
// free at its beginning.
TPlannerLayout LayoutPlanner(const TPlannerMetrics &metrics, const QList<TPlannerItemSpan> &spans);
