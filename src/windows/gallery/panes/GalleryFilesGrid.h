#pragma once
// The gallery's details grid: a tree view of flat rows whose picture column
// is drawn fitted into its cell, and which says so when the view has no
// files. Rows carry no widgets; the model gives texts, the delegate draws.

#include "shell/controls/TreeEdit.h"

#include <QTreeView>

#include <functional>

// Paints the cells and, as every in-place editing grid's delegate does,
// runs the name editor (TTreeEditDelegate).
class TGalleryCellDelegate : public TTreeEditDelegate
{
    Q_OBJECT
public:
    using TTreeEditDelegate::TTreeEditDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The row height the grid's default height; a row with a picture is
    // raised to the picture fitted into the picture column plus 2 (FitRowHeight).
    int DefaultRowHeight = 32;
    int PictureColumnWidth = 100;
    // Rows of pictures are told apart by a line below each.
    bool HorizontalLines = false;
};

// The largest size of `picture` that keeps its proportions within `box`;
// a picture that fits keeps its own size.
QSize FitPicture(QSize picture, QSize box);

class TGalleryFilesGrid : public QTreeView
{
    Q_OBJECT
public:
    explicit TGalleryFilesGrid(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;
    TGalleryCellDelegate *Cells() const { return cells_; }
    // A cell editor is open.
    bool Editing() const { return state() == EditingState; }
    // The text painted over an empty grid; also the grid's accessible
    // description then, so a screen reader says what is drawn.
    QString EmptyText;
    // Asked as a drag is about to start; none lets every drag start.
    std::function<bool()> DragAllowed;
    // Runs an allowed drag in place of the view's own, which would offer
    // the model's copy only; none leaves the drag to the view.
    std::function<void()> DragStart;
    // Told after a cell editor closed without storing (Esc, a blank name).
    std::function<void()> EditCancelled;
    // Told by the cell's editor after it stored the row's new value.
    std::function<void(int row)> EditStored;
    // Stores and closes the cell being edited, if any, as leaving it would.
    void EndEdit();

protected:
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void DescribeEmptiness();

    TGalleryCellDelegate *cells_;
};
