#pragma once
// The message list's view and painter: two lines a message (the details in
// bold above the text or description), sizes right-aligned, dates and
// sending states in their own inset and colour, messages whose content is
// not read yet in blue; and, when no row is shown, a line saying so, which
// the view's accessibility description carries as well. A drag of the
// selected messages starts from it where the window allows one; the drag's
// source is the view, which is how the phone tree knows the messages.

#include <QFont>
#include <QPoint>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <functional>

class QDrag;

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

    // Whether a drag of the selected messages may start at a point of the
    // viewport; none starts without it.
    std::function<bool(const QPoint &)> DragAllowed;
    // The drag of the selected messages from `pos`; null where none may
    // start.
    QDrag *MakeMessagesDrag(const QPoint &pos);
    // The drag's data type: the selected messages' ids, one a line.
    static QString MessagesMimeType();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool dragArmed_ = false;
    QPoint dragStart_;
};
