// The country-code lists' rows.

#include "shell/options/CodeListDelegate.h"

#include <QApplication>
#include <QPainter>

// Paints the whole row without calling the base class, so background, texts and focus frame all
// have to be drawn here, in that order. The painter is shared with the view, hence the save and
// restore around the changes.
void TCodeListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    const QString name = text.section(QLatin1Char('\t'), 0, 0);
    // Everything after the first TAB: "Name", TAB, "123" gives the code "123", and a text without
    // a TAB gives an empty code.
    const QString code = text.section(QLatin1Char('\t'), 1);
    const QPalette &palette = option.palette;
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    painter->fillRect(option.rect, selected                ? palette.color(QPalette::Highlight)
                                   : index.row() % 2 == 1 ? palette.color(QPalette::ToolTipBase)
                                                          : palette.color(QPalette::Base));
    const QFontMetrics metrics(option.font);
    // Keeps room for four digits at the right, so a long name is elided before it meets the code.
    // With digits 28 pixels wide in all, a row of 200 leaves the name 166.
    const QRect nameRect(option.rect.left() + 4, option.rect.top(),
                         option.rect.width() - 4 - metrics.horizontalAdvance(QStringLiteral("9999")) - 2,
                         option.rect.height());
    painter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                      metrics.elidedText(name, Qt::ElideRight, qMax(0, nameRect.width())));
    painter->setPen(selected ? palette.color(QPalette::HighlightedText) : QColor(Qt::blue));
    painter->drawText(option.rect.adjusted(0, 0, -2, 0), Qt::AlignRight | Qt::AlignVCenter, code);
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.rect = option.rect;
        focus.palette = palette;
        QApplication::style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter);
    }
    painter->restore();
}

QSize TCodeListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Only the width follows the content; the height stays fixed whatever the font.
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), RowHeight);
}
