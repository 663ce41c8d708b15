// The contact editor's notes list: its rows and how a note is drawn.

#include "windows/phonebook/editor/NotesListModel.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

// Room around each band's text.
constexpr int BandMargin = 2;

// Measuring in sizeHint and drawing in paint both use these flags. If the two wrapped differently,
// a note's last lines would be cut off or leave a gap below them.
int TextFlags()
{
    return Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
}

} // namespace

TNotesListModel::TNotesListModel(QObject *parent) : QAbstractListModel(parent) {}

int TNotesListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is itself a note, and a note has no rows below it.
    return parent.isValid() ? 0 : int(items_.size());
}

QVariant TNotesListModel::data(const QModelIndex &index, int role) const
{
    const TNoteItem *item = index.isValid() ? Item(index.row()) : nullptr;
    if (!item)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        // What a screen reader says: the label, then the text, as drawn.
        return item->Label + QStringLiteral(": ") + item->Text;
    case Qt::ToolTipRole:
        return item->Text;
    case LabelRole:
        return item->Label;
    case TextRole:
        return item->Text;
    case FieldRole:
        // The pointer travels as void *, so a reader takes it out with value<void *>() and casts
        // it back to the field's type.
        return QVariant::fromValue(static_cast<void *>(item->Field));
    default:
        return QVariant();
    }
}

const TNoteItem *TNotesListModel::Item(int row) const
{
    // The pointer leads into items_, so it holds only until the list next changes.
    return row >= 0 && row < items_.size() ? &items_.at(row) : nullptr;
}

void TNotesListModel::Append(const TNoteItem &item)
{
    // The new note's row is the count before appending: with three notes it becomes row 3. The
    // view must be told the row before items_ grows.
    const int row = int(items_.size());
    beginInsertRows(QModelIndex(), row, row);
    items_.append(item);
    endInsertRows();
}

void TNotesListModel::Remove(int row)
{
    // Checked before beginRemoveRows, so that a row outside the list never leaves a begin call
    // without its end.
    if (row < 0 || row >= items_.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    items_.removeAt(row);
    endRemoveRows();
}

void TNotesListModel::Clear()
{
    beginResetModel();
    items_.clear();
    endResetModel();
}

void TNotesListModel::Replace(int row, const TNoteItem &item)
{
    if (row < 0 || row >= items_.size())
        return;
    // The new text may need more or fewer lines: the view lays the notes
    // out again.
    Q_EMIT layoutAboutToBeChanged();
    items_[row] = item;
    Q_EMIT layoutChanged();
    const QModelIndex changed = index(row);
    Q_EMIT dataChanged(changed, changed);
}

void TNotesListModel::Swap(int first, int second)
{
    if (first == second || first < 0 || second < 0 || first >= items_.size() || second >= items_.size())
        return;
    // Persistent indexes are left alone, so a view's current row keeps its number and afterwards
    // shows the other note. To follow the moved note, the current index has to be set to its new
    // row.
    Q_EMIT layoutAboutToBeChanged();
    items_.swapItemsAt(first, second);
    Q_EMIT layoutChanged();
}

// ---- drawing ----

int TNotesDelegate::LabelBandHeight(const QFont &font)
{
    return QFontMetrics(font).height() + 2 * BandMargin;
}

QSize TNotesDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The list asks before it has placed the item: the text wraps at the
    // width the list shows.
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    const int shown = view ? view->viewport()->width() : option.rect.width();
    // A viewport 200 wide leaves 196 for the text. Below 40 the width counts as 40, so a list not
    // yet laid out does not wrap at almost nothing.
    const int width = std::max(shown, 40) - 2 * BandMargin;
    const QFontMetrics metrics(option.font);
    const QString text = index.data(TNotesListModel::TextRole).toString();
    // The height of 100000 only means "no limit" for wrapping. An empty note still gets one line.
    // With a font 16 high and two lines of text, the item is 20 + 32 + 4 = 56 high.
    const int textHeight =
        std::max(metrics.height(), metrics.boundingRect(QRect(0, 0, width, 100000), TextFlags(), text).height());
    return QSize(width + 2 * BandMargin, LabelBandHeight(option.font) + textHeight + 2 * BandMargin);
}

void TNotesDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    const QPalette &palette = option.palette;
    const bool selected = option.state & QStyle::State_Selected;
    const int bandHeight = LabelBandHeight(option.font);
    const QRect labelBand(option.rect.left(), option.rect.top(), option.rect.width(), bandHeight);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. An item 56 high from 0
    // with a band of 20 has its label in 0 to 19 and its text band from 20, 55 - 19 = 36 high.
    const QRect textBand(option.rect.left(), labelBand.bottom() + 1, option.rect.width(),
                         option.rect.bottom() - labelBand.bottom());

    painter->fillRect(labelBand, palette.color(QPalette::Button));
    QFont link = option.font;
    link.setUnderline(true);
    painter->setFont(link);
    painter->setPen(QColor(Qt::blue));
    painter->drawText(labelBand.adjusted(BandMargin, BandMargin, -BandMargin, -BandMargin),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      index.data(TNotesListModel::LabelRole).toString());

    // Selection colours the text band alone; the label keeps its link look.
    painter->fillRect(textBand, palette.color(selected ? QPalette::Highlight : QPalette::Base));
    painter->setFont(option.font);
    painter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(textBand.adjusted(BandMargin, BandMargin, -BandMargin, -BandMargin), TextFlags(),
                      index.data(TNotesListModel::TextRole).toString());
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(palette.color(QPalette::Text), 1, Qt::DotLine));
        // A one-pixel outline reaches one pixel past the rectangle's width and height, so it is
        // shrunk to stay inside the item.
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}
