/*
 * Draws and measures the phone column of a number list, leaving other columns to the standard
 * delegate. The style paints the cell without its text, then picture, number and label are put on
 * top. Measuring and painting share NumberFont and the same indent, so a change to one must be
 * made in the other.
 */
#include "windows/messages/MessageRecipientDelegate.h"

#include "shell/PhoneTree.h"
#include "windows/messages/MessageRecipientRows.h"

#include <QApplication>
#include <QPainter>

namespace {

// The main window's tree pictures of a telephone and a mobile field.
constexpr int TelephoneImage = 144;
constexpr int MobileImage = 79;
// The number starts right of its 16-pixel picture.
constexpr int NumberTextIndent = 18;
// Room kept right of the text, as the style keeps it.
constexpr int NumberTextEnd = 4;

} // namespace

TNumberRowDelegate::TNumberRowDelegate(bool showLabels, QObject *parent)
    : QStyledItemDelegate(parent), showLabels_(showLabels)
{
}

// Works on a copy, so the label can still be drawn in the option's plain font.
QFont TNumberRowDelegate::NumberFont(const QFont &font, const QModelIndex &index) const
{
    QFont number = font;
    if (BoldDefaultNumbers && index.data(TNumberRowsModel::DefaultRole).toBool())
        number.setBold(true);
    return number;
}

QSize TNumberRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (index.column() != TNumberRowsModel::PhoneColumn)
        return size;
    // A number 80 pixels wide needs 18 + 80 + 4 = 102; a label of 40 pixels with its brackets
    // makes it 142.
    int width = NumberTextIndent
                + QFontMetrics(NumberFont(option.font, index)).horizontalAdvance(index.data().toString())
                + NumberTextEnd;
    const QString label = index.data(TNumberRowsModel::LabelRole).toString();
    if (showLabels_ && !label.isEmpty())
        width += option.fontMetrics.horizontalAdvance(QStringLiteral(" (") + label + QLatin1Char(')'));
    // Never narrower than the standard hint.
    size.setWidth(qMax(size.width(), width));
    return size;
}

void TNumberRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (index.column() != TNumberRowsModel::PhoneColumn) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QString value = cell.text;
    // Emptied so that the style does not draw the number as well, which would put it under the
    // picture and the text drawn below.
    cell.text.clear();
    QStyle *style = cell.widget ? cell.widget->style() : QApplication::style();
    // Background, selection and focus as the style draws them.
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);

    const bool selected = option.state & QStyle::State_Selected;
    const QRect rect = option.rect;
    const int image = index.data(TNumberRowsModel::KindRole).toInt() == 2 ? MobileImage : TelephoneImage;
    // Centred in height: in a row 20 pixels high the picture starts 2 below the top. It covers
    // pixels 1 to 16 from the left, just short of the text at 18.
    StandardTreeImage(image).paint(painter, QRect(rect.left() + 1, rect.top() + (rect.height() - 16) / 2, 16, 16));

    // Font and pen are changed below; the painter is shared with other cells and has to be given
    // back as it came.
    painter->save();
    const QFont font = NumberFont(option.font, index);
    painter->setFont(font);
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    QRect textRect = rect.adjusted(NumberTextIndent, 0, 0, 0);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, value);
    const QString label = index.data(TNumberRowsModel::LabelRole).toString();
    if (showLabels_ && !label.isEmpty()) {
        // The label starts where the number ends, measured in the number's own font, since bold
        // text is wider.
        textRect.setLeft(textRect.left() + QFontMetrics(font).horizontalAdvance(value));
        painter->setFont(option.font);
        painter->setPen(selected ? option.palette.color(QPalette::HighlightedText) : QColor(Qt::darkCyan));
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral(" (") + label + QLatin1Char(')'));
    }
    painter->restore();
}
