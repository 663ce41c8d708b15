#pragma once
// How the country-code page draws its two lists: rows 18 pixels high in
// alternating info and window colours, the name elided at the end, the code
// in blue ending 2 pixels before the right edge. An item's text is the name,
// a TAB and the code.

#include <QStyledItemDelegate>

class TCodeListDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int RowHeight = 18;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
