/*
 * Draws the drop-down of a type list and fills the list with kinds. AddEntryTypeItem stores a
 * picture number under EntryTypeImageRole beside the text and the kind, and paint turns that
 * number back into an icon through StandardTreeImage. sizeHint makes room for the indent that
 * paint uses. UseEntryTypeDelegate connects the drawing to one list.
 */
#include "windows/calendaredit/EntryTypeDelegate.h"

#include "shell/PhoneTree.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPainter>

namespace {

constexpr int TypeItemHeight = 16;
constexpr int TypeTextIndent = 20;
// Only the four kinds an editor lists have a name to draw.
constexpr int TypeItemsWithText = 4;

} // namespace

void TEntryTypeDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette &palette = option.palette;
    painter->save();
    painter->fillRect(option.rect, selected ? palette.highlight() : palette.base());
    const QRect box = option.rect;
    const int image = index.data(EntryTypeImageRole).isValid() ? index.data(EntryTypeImageRole).toInt() : -1;
    const QIcon icon = StandardTreeImage(image);
    if (!icon.isNull()) {
        // Centred in height: a row 20 high puts the 16-pixel picture 2 pixels below its top.
        const QRect picture(box.left() + 1, box.top() + (box.height() - TypeItemHeight) / 2, TypeItemHeight,
                            TypeItemHeight);
        icon.paint(painter, picture);
    }
    if (index.row() >= 0 && index.row() < TypeItemsWithText) {
        painter->setPen(selected ? palette.highlightedText().color() : palette.text().color());
        painter->drawText(box.adjusted(TypeTextIndent, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          index.data(Qt::DisplayRole).toString());
    }
    painter->restore();
}

QSize TEntryTypeDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Never lower than the picture, and higher when the font needs it.
    size.setHeight(qMax(TypeItemHeight, option.fontMetrics.height()));
    size.setWidth(size.width() + TypeTextIndent);
    return size;
}

void AddEntryTypeItem(QComboBox *list, const QString &text, int kind, int image)
{
    list->addItem(StandardTreeImage(image), text, kind);
    // addItem appends, so the new item is the last one.
    list->setItemData(list->count() - 1, image, EntryTypeImageRole);
}

void UseEntryTypeDelegate(QComboBox *list)
{
    list->setItemDelegate(new TEntryTypeDelegate(list));
    // The name is copied now, so the list must have its accessible name before this call.
    list->view()->setAccessibleName(list->accessibleName());
}
