/*
 * Shows calendar items in day columns and turns mouse positions into signals about header
 * sections, items or cells. Changes to items, days, captions or ranges go through Relayout, which
 * rebuilds Geometry, the scroll ranges and the accessible text; painting and hit tests then read
 * that stored Geometry. Geometry is in content coordinates, and ToContent and ToViewport convert
 * by the scroll position. Items, Geometry.ItemRects and Selected share one index, so removing
 * items clears the selection. Bulk changes belong between BeginUpdate and EndUpdate, which leave a
 * single layout at the end.
 */
#include "windows/calendar/DayPlanner.h"

#include "shell/controls/ColorButton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QHelpEvent>

#include <algorithm>

TDayPlanner::TDayPlanner(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent fills the whole viewport itself, so Qt need not clear it first.
    viewport()->setAutoFillBackground(false);
    NameView();
    // One empty caption for the sidebar; there are no columns until SetColumnDays gives their
    // days.
    Captions = QStringList{QString()};
    Relayout();
}

void TDayPlanner::NameView()
{
    viewport()->setAccessibleName(tr("Day view"));
}

void TDayPlanner::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        NameView();
}

// Brackets nest: with a depth of 2 the first end only counts down and the second lays out. An end
// without a begin is ignored, so the depth cannot go below zero.
void TDayPlanner::EndUpdate()
{
    if (UpdateDepth > 0 && --UpdateDepth == 0)
        Relayout();
}

void TDayPlanner::SetHeaderCaptions(const QStringList &captions)
{
    Captions = captions;
    Relayout();
}

// The number of days is the number of columns. Captions are set separately and need one entry more
// than there are days; a missing one is drawn empty.
void TDayPlanner::SetColumnDays(const QList<QDate> &days, const QDate &currentDay)
{
    Days = days;
    CurrentDay = currentDay;
    Relayout();
}

void TDayPlanner::SetRanges(const TPlannerRanges &ranges)
{
    Range = ranges;
    Relayout();
}

// An invalid time clears NowFixed, and painting goes back to the system clock. No layout is
// needed, since only colours and header fonts depend on the time.
void TDayPlanner::SetNow(const QDateTime &now)
{
    Now = now;
    NowFixed = now.isValid();
    viewport()->update();
}

void TDayPlanner::ClearItems()
{
    Items.clear();
    Selected.clear();
    Relayout();
}

void TDayPlanner::RemoveItemsOf(const T7650CalendarBasicEntry *entry)
{
    const qsizetype before = Items.size();
    Items.removeIf([entry](const TPlannerItem &item) { return item.Entry == entry; });
    if (Items.size() != before) {
        // The selection holds indexes, and a removal shifts those behind it: without item 2, the
        // old item 5 is item 4. Indexes a caller kept from AddItem go stale in the same way.
        Selected.clear();
        Relayout();
    }
}

void TDayPlanner::RemoveItemsOf(const QSet<const T7650CalendarBasicEntry *> &entries)
{
    const qsizetype before = Items.size();
    Items.removeIf([&entries](const TPlannerItem &item) { return entries.contains(item.Entry); });
    if (Items.size() != before) {
        Selected.clear();
        Relayout();
    }
}

// Each call lays out all items again unless an update bracket is open, so long lists should be
// added inside one.
int TDayPlanner::AddItem(const TPlannerItem &item)
{
    Items.append(item);
    Relayout();
    return int(Items.size()) - 1;
}

// Rounds down to the row that contains the time: with a 30-minute unit 09:45 is 585 / 30 = row 19,
// which CellTime turns back into 09:30. An invalid time gives row 0. Range.Unit must not be zero.
int TDayPlanner::CellIndexOf(const QTime &time) const
{
    return time.isValid() ? (time.hour() * 60 + time.minute()) / Range.Unit : 0;
}

QTime TDayPlanner::CellTime(int row) const
{
    return QTime(0, 0).addSecs(row * Range.Unit * 60);
}

// Only the grid scrolls vertically, so a point in the header or band keeps its y, while x is
// shifted everywhere. ToViewport undoes this and tells the two areas apart by the rectangle's top.
QPoint TDayPlanner::ToContent(QPoint point) const
{
    const int x = point.x() + horizontalScrollBar()->value();
    const int y = point.y() < Geometry.GridTop ? point.y() : point.y() + verticalScrollBar()->value();
    return {x, y};
}

QRect TDayPlanner::ToViewport(QRect rect) const
{
    const int dy = rect.top() >= Geometry.GridTop ? verticalScrollBar()->value() : 0;
    return rect.translated(-horizontalScrollBar()->value(), -dy);
}

int TDayPlanner::ItemAt(QPoint point) const
{
    const QPoint content = ToContent(point);
    // The band lies between the header and the grid, so points in it can hit items too; a point in
    // the header gives -1.
    if (point.y() >= Geometry.GridTop || point.y() >= Geometry.Metrics.HeaderHeight)
        return Geometry.ItemAt(content);
    return -1;
}

// Above the grid it returns false and leaves both outputs untouched.
bool TDayPlanner::CellAt(QPoint point, int *column, int *row) const
{
    if (point.y() < Geometry.GridTop)
        return false;
    return Geometry.CellAt(ToContent(point), column, row);
}

int TDayPlanner::HeaderSectionAt(QPoint point) const
{
    return Geometry.HeaderSectionAt(QPoint(point.x() + horizontalScrollBar()->value(), point.y()));
}

QRect TDayPlanner::ItemRect(int index) const
{
    // Checked against the laid-out rectangles, not Items: an item added inside an open update
    // bracket has no rectangle yet and gives an empty one.
    return index >= 0 && index < Geometry.ItemRects.size() ? ToViewport(Geometry.ItemRects[index]) : QRect();
}

QRect TDayPlanner::CellRect(int column, int row) const
{
    return ToViewport(Geometry.CellRect(column, row));
}

QList<int> TDayPlanner::SelectedItems() const
{
    // A QSet has no fixed order, so the indexes are sorted to give callers a stable, ascending
    // list.
    QList<int> items(Selected.begin(), Selected.end());
    std::sort(items.begin(), items.end());
    return items;
}

// With add the item is toggled; without it the item becomes the sole selection. An index out of
// range selects nothing, but without add it still clears the old selection. No signal is sent from
// here; mousePressEvent sends it.
void TDayPlanner::SelectItem(int index, bool add)
{
    if (!add)
        Selected.clear();
    if (index >= 0 && index < Items.size()) {
        if (add && Selected.contains(index))
            Selected.remove(index);
        else
            Selected.insert(index);
    }
    viewport()->update();
}

void TDayPlanner::ClearSelection()
{
    Selected.clear();
    viewport()->update();
}

// The scroll value is in pixels from the first displayed row: with DisplayStart 16 and rows 20
// pixels high, row 18 gives 40. The scroll bar clamps values outside its range.
void TDayPlanner::ScrollToRow(int row)
{
    verticalScrollBar()->setValue((row - Range.DisplayStart) * Geometry.Metrics.RowHeight);
}

// The division rounds down, so a partly hidden top row still counts: at 45 pixels with 20-pixel
// rows and DisplayStart 16 it is row 18. The floor of 1 prevents a division by zero.
int TDayPlanner::TopRow() const
{
    return Range.DisplayStart + verticalScrollBar()->value() / std::max(1, Geometry.Metrics.RowHeight);
}

// Takes row, band and header heights from the font, so text size drives the whole layout. Does
// nothing inside an update bracket; EndUpdate calls it again when the last one closes.
void TDayPlanner::Relayout()
{
    if (UpdateDepth > 0)
        return;
    TPlannerMetrics m;
    const QFontMetrics fm(font());
    m.RowHeight = fm.height() + 6;
    m.BandRowHeight = fm.height() + 4;
    m.HeaderHeight = fm.height() + 8;
    m.SidebarWidth = fm.horizontalAdvance(QStringLiteral("00:00")) + 16;
    m.MinColumnWidth = std::max(64, fm.horizontalAdvance(QStringLiteral("Wed, 30 Sep")) + 8);
    m.DisplayStart = Range.DisplayStart;
    m.DisplayEnd = Range.DisplayEnd;
    m.Columns = int(Days.size());
    m.ViewWidth = viewport()->width();
    // One span per item in the same order, which is what lets ItemRects[i] stand for Items[i].
    QList<TPlannerItemSpan> spans;
    spans.reserve(Items.size());
    for (const TPlannerItem &item : Items)
        spans.append(TPlannerItemSpan{item.Begin, item.End, item.Column, item.Band});
    Geometry = LayoutPlanner(m, spans);
    horizontalScrollBar()->setRange(0, std::max(0, Geometry.ContentWidth - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    // Only the part below the band scrolls vertically: a grid 960 pixels high with 400 shown gets
    // the range 0 to 560. If all of it fits, the range is 0 to 0.
    const int gridShown = std::max(0, viewport()->height() - Geometry.GridTop);
    verticalScrollBar()->setRange(0, std::max(0, Geometry.GridHeight - gridShown));
    verticalScrollBar()->setPageStep(std::max(1, gridShown));
    verticalScrollBar()->setSingleStep(m.RowHeight);
    UpdateAccessibleText();
    viewport()->update();
}

QString TDayPlanner::RowLabel(int row) const
{
    const QTime time = CellTime(row);
    // With units below an hour only full hours are labelled: at 30 minutes row 18 reads 09:00 and
    // row 19 stays blank.
    if (time.minute() != 0 && Range.Unit < 60)
        return {};
    switch (Range.HourType) {
    case TPlannerHourType::Hours24:
        return time.toString(QStringLiteral("HH:00"));
    case TPlannerHourType::Hours12:
        return time.toString(QStringLiteral("h AP"));
    // The suffix appears just at midnight and noon; other hours keep the number alone, so 15:00
    // becomes "3 PM" and then "3".
    case TPlannerHourType::AmPmOnce:
        if (time.hour() == 0)
            return QStringLiteral("12 AM");
        if (time.hour() == 12)
            return QStringLiteral("12 PM");
        return time.toString(QStringLiteral("h AP")).section(QLatin1Char(' '), 0, 0);
    }
    return {};
}

bool TDayPlanner::IsActiveCell(int column, int row) const
{
    // ActiveEnd is exclusive, unlike DisplayEnd, whose row is still painted.
    if (row < Range.ActiveStart || row >= Range.ActiveEnd)
        return false;
    const QDate day = Days.value(column);
    // Qt counts Monday as 1, so 1 to 5 are the weekdays; Saturday, Sunday and columns without a
    // valid day are not active.
    return day.isValid() && day.dayOfWeek() <= 5;
}

// The order matters, as later steps cover earlier ones. The grid comes first, then the strip above
// it is filled to hide rows and items scrolled up into it, and only then are the band items drawn,
// or the fill would erase them.
void TDayPlanner::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Base));
    PaintGrid(painter);
    // Header and band stay in place while the grid scrolls under them.
    painter.fillRect(QRect(0, 0, viewport()->width(), Geometry.GridTop), palette().color(QPalette::Window));
    for (int i = 0; i < Items.size(); ++i)
        if (Items[i].Band)
            PaintItem(painter, i);
    PaintHeader(painter);
}

void TDayPlanner::PaintGrid(QPainter &painter)
{
    const QPalette pal = palette();
    const QColor active = QColorOfTColor(Range.ActiveColor, pal);
    const QColor nonActive = QColorOfTColor(Range.NonActiveColor, pal);
    const QDateTime now = NowFixed ? Now : QDateTime::currentDateTime();
    // This is -1 when today is not among the columns, and then no cell matches.
    const int nowColumn = Days.indexOf(now.date());
    const int nowRow = CellIndexOf(now.time());
    painter.setPen(pal.color(QPalette::Mid));
    for (int row = Range.DisplayStart; row <= Range.DisplayEnd; ++row) {
        const QRect label = ToViewport(Geometry.RowLabelRect(row));
        // Rows scrolled out of sight are skipped before their columns are visited.
        if (label.bottom() < Geometry.GridTop || label.top() > viewport()->height())
            continue;
        for (int column = 0; column < Days.size(); ++column) {
            const QRect cell = ToViewport(Geometry.CellRect(column, row));
            if (cell.right() < 0 || cell.left() > viewport()->width())
                continue;
            QColor fill = IsActiveCell(column, row) ? active : nonActive;
            if (column == nowColumn && row == nowRow)
                fill = CurrentTimeColor;
            painter.fillRect(cell, fill);
            painter.drawLine(cell.topLeft(), cell.topRight());
            painter.drawLine(cell.topRight(), cell.bottomRight());
        }
    }
    for (int i = 0; i < Items.size(); ++i)
        if (!Items[i].Band)
            PaintItem(painter, i);
    // The sidebar over the grid, so that it stays when scrolled sideways.
    for (int row = Range.DisplayStart; row <= Range.DisplayEnd; ++row) {
        // Shifted by the vertical scroll only; ToViewport would move the labels sideways with the
        // columns.
        QRect label = Geometry.RowLabelRect(row).translated(0, -verticalScrollBar()->value());
        if (label.bottom() < Geometry.GridTop || label.top() > viewport()->height())
            continue;
        painter.fillRect(label, pal.color(QPalette::Window));
        painter.setPen(pal.color(QPalette::WindowText));
        painter.drawText(label.adjusted(2, 0, -4, 0), Qt::AlignRight | Qt::AlignTop, RowLabel(row));
    }
}

void TDayPlanner::PaintItem(QPainter &painter, int index)
{
    const TPlannerItem &item = Items[index];
    const QRect rect = ItemRect(index);
    // A month holds thousands of items; only the shown ones are drawn.
    if (rect.isEmpty() || !rect.intersects(viewport()->rect()))
        return;
    painter.save();
    // Keeps caption and text inside the item's box; the restore at the end removes the clip again
    // for the next item.
    painter.setClipRect(rect.adjusted(0, 0, 1, 1));
    painter.fillRect(rect, item.Color);
    painter.setPen(Selected.contains(index) ? palette().color(QPalette::Highlight) : QColor(Qt::black));
    // With a one-pixel pen drawRect reaches one pixel beyond the given width and height, hence the
    // -1. A selected item gets a second frame just inside, making its border two pixels thick.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    if (Selected.contains(index))
        painter.drawRect(rect.adjusted(1, 1, -2, -2));
    const QFontMetrics fm(font());
    int x = rect.left() + 3;
    if (!item.Picture.isNull()) {
        const int side = std::min(16, fm.height());
        item.Picture.paint(&painter, QRect(x, rect.top() + 2, side, side));
        x += side + 2;
    }
    painter.setPen(QColor(Qt::black));
    QRect captionRect(x, rect.top() + 1, rect.right() - x - 2, fm.height() + 2);
    painter.drawText(captionRect, Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(item.Caption, Qt::ElideRight, captionRect.width()));
    // The text takes what the caption leaves: in a box 40 pixels high with a 14-pixel font, the
    // caption ends at 16 and 22 pixels remain. Band items show the caption alone.
    const QRect textRect(rect.left() + 3, captionRect.bottom() + 1, rect.width() - 6, rect.bottom() - captionRect.bottom() - 1);
    if (!item.Band && textRect.height() > 0)
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, item.Text);
    painter.restore();
}

void TDayPlanner::PaintHeader(QPainter &painter)
{
    const QPalette pal = palette();
    const QDate today = NowFixed ? Now.date() : QDate::currentDate();
    painter.setPen(pal.color(QPalette::Mid));
    painter.drawLine(0, Geometry.Metrics.HeaderHeight - 1, viewport()->width(), Geometry.Metrics.HeaderHeight - 1);
    for (int column = 0; column < Days.size(); ++column) {
        const QRect rect = ToViewport(Geometry.ColumnRect(column));
        QFont f = font();
        const QDate day = Days[column];
        f.setBold(day == today);
        f.setUnderline(day == today && day == CurrentDay);
        painter.setFont(f);
        painter.setPen(pal.color(QPalette::WindowText));
        // Section 0 belongs to the sidebar, so column captions start at 1.
        painter.drawText(rect, Qt::AlignCenter, Captions.value(column + 1));
        painter.setPen(pal.color(QPalette::Mid));
        painter.drawLine(rect.topRight(), QPoint(rect.right(), Geometry.GridTop));
    }
    painter.setFont(font());
    // Filled after the columns, so that captions and band items scrolled left disappear under the
    // corner. The font is reset first, since the last column may have left it bold.
    painter.fillRect(QRect(0, 0, Geometry.Metrics.SidebarWidth, Geometry.GridTop), pal.color(QPalette::Window));
    painter.drawText(QRect(0, 0, Geometry.Metrics.SidebarWidth, Geometry.Metrics.HeaderHeight), Qt::AlignCenter, Captions.value(0));
}

void TDayPlanner::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    Relayout();
}

// The whole viewport is repainted because header, band and sidebar stay put on one axis or both;
// shifting the existing pixels would drag them along.
void TDayPlanner::scrollContentsBy(int, int)
{
    viewport()->update();
}

bool TDayPlanner::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        // Tooltip events arriving here carry viewport positions, which is what ItemAt expects.
        const int item = ItemAt(help->pos());
        if (item >= 0 && ItemHint)
            QToolTip::showText(help->globalPos(), ItemHint(item), viewport());
        else
            QToolTip::hideText();
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// Tests the header, then items, then cells, because items lie over the cells. The button is not
// checked, so a right click selects as well. PlannerMouseDown goes out before any selection
// changes.
void TDayPlanner::mousePressEvent(QMouseEvent *event)
{
    Q_EMIT PlannerMouseDown();
    const QPoint point = event->position().toPoint();
    const bool add = event->modifiers() & Qt::ControlModifier;
    const int section = HeaderSectionAt(point);
    if (section >= 0) {
        Q_EMIT HeaderClicked(section);
        return;
    }
    const int item = ItemAt(point);
    if (item >= 0) {
        // The selection changes before the signal, so a receiver already sees the new state in
        // SelectedItems.
        SelectItem(item, add);
        Q_EMIT ItemSelected(item);
        return;
    }
    int column = -1;
    int row = -1;
    if (CellAt(point, &column, &row)) {
        // A plain click on a cell drops the item selection; with Ctrl it stays and only the
        // selected cell moves.
        if (!add)
            Selected.clear();
        SelColumn = column;
        SelRow = row;
        viewport()->update();
        Q_EMIT CellSelected(column, row);
    }
}

void TDayPlanner::mouseReleaseEvent(QMouseEvent *)
{
    Q_EMIT PlannerMouseUp();
}

// Qt sends this in place of the second press, so a double click gives one PlannerMouseDown but two
// PlannerMouseUp. An item was already selected by the first press.
void TDayPlanner::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    const int section = HeaderSectionAt(point);
    if (section >= 0) {
        Q_EMIT HeaderDoubleClicked(section);
        return;
    }
    const int item = ItemAt(point);
    if (item >= 0) {
        Q_EMIT ItemDoubleClicked(item);
        return;
    }
    int column = -1;
    int row = -1;
    if (CellAt(point, &column, &row)) {
        SelColumn = column;
        SelRow = row;
        Q_EMIT CellDoubleClicked(column, row);
    }
}

void TDayPlanner::UpdateAccessibleText()
{
    // One pass over the items: a month holds thousands of them.
    QList<QStringList> captionsByColumn(Days.size());
    for (const TPlannerItem &item : Items)
        if (item.Column >= 0 && item.Column < Days.size())
            captionsByColumn[item.Column].append(item.Caption);
    QStringList lines;
    lines.reserve(Days.size() + Items.size());
    for (int column = 0; column < Days.size(); ++column) {
        lines.append(Captions.value(column + 1));
        // Each column's caption is followed by its items' captions in the order they were added,
        // one per line.
        lines.append(captionsByColumn[column]);
    }
    setAccessibleDescription(lines.join(QLatin1Char('\n')));
}
