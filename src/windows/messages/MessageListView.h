#pragma once
// The message list's view and painter: two lines a message (the details in
// bold above the text or description), sizes right-aligned, dates and
// sending states in their own inset and colour, messages whose content is
// not read yet in blue; and, when no row is shown, a line saying so, which
// the view's accessibility description carries as well.

#include <QFont>
#include <QStyledItemDelegate>
#include <QTreeView>

class TMessageListDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Two lines of `font` and the room around them.
    static int RowHeight(const QFont &font);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

class TMessageListView : public QTreeView
{
    Q_OBJECT
public:
    explicit TMessageListView(QWidget *parent = nullptr);

    static QString EmptyViewText();
    // No row is shown: none at all, or all filtered out.
    bool NoVisibleRows() const;
    // Brings the accessibility description up to date with the rows shown.
    void UpdateEmptyText();

protected:
    void paintEvent(QPaintEvent *event) override;
};
