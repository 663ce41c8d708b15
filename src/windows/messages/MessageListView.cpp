/*
 * Paints the message list and starts drags from it. The delegate draws the cells from
 * TMessageListModel's roles, so its columns and picture numbers must agree with that model. The
 * view adds the text for a list without visible rows, which painting works out by itself while the
 * accessibility text waits for a call of UpdateEmptyText. Dragging hangs on one flag: a left press
 * arms it, a long enough move uses it up, and a release clears it.
 */
#include "windows/messages/MessageListView.h"

#include "windows/messages/MessageListModel.h"
#include "windows/messages/MessagesImages.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace {

const QColor UnreadContentColour(58, 110, 165);
const QColor SecondLineColour(96, 96, 144);

} // namespace

void TMessageListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // A row whose message is gone paints nothing.
    if (!index.data(TMessageListModel::EntryIdRole).isValid())
        return;
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette &palette = option.palette;
    // Font and pen are changed below; without the matching restore they would carry over into the
    // next cell painted.
    painter->save();
    painter->fillRect(option.rect, selected ? palette.highlight() : palette.base());
    // Selection wins over the unread colour, which might not be legible on the highlight.
    QColor text = selected ? palette.highlightedText().color()
                           : (index.data(TMessageListModel::ContentReadRole).toBool() ? palette.text().color()
                                                                                      : UnreadContentColour);
    QFont font = option.font;
    QRect cell = option.rect;
    const int column = index.column();
    // Columns 0-2 and the start of column 3 carry pictures, centred in the
    // row's height.
    const auto drawPicture = [&](int image, int left, const QRect &band) {
        // A null icon draws nothing. In a band 40 high the 16-pixel picture starts 12 below the
        // top.
        const QIcon picture = MessagesIcon(image);
        if (!picture.isNull())
            picture.paint(painter, QRect(left, band.top() + (band.height() - 16) / 2, 16, 16));
    };
    const int image = index.data(TMessageListModel::ImageIndexRole).toInt();
    if (column <= TMessageListModel::ColumnPriority) {
        const int left = cell.left() + (cell.width() - 16) / 2;
        drawPicture(image, left, cell);
        // Drawn second and at the same place, so the deleted mark lies over the storage picture.
        if (const int mark = index.data(TMessageListModel::StateImageRole).toInt(); mark >= 0)
            drawPicture(mark, left, cell);
    } else if (column == TMessageListModel::ColumnDescription && image >= 0) {
        // The attachment or link mark belongs to the first line: the body
        // below starts further left and stays readable.
        drawPicture(image, cell.left() + 3, cell.adjusted(0, 0, 0, -cell.height() / 2));
    }
    const QString shown = index.data().toString();
    if (column == TMessageListModel::ColumnDescription) {
        // The cell is split at half its height. The upper text starts at 22 because the picture
        // takes 3 to 19, and it keeps that inset without a picture, so the details line up from
        // row to row.
        QRect upper = cell.adjusted(22, 0, 0, -cell.height() / 2);
        QRect lower = cell.adjusted(6, cell.height() / 2, 0, 0);
        QFont bold = font;
        bold.setBold(true);
        painter->setFont(bold);
        painter->setPen(text);
        // Cut with the bold font's own metrics: measured in the plain font, wide text would run
        // past the cell.
        painter->drawText(upper, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          QFontMetrics(bold).elidedText(shown, Qt::ElideRight, upper.width()));
        painter->setFont(font);
        painter->setPen(selected ? palette.highlightedText().color() : SecondLineColour);
        const QString second = index.data(TMessageListModel::SecondLineRole).toString();
        painter->drawText(lower, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          QFontMetrics(font).elidedText(second, Qt::ElideRight, lower.width()));
    } else if (column >= TMessageListModel::ColumnSize) {
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
        if (column == TMessageListModel::ColumnSize) {
            alignment = Qt::AlignRight | Qt::AlignVCenter;
            cell.adjust(0, 0, -2, 0);
        } else if (column == TMessageListModel::ColumnDate) {
            cell.adjust(10, 0, 0, 0);
        } else {
            cell.adjust(6, 0, 0, 0);
            if (!selected && !(option.state & QStyle::State_HasFocus))
                text = SecondLineColour;
            else
                text = selected ? palette.highlightedText().color() : palette.base().color();
        }
        painter->setFont(font);
        painter->setPen(text);
        painter->drawText(cell, alignment | Qt::TextSingleLine,
                          QFontMetrics(font).elidedText(shown, Qt::ElideRight, cell.width()));
    }
    painter->restore();
}

int TMessageListDelegate::RowHeight(const QFont &font)
{
    // A font 16 high gives rows of 40. The painter halves this height, so each line gets half of
    // the spare 8.
    return 2 * QFontMetrics(font).height() + 8;
}

QSize TMessageListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The width stays the base class's; the height depends on the font alone, as the view's
    // uniform row heights require.
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(RowHeight(option.font));
    return size;
}

TMessageListView::TMessageListView(QWidget *parent) : QTreeView(parent)
{
    setItemDelegate(new TMessageListDelegate(this));
    // Lets the view measure one row and use its height for the rest, which matters with thousands
    // of messages.
    setUniformRowHeights(true);
    setRootIsDecorated(false);
    setAllColumnsShowFocus(true);
}

QString TMessageListView::EmptyViewText()
{
    return tr("There are no messages in this view");
}

bool TMessageListView::NoVisibleRows() const
{
    const QAbstractItemModel *rows = model();
    if (!rows)
        return true;
    // Filtered rows are hidden in the view and still counted by the model, so the count alone is
    // not enough. The scan stops at the first visible row, which keeps it cheap enough for each
    // paint.
    for (int row = 0; row < rows->rowCount(); ++row) {
        if (!isRowHidden(row, {}))
            return false;
    }
    return true;
}

void TMessageListView::UpdateEmptyText()
{
    setAccessibleDescription(NoVisibleRows() ? EmptyViewText() : QString());
}

void TMessageListView::paintEvent(QPaintEvent *event)
{
    // The base class paints first, so the text lies over the empty background. The painter has to
    // be opened on the viewport, where a scroll area's content is drawn.
    QTreeView::paintEvent(event);
    if (!NoVisibleRows())
        return;
    QPainter painter(viewport());
    painter.setPen(palette().text().color());
    painter.setFont(font());
    painter.drawText(viewport()->rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, EmptyViewText());
}

// ---- dragging the selected messages ----------------------------------------------------

QString TMessageListView::MessagesMimeType()
{
    return QStringLiteral("application/x-zandrel-message-ids");
}

QDrag *TMessageListView::MakeMessagesDrag(const QPoint &pos)
{
    // Checked before anything is allocated, so a refusal leaves nothing to free.
    if (!DragAllowed || !DragAllowed(pos) || !model())
        return nullptr;
    QStringList ids;
    for (const QModelIndex &row : selectionModel()->selectedRows())
        ids.append(row.siblingAtColumn(TMessageListModel::ColumnDescription)
                       .data(TMessageListModel::EntryIdRole)
                       .toString());
    auto *data = new QMimeData;
    data->setData(MessagesMimeType(), ids.join(QLatin1Char('\n')).toLatin1());
    // The drag takes over the data object, and the view is its parent.
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    return drag;
}

void TMessageListView::mousePressEvent(QMouseEvent *event)
{
    // The base class goes first so that the press has changed the selection before a drag collects
    // it.
    QTreeView::mousePressEvent(event);
    dragArmed_ = event->button() == Qt::LeftButton;
    dragStart_ = event->position().toPoint();
}

void TMessageListView::mouseMoveEvent(QMouseEvent *event)
{
    // The distance is across plus down: with a start distance of 10, a move of 6 and 4 is enough.
    // Shorter moves go to the base class.
    if (dragArmed_ && (event->buttons() & Qt::LeftButton)
        && (event->position().toPoint() - dragStart_).manhattanLength() >= QApplication::startDragDistance()) {
        // Disarmed before the drag is even made: exec runs its own event loop, and a refused drag
        // is not tried again until the next press.
        dragArmed_ = false;
        if (QDrag *drag = MakeMessagesDrag(dragStart_)) {
            drag->exec(Qt::MoveAction, Qt::MoveAction);
            // The drag swallows the button's release, so the view is told itself that the press is
            // over; otherwise it could go on selecting with the mouse.
            setState(NoState);
            return;
        }
    }
    QTreeView::mouseMoveEvent(event);
}

void TMessageListView::mouseReleaseEvent(QMouseEvent *event)
{
    dragArmed_ = false;
    QTreeView::mouseReleaseEvent(event);
}
