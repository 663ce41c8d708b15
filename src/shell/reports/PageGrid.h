#pragma once
// Prepared pages seen as a table: the page outputs that have rows and
// columns (text, HTML, sheets, RTF tables) group a page's texts into rows by
// their top edge and into columns by their left edge, so a band becomes a
// row and a cell a column. The column edges are shared by the whole export,
// so a column lines up from page to page.

#include "shell/reports/PreparedPages.h"

#include <QList>
#include <QStringList>

struct TGridCell
{
    int Column = 0;
    // The last column the item reaches into (a wide title spans several).
    int LastColumn = 0;
    // A multi-line text keeps its lines.
    QStringList Lines;
    const TPreparedItem *Item = nullptr;
};

struct TGridRow
{
    qreal Top = 0; // mm
    QList<TGridCell> Cells; // by column
};

struct TGridPage
{
    QList<TGridRow> Rows; // top to bottom; rows without text are left out
};

struct TPageGrid
{
    // The left edges of the columns in mm, left to right; edges closer than
    // GridMergeDistance are one.
    QList<qreal> ColumnEdges;
    // The right end of the widest item, in mm.
    qreal Right = 0;
    QList<TGridPage> Pages;

    qreal ColumnWidth(int column) const;
};

// Edges closer than this (mm) belong to one row or column.
inline constexpr qreal GridMergeDistance = 1.0;

// The grid of `pages`; it points into `pages`, which must outlive it.
TPageGrid MapPreparedGrid(const TPreparedPages &pages);
