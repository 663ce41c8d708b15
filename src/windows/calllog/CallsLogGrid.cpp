#include "windows/calllog/CallsLogGrid.h"

#include "services/log/n7650log.h"
#include "shell/controls/TextDrawing.h"
#include "windows/calllog/CallsLogModel.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

const QColor TCallsLogDelegate::SortColumnColor(247, 247, 255);

namespace {

const QColor SilverColor(192, 192, 192);
const QColor GreyColor(128, 128, 128);

// The offset at which the window draws its own cell texts, and the pixel
// of the grey shadow drawn under a text not on the phone.
constexpr int OwnTextIndent = 8;
constexpr int OwnTextShadow = 1;

QRect TextRect(const QRect &cell, int dx, int dy)
{
    return cell.adjusted(dx, dy, 0, 0);
}

// The width the window's own drawing of `text` takes in a cell.
int OwnTextWidth(const QFontMetrics &metrics, const QString &text)
{
    return metrics.horizontalAdvance(text) + 2 * OwnTextIndent + OwnTextShadow;
}

// Whether `column` holds a text rather than a picture.
bool TextColumn(int column)
{
    return column > lcKind && column != lcPhoto;
}

} // namespace

TCallsLogDelegate::TCallsLogDelegate(TCallsLogModel &model, QObject *parent)
    : QStyledItemDelegate(parent), model_(model)
{}

QSize TCallsLogDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const QVariant fixed = index.data(Qt::SizeHintRole);
    if (fixed.isValid())
        size.setHeight(fixed.toSize().height());
    // The texts this delegate draws itself sit further in than the style's:
    // a column fitted to the style's measure would cut their last letters.
    if (TextColumn(index.column()))
        size.setWidth(qMax(size.width(), OwnTextWidth(option.fontMetrics, index.data(Qt::DisplayRole).toString())));
    return size;
}

bool TCallsLogDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                  const QModelIndex &index)
{
    // A text longer than its cell (a message's, a connection's traffic on a
    // small screen, where the row shows without sideways scrolling) is read
    // whole under the pointer.
    if (event && view && event->type() == QEvent::ToolTip && index.isValid() && TextColumn(index.column())) {
        const QString text = index.data(Qt::DisplayRole).toString();
        if (!text.isEmpty() && OwnTextWidth(option.fontMetrics, text) > option.rect.width()) {
            QToolTip::showText(event->globalPos(), text, view->viewport(), option.rect);
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

void TCallsLogDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int column = index.column();
    const bool selected = option.state & QStyle::State_Selected;
    const bool sortColumn = column == model_.SortColumn;
    const TLogEventRecord *event = model_.EventAt(index.row());
    if (!event)
        return;
    const TLogRecordData &row = model_.RowData(index.row());
    const QString text = index.data(Qt::DisplayRole).toString();
    auto fill = [&] {
        painter->fillRect(option.rect, selected ? option.palette.highlight()
                                                : QBrush(sortColumn ? SortColumnColor : option.palette.base().color()));
    };
    auto draw = [&](const QColor &color, int dx, int dy) {
        painter->setPen(color);
        // Cut as the style cuts the other cells: with an ellipsis.
        const QRect room = TextRect(option.rect, dx, dy);
        painter->drawText(room, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                          option.fontMetrics.elidedText(text, Qt::ElideRight, room.width() - OwnTextIndent));
    };

    if (column == lcPhoto) {
        fill();
        if (model_.ShowPhotos && !row.Photo.isNull()) {
            QRect target(QPoint(), row.Photo.size());
            target.moveCenter(option.rect.center());
            painter->drawImage(target, row.Photo);
        } else if (!row.HasContact && !selected) {
            painter->fillRect(option.rect, option.palette.base());
        }
        return;
    }
    const bool textColumn = column == lcNumber || column >= lcRemoteParty;
    painter->save();
    if (event->NotOnPhone && textColumn && !selected) {
        fill();
        draw(SilverColor, OwnTextIndent + OwnTextShadow, 3);
        draw(GreyColor, OwnTextIndent, 2);
    } else if (!row.HasContact && column == lcNumber) {
        fill();
        if (selected) {
            draw(option.palette.highlightedText().color(), OwnTextIndent, 2);
        } else {
            draw(SilverColor, OwnTextIndent + OwnTextShadow, 3);
            draw(Qt::red, OwnTextIndent, 2);
        }
    } else if (sortColumn && column > lcKind) {
        fill();
        draw(selected ? option.palette.highlightedText().color() : option.palette.text().color(), OwnTextIndent, 2);
    } else {
        QStyleOptionViewItem normal = option;
        if (sortColumn && !selected)
            normal.backgroundBrush = SortColumnColor;
        QStyledItemDelegate::paint(painter, normal, index);
    }
    painter->restore();
}

TLogRecordsList::TLogRecordsList(QWidget *parent) : QTreeView(parent)
{
    setObjectName(QStringLiteral("LogRecordsList"));
    setAccessibleName(tr("Log records"));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    // Photos start hidden, and rows without them have one height: the view
    // need not ask each of thousands of rows for its height to place the
    // current one. Showing photos gives each row its own.
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // Fitting a column to its contents measures the rows in view: a log's
    // thousands of rows, each texts shaped anew, would hold the first
    // showing of the window, and every later resize of it.
    header()->setResizeContentsPrecision(0);
}

QString TLogRecordsList::EmptyText() const
{
    return LoadFailed ? tr("Events log is empty due errors in load/save operations.\rBut you can read data from "
                           "phone to view actual information")
                      : tr("There is nothing to display");
}

void TLogRecordsList::paintEvent(QPaintEvent *event)
{
    QTreeView::paintEvent(event);
    if (model() && model()->rowCount() > 0)
        return;
    QPainter painter(viewport());
    QFont font = painter.font();
    font.setPointSize(9);
    painter.setFont(font);
    const QRect client = viewport()->rect();
    const int doubleHeight = 2 * painter.fontMetrics().height();
    int margin = 64;
    if (client.height() < doubleHeight + 64)
        margin = client.height() - doubleHeight;
    DrawTextInRect(painter, client, EmptyText(), margin);
}
