#pragma once
// TDayPlanner: the planner grid of the calendar window's "Planner" page.
// Qt has no day planner, so this draws its own: header captions, the
// all-day band, the time sidebar, the rows of the display unit and the
// items, and answers which item or cell lies under a point. Items are shown
// and selected, never moved or resized with the mouse.

#include "windows/calendar/PlannerLayout.h"
#include "windows/calendar/PlannerOptions.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QDate>
#include <QIcon>
#include <QSet>
#include <QStringList>

#include <functional>

class T7650CalendarBasicEntry;

struct TPlannerItem
{
    int Begin = 0; // rows from midnight
    int End = 1;
    int Column = 0;
    bool Band = false;
    QString Caption;
    QString Text;
    QIcon Picture;
    QColor Color = Qt::white;
    // Not owned: the entry the item shows.
    T7650CalendarBasicEntry *Entry = nullptr;
    // The item on the entry's own start day (others are a repeat's copies).
    bool Base = false;
};

class TDayPlanner : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit TDayPlanner(QWidget *parent = nullptr);

    // An update bracket: nothing is laid out or painted until the last end.
    void BeginUpdate() { ++UpdateDepth; }
    void EndUpdate();

    // Caption 0 lies over the sidebar; caption i + 1 over column i.
    void SetHeaderCaptions(const QStringList &captions);
    QStringList HeaderCaptions() const { return Captions; }
    // The days of the columns (for weekends, today and the header styles)
    // and the window's current day (underlined in the header).
    void SetColumnDays(const QList<QDate> &days, const QDate &currentDay);
    int ColumnCount() const { return int(Days.size()); }

    void SetRanges(const TPlannerRanges &ranges);
    const TPlannerRanges &Ranges() const { return Range; }
    // Today's current-time cell; default yellow.
    QColor CurrentTimeColor = QColor(255, 255, 0);
    // The time the current-time cell follows; tests fix it.
    void SetNow(const QDateTime &now);

    void ClearItems();
    void RemoveItemsOf(const T7650CalendarBasicEntry *entry);
    // The items of all of them, laid out once.
    void RemoveItemsOf(const QSet<const T7650CalendarBasicEntry *> &entries);
    int AddItem(const TPlannerItem &item);
    int ItemCount() const { return int(Items.size()); }
    const TPlannerItem &Item(int index) const { return Items[index]; }

    // Rows of the display unit from midnight.
    int CellIndexOf(const QTime &time) const;
    QTime CellTime(int row) const;
    // In viewport coordinates.
    int ItemAt(QPoint point) const;
    bool CellAt(QPoint point, int *column, int *row) const;
    int HeaderSectionAt(QPoint point) const;
    QRect ItemRect(int index) const; // viewport coordinates
    QRect CellRect(int column, int row) const;

    QList<int> SelectedItems() const;
    void SelectItem(int index, bool add);
    void ClearSelection();
    int SelectedColumn() const { return SelColumn; }
    int SelectedRow() const { return SelRow; }
    // Scrolls the grid so that the row is the top shown row.
    void ScrollToRow(int row);
    int TopRow() const;

    const TPlannerLayout &Layout() const { return Geometry; }

    // The hint shown over an item; none without it.
    std::function<QString(int item)> ItemHint;

Q_SIGNALS:
    void ItemSelected(int item);
    void ItemDoubleClicked(int item);
    void CellSelected(int column, int row);
    void CellDoubleClicked(int column, int row);
    void HeaderClicked(int section);
    void HeaderDoubleClicked(int section);
    void PlannerMouseDown();
    void PlannerMouseUp();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // The view paints its days itself; its surface is what a screen reader
    // meets first, named in the language the user chose last.
    void NameView();
    void Relayout();
    QPoint ToContent(QPoint point) const;
    QRect ToViewport(QRect rect) const;
    QString RowLabel(int row) const;
    bool IsActiveCell(int column, int row) const;
    void PaintGrid(class QPainter &painter);
    void PaintItem(class QPainter &painter, int index);
    void PaintHeader(class QPainter &painter);
    void UpdateAccessibleText();

    int UpdateDepth = 0;
    QStringList Captions;
    QList<QDate> Days;
    QDate CurrentDay;
    TPlannerRanges Range;
    QDateTime Now;
    bool NowFixed = false;
    QList<TPlannerItem> Items;
    QSet<int> Selected;
    int SelColumn = -1;
    int SelRow = -1;
    TPlannerLayout Geometry;
};
