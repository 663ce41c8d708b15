#pragma once
// LogRecordsList: the call-log grid. Its delegate tints the sort column,
// draws events gone from the phone in silver and grey and numbers no
// contact owns in red, and centres the contact's photo; an empty grid says
// why it is empty.

#include <QStyledItemDelegate>
#include <QTreeView>

class TCallsLogModel;

class TCallsLogDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    TCallsLogDelegate(TCallsLogModel &model, QObject *parent);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

    static const QColor SortColumnColor;

private:
    TCallsLogModel &model_;
};

class TLogRecordsList : public QTreeView
{
    Q_OBJECT
public:
    explicit TLogRecordsList(QWidget *parent = nullptr);

    // The log's cache could not be loaded: an empty grid says so.
    bool LoadFailed = false;
    // The text an empty grid draws now.
    QString EmptyText() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};
