/*
 * Paints and drives the to-do grid. The delegate draws the state column itself, because that cell
 * holds two pictures where an item normally has one, and leaves the other columns to its base. The
 * view sets up selection and editing, and turns keystrokes into a growing search text that the
 * model matches against the subjects.
 */
#include "windows/todo/TasksGrid.h"

#include "shell/controls/FocusColumns.h"
#include "windows/todo/TasksGridModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>

TTasksGridDelegate::TTasksGridDelegate(QObject *parent, TTreeEditFactory factory)
    : TTreeEditDelegate(parent, std::move(factory))
{
}

void TTasksGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (index.column() != tcState) {
        TTreeEditDelegate::paint(painter, option, index);
        return;
    }
    // The state picture (deleted, changed) and then the storage picture,
    // each 16 pixels, over the cell's usual background.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // initStyleOption has put the storage picture into the option. Without clearing it, the style
    // would draw it as well, at its own place.
    opt.icon = QIcon();
    opt.features &= ~QStyleOptionViewItem::HasDecoration;
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    const int size = 16;
    // In a row 24 pixels high the pictures start (24 - 16) / 2 = 4 pixels down, at 2 and 20 pixels
    // from the cell's left edge.
    const int top = opt.rect.top() + (opt.rect.height() - size) / 2;
    int left = opt.rect.left() + 2;
    // A state of -1 means no picture. The storage picture keeps its place all the same, so it
    // lines up in every row.
    const int state = index.data(TTasksGridModel::StateImageRole).toInt();
    if (state >= 0 && Images)
        Images(state).paint(painter, QRect(left, top, size, size));
    left += size + 2;
    const QIcon storage = qvariant_cast<QIcon>(index.data(Qt::DecorationRole));
    storage.paint(painter, QRect(left, top, size, size));
}

QSize TTasksGridDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = TTreeEditDelegate::sizeHint(option, index);
    // Only the height is fixed; the width remains the base's.
    size.setHeight(RowHeight);
    return size;
}

TTasksGrid::TTasksGrid(QWidget *parent) : QTreeView(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    setDragEnabled(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    header()->setSortIndicatorShown(true);
    header()->setSectionsClickable(true);
}

void TTasksGrid::setModel(QAbstractItemModel *model)
{
    QTreeView::setModel(model);
    // The row moves with a click on the picture columns; the focused column
    // stays where it was.
    LimitFocusColumns(this, tcDone);
}

TTasksGridModel *TTasksGrid::Rows() const
{
    return qobject_cast<TTasksGridModel *>(model());
}

void TTasksGrid::keyboardSearch(const QString &search)
{
    TTasksGridModel *rows = Rows();
    if (!rows || search.isEmpty())
        return;
    // Keys typed within the system's input interval build one text. At 400 ms, "b" and then "u"
    // after 300 ms look for "bu", but after 500 ms only for "u". The timer is invalid before the
    // first key.
    const bool goOn = TypedTimer.isValid() && TypedTimer.elapsed() <= QApplication::keyboardInputInterval();
    TypedTimer.restart();
    Typed = goOn ? Typed + search : search;
    // The focused row itself is searched first, so a longer text can stay on the row it already
    // matches.
    const int start = currentIndex().isValid() ? currentIndex().row() : 0;
    const int row = rows->FindIncremental(Typed, start);
    if (row < 0)
        return;
    // The focus keeps its column while it moves to the found row; without a current cell it goes
    // to the subject.
    const int column = currentIndex().isValid() ? currentIndex().column() : int(tcSubject);
    setCurrentIndex(rows->index(row, column));
    scrollTo(currentIndex());
}
