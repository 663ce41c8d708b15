#include "shell/reports/PageGrid.h"

#include <algorithm>

namespace {

bool IsGridText(const TPreparedItem &item)
{
    return item.Kind == TPreparedItem::TextRun && !item.Text.trimmed().isEmpty();
}

// Sorted values merged into clusters: each cluster is represented by its
// smallest value, and a value joins it while it is within the distance of
// that value.
QList<qreal> MergedEdges(QList<qreal> values)
{
    std::sort(values.begin(), values.end());
    QList<qreal> edges;
    for (const qreal value : values) {
        if (edges.isEmpty() || value - edges.last() >= GridMergeDistance)
            edges.append(value);
    }
    return edges;
}

// The index of the cluster holding `value`: the last edge not beyond it
// (within the merging distance).
int EdgeIndex(const QList<qreal> &edges, qreal value)
{
    const auto after = std::upper_bound(edges.begin(), edges.end(), value + GridMergeDistance / 2);
    return int(std::max<qsizetype>(0, (after - edges.begin()) - 1));
}

} // namespace

qreal TPageGrid::ColumnWidth(int column) const
{
    if (column < 0 || column >= ColumnEdges.size())
        return 0;
    const qreal end = column + 1 < ColumnEdges.size() ? ColumnEdges.at(column + 1) : Right;
    return std::max<qreal>(0, end - ColumnEdges.at(column));
}

TPageGrid MapPreparedGrid(const TPreparedPages &pages)
{
    TPageGrid grid;
    QList<qreal> lefts;
    for (const TPreparedPage &page : pages.Pages) {
        for (const TPreparedItem &item : page.Items) {
            if (!IsGridText(item))
                continue;
            lefts.append(item.Rect.left());
            grid.Right = std::max(grid.Right, item.Rect.right());
        }
    }
    grid.ColumnEdges = MergedEdges(lefts);

    for (const TPreparedPage &page : pages.Pages) {
        QList<qreal> tops;
        for (const TPreparedItem &item : page.Items) {
            if (IsGridText(item))
                tops.append(item.Rect.top());
        }
        TGridPage gridPage;
        const QList<qreal> rowEdges = MergedEdges(tops);
        for (const qreal top : rowEdges)
            gridPage.Rows.append(TGridRow{top, {}});
        for (const TPreparedItem &item : page.Items) {
            if (!IsGridText(item))
                continue;
            TGridCell cell;
            cell.Column = EdgeIndex(grid.ColumnEdges, item.Rect.left());
            // An item reaches into the columns that start before its right
            // edge (less the merging distance, as neighbours touch).
            cell.LastColumn = std::max(cell.Column, EdgeIndex(grid.ColumnEdges, item.Rect.right() - GridMergeDistance));
            cell.Lines = item.Text.split(QLatin1Char('\n'));
            cell.Item = &item;
            gridPage.Rows[EdgeIndex(rowEdges, item.Rect.top())].Cells.append(cell);
        }
        for (TGridRow &row : gridPage.Rows) {
            std::stable_sort(row.Cells.begin(), row.Cells.end(),
                             [](const TGridCell &a, const TGridCell &b) { return a.Column < b.Column; });
        }
        grid.Pages.append(gridPage);
    }
    return grid;
}
