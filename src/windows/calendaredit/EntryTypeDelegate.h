#pragma once
// The drop-down of an entry editor's type list: each kind's picture at the
// left and its name beside it, on the window's colours. The texts stay in
// the list's model, where a screen reader finds them.

#include <QStyledItemDelegate>

class QComboBox;

// The item role that holds the kind's picture number in the tree's images.
inline constexpr int EntryTypeImageRole = Qt::UserRole + 1;

class TEntryTypeDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// The list draws its drop-down with the delegate; the drop-down speaks
// with the list's name.
void UseEntryTypeDelegate(QComboBox *list);
// Adds a kind to the list: its text, the kind as the item's data and its
// picture.
void AddEntryTypeItem(QComboBox *list, const QString &text, int kind, int image);
