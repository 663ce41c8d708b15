/*
 * Computes the rectangles of the day planner and answers which cell, header section or item lies
 * at a point. LayoutPlanner first fixes the column width, then stacks the all-day items, whose
 * deepest stack decides where the grid starts, and only then places the timed items in lanes. The
 * hit tests read the corrected metrics and the sizes stored in the result, so they agree with the
 * rectangles handed out.
 */
#include "windows/calendar/PlannerLayout.h"

#include <algorithm>
#include <numeric>

QRect TPlannerLayout::ColumnRect(int column) const
{
    return QRect(Metrics.SidebarWidth + column * ColumnWidth, 0, ColumnWidth, Metrics.HeaderHeight);
}

// Rows count from midnight, so the first shown row is subtracted: with DisplayStart 16, row 18
// lies two row heights below GridTop. Nothing is clipped, and a row that isn't shown gets a
// rectangle outside the grid.
QRect TPlannerLayout::CellRect(int column, int row) const
{
    return QRect(Metrics.SidebarWidth + column * ColumnWidth,
                 GridTop + (row - Metrics.DisplayStart) * Metrics.RowHeight, ColumnWidth, Metrics.RowHeight);
}

QRect TPlannerLayout::RowLabelRect(int row) const
{
    return QRect(0, GridTop + (row - Metrics.DisplayStart) * Metrics.RowHeight, Metrics.SidebarWidth,
                 Metrics.RowHeight);
}

bool TPlannerLayout::CellAt(QPoint point, int *column, int *row) const
{
    const int x = point.x() - Metrics.SidebarWidth;
    const int y = point.y() - GridTop;
    // Negative offsets have to go before the divisions, which round toward zero and would put -5
    // in the first row or column. ColumnWidth is 0 when there are no columns. The outputs are
    // written only on success.
    if (x < 0 || y < 0 || ColumnWidth <= 0)
        return false;
    const int c = x / ColumnWidth;
    const int r = Metrics.DisplayStart + y / Metrics.RowHeight;
    if (c >= Metrics.Columns || r > Metrics.DisplayEnd)
        return false;
    *column = c;
    *row = r;
    return true;
}

int TPlannerLayout::HeaderSectionAt(QPoint point) const
{
    if (point.y() < 0 || point.y() >= Metrics.HeaderHeight || point.x() < 0)
        return -1;
    if (point.x() < Metrics.SidebarWidth)
        return 0;
    // Section 0 is the sidebar, so column c is section c + 1. The minimum of 1 guards the division
    // when there are no columns.
    const int c = (point.x() - Metrics.SidebarWidth) / std::max(1, ColumnWidth);
    return c < Metrics.Columns ? c + 1 : -1;
}

int TPlannerLayout::ItemAt(QPoint point) const
{
    // Searched backwards, so the later item wins where two overlap. Items without a place have a
    // null rectangle, which contains no point.
    for (int i = int(ItemRects.size()) - 1; i >= 0; --i)
        if (ItemRects[i].contains(point))
            return i;
    return -1;
}

namespace {

// The rows a body item covers once clipped to the shown rows; one outside
// them takes the nearest shown row.
std::pair<int, int> ShownRows(const TPlannerItemSpan &span, const TPlannerMetrics &m)
{
    // An empty or reversed span still covers one row. With rows 16 to 41 shown, a span of 10 to 18
    // gives {16, 18}, and one of 44 to 46 gives {41, 42}.
    const int end = std::max(span.End, span.Begin + 1);
    if (end <= m.DisplayStart)
        return {m.DisplayStart, m.DisplayStart + 1};
    if (span.Begin > m.DisplayEnd)
        return {m.DisplayEnd, m.DisplayEnd + 1};
    return {std::max(span.Begin, m.DisplayStart), std::min(end, m.DisplayEnd + 1)};
}

} // namespace

TPlannerLayout LayoutPlanner(const TPlannerMetrics &metrics, const QList<TPlannerItemSpan> &spans)
{
    TPlannerLayout layout;
    layout.Metrics = metrics;
    TPlannerMetrics &m = layout.Metrics;
    // Corrected in the layout's own copy, which CellRect and the hit tests use later.
    m.Columns = std::max(0, m.Columns);
    m.DisplayEnd = std::max(m.DisplayEnd, m.DisplayStart);
    const int shared = std::max(0, m.ViewWidth - m.SidebarWidth);
    // Seven columns in the default 400 pixels would get 344 / 7 = 49 each, so the minimum of 64
    // applies and the content grows to 504, wider than the view.
    layout.ColumnWidth = m.Columns > 0 ? std::max(m.MinColumnWidth, shared / m.Columns) : 0;
    layout.ContentWidth = m.SidebarWidth + m.Columns * layout.ColumnWidth;
    // Spans whose column is out of range keep the null rectangle made here, so the indexes still
    // match `spans`.
    layout.ItemRects.resize(spans.size());

    // The band: all-day items stacked per column.
    QList<int> stack(m.Columns, 0);
    int deepest = 0;
    for (int i = 0; i < spans.size(); ++i) {
        const TPlannerItemSpan &span = spans[i];
        if (!span.Band || span.Column < 0 || span.Column >= m.Columns)
            continue;
        // The count so far is the item's level: a second all-day item in a column gets level 1,
        // and the band is then at least two rows high.
        const int level = stack[span.Column]++;
        deepest = std::max(deepest, level + 1);
        layout.ItemRects[i] = QRect(m.SidebarWidth + span.Column * layout.ColumnWidth,
                                    m.HeaderHeight + level * m.BandRowHeight, layout.ColumnWidth - m.Gap,
                                    m.BandRowHeight);
    }
    layout.BandHeight = deepest * m.BandRowHeight;
    // Has to be set before the body is placed, because CellRect builds on it.
    layout.GridTop = m.HeaderHeight + layout.BandHeight;
    layout.GridHeight = layout.RowCount() * m.RowHeight;

    // The body, one column at a time: lanes by begin, and each group of
    // items that overlap one another shares the column's width. A month
    // holds thousands of items: each column's are gathered in one pass.
    QList<QList<int>> bodyOfColumn(m.Columns);
    for (int i = 0; i < spans.size(); ++i)
        if (!spans[i].Band && spans[i].Column >= 0 && spans[i].Column < m.Columns)
            bodyOfColumn[spans[i].Column].append(i);
    QList<int> laneOf(spans.size(), 0);
    QList<int> firstRow(spans.size(), 0);
    for (int i = 0; i < spans.size(); ++i)
        firstRow[i] = ShownRows(spans[i], m).first;
    for (int column = 0; column < m.Columns; ++column) {
        QList<int> &order = bodyOfColumn[column];
        // Finding groups and free lanes relies on this order. Items starting in the same row keep
        // the order of `spans`.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return firstRow[a] < firstRow[b]; });
        QList<int> laneEnds;   // the row after each lane's last item
        QList<int> group;      // the current overlapping group
        int groupEnd = 0;
        // The lane width is known only once the group is complete, so its rectangles are made
        // here. With a column of 100, a gap of 3 and three lanes, each is 97 / 3 = 32 wide.
        auto closeGroup = [&] {
            const int lanes = std::max<int>(1, int(laneEnds.size()));
            const int width = (layout.ColumnWidth - m.Gap) / lanes;
            for (int i : group) {
                const auto [first, after] = ShownRows(spans[i], m);
                const QRect top = layout.CellRect(column, first);
                layout.ItemRects[i] = QRect(top.left() + laneOf[i] * width, top.top(), width,
                                            (after - first) * m.RowHeight);
            }
            group.clear();
            laneEnds.clear();
        };
        for (int i : order) {
            const auto [first, after] = ShownRows(spans[i], m);
            // Ends are exclusive, so an item starting exactly at groupEnd overlaps nothing before
            // it and opens a new group.
            if (!group.isEmpty() && first >= groupEnd)
                closeGroup();
            int lane = 0;
            // For spans 0-4, 1-2 and 2-3 the third finds lane 0 taken until 4 but lane 1 free from
            // 2, so the group needs only two lanes.
            while (lane < laneEnds.size() && laneEnds[lane] > first)
                ++lane;
            if (lane == laneEnds.size())
                laneEnds.append(after);
            else
                laneEnds[lane] = after;
            laneOf[i] = lane;
            // After a group is closed groupEnd still holds the old value, so the first item of the
            // next one replaces it.
            groupEnd = group.isEmpty() ? after : std::max(groupEnd, after);
            group.append(i);
        }
        // The loop closes a group only when a later item arrives, so the last one is closed here.
        if (!group.isEmpty())
            closeGroup();
    }
    return layout;
}
