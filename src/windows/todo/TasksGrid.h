#pragma once
// The to-do window's grid: a flat, multi-select view over TTasksGridModel
// whose first two columns never take the focus, with incremental search over
// the subjects, and its painter, which draws the state picture beside the
// storage picture, sizes the rows and runs the in-place editors (Enter, or
// leaving the editor by a click elsewhere, stores what was typed; Esc
// drops it), as the contacts grid does.

#include "shell/controls/TreeEdit.h"

#include <QElapsedTimer>
#include <QTreeView>

class TTasksGridModel;

class TTasksGridDelegate : public TTreeEditDelegate
{
    Q_OBJECT

public:
    explicit TTasksGridDelegate(QObject *parent = nullptr, TTreeEditFactory factory = {});

    // The pictures of column 0 come from the model by these numbers.
    void SetImages(std::function<QIcon(int)> images) { Images = std::move(images); }
    void SetRowHeight(int height) { RowHeight = height; }
    int GetRowHeight() const { return RowHeight; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    std::function<QIcon(int)> Images;
    int RowHeight = 24;
};

class TTasksGrid : public QTreeView
{
    Q_OBJECT

public:
    explicit TTasksGrid(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;
    // Finds the typed text among the subjects from the focused row on.
    void keyboardSearch(const QString &search) override;
    // The grid's model as the to-do rows it is.
    TTasksGridModel *Rows() const;
    // A cell is being edited in place.
    bool Editing() const { return state() == QAbstractItemView::EditingState; }

private:
    QString Typed;
    QElapsedTimer TypedTimer;
};
