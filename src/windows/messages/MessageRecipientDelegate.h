#pragma once
// How the recipients dialog paints a number row's phone column: the
// telephone or mobile picture, the number (bold for a contact's default
// number for messages while the phonebook option asks for it) and, in the
// contacts list, the field's label in brackets in teal.

#include <QStyledItemDelegate>

class TNumberRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    TNumberRowDelegate(bool showLabels, QObject *parent = nullptr);

    bool BoldDefaultNumbers = true;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // The phone column's width is what paint draws: picture, number, label.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QFont NumberFont(const QFont &font, const QModelIndex &index) const;

    bool showLabels_;
};
