/*
 * Draws the details grid's picture cells and its empty state, and puts the owner's callbacks into
 * the tree view's dragging and editing. The delegate's sizeHint makes a row high enough for its
 * picture, and paint then fits the picture into the cell it is given. The grid keeps its
 * accessible description in step with the model's row count and paints the same text over an empty
 * viewport.
 */
#include "windows/gallery/panes/GalleryFilesGrid.h"

#include "windows/gallery/panes/GalleryFilesModel.h"
#include "windows/gallery/panes/GallerySort.h"

#include <QPainter>

#include <algorithm>

QSize FitPicture(QSize picture, QSize box)
{
    if (picture.isEmpty() || box.isEmpty())
        return {};
    if (picture.width() <= box.width() && picture.height() <= box.height())
        return picture;
    // A 200 x 100 picture in a 100 x 90 box becomes 100 x 50: the width is the tighter limit.
    return picture.scaled(box, Qt::KeepAspectRatio);
}

void TGalleryCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    if (HorizontalLines) {
        // Saving and restoring keeps the line's pen out of the cell painting that follows.
        painter->save();
        painter->setPen(option.palette.color(QPalette::Midlight));
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    }
    if (index.column() != gcPicture) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The model gives the length column neither text nor icon, so the base draws just the
    // background and selection here. With the picture cell's own index it would also draw the
    // placeholder, which is painted separately below.
    QStyledItemDelegate::paint(painter, option, index.siblingAtColumn(gcLength));
    // One pixel less at the right and bottom keeps the picture off the line drawn along the row's
    // lower edge.
    const QRect cell = option.rect.adjusted(0, 0, -1, -1);
    const QImage picture = index.data(TGalleryFilesModel::PictureRole).value<QImage>();
    if (picture.isNull()) {
        // A file without a picture yet shows the placeholder, centred in a
        // square as high as the row: a scalable theme picture fills any
        // rectangle it is given, and the cell is far wider than high.
        const QIcon placeholder = index.data(Qt::DecorationRole).value<QIcon>();
        if (!placeholder.isNull()) {
            const int side = std::min(cell.width(), cell.height());
            QRect square(0, 0, side, side);
            square.moveCenter(cell.center());
            placeholder.paint(painter, square, Qt::AlignCenter);
        }
        return;
    }
    const QSize size = FitPicture(picture.size(), cell.size());
    QRect target(QPoint(0, 0), size);
    target.moveCenter(cell.center());
    painter->drawImage(target, picture);
}

QSize TGalleryCellDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize hint = QStyledItemDelegate::sizeHint(option, index);
    int height = std::max(DefaultRowHeight, option.fontMetrics.height() + 2);
    if (index.column() == gcPicture) {
        const QImage picture = index.data(TGalleryFilesModel::PictureRole).value<QImage>();
        if (!picture.isNull()) {
            // The box is practically unlimited in height, so the column's width alone decides the
            // scale.
            const QSize fitted = picture.size().scaled(QSize(PictureColumnWidth, 1 << 20), Qt::KeepAspectRatio);
            // The smaller height keeps small pictures from being enlarged: in a 100 wide column a
            // 200 x 300 picture gives 150 + 2, while a 50 x 40 one would fit at 80 but gives 40 +
            // 2.
            height = std::max(height, std::min(fitted.height(), picture.height()) + 2);
        }
    }
    hint.setHeight(height);
    return hint;
}

TGalleryFilesGrid::TGalleryFilesGrid(QWidget *parent) : QTreeView(parent), cells_(new TGalleryCellDelegate(this))
{
    setItemDelegate(cells_);
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    setSortingEnabled(false);
}

void TGalleryFilesGrid::setModel(QAbstractItemModel *model)
{
    QTreeView::setModel(model);
    if (!model)
        return;
    connect(model, &QAbstractItemModel::modelReset, this, &TGalleryFilesGrid::DescribeEmptiness);
    connect(model, &QAbstractItemModel::rowsInserted, this, &TGalleryFilesGrid::DescribeEmptiness);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &TGalleryFilesGrid::DescribeEmptiness);
    // Setting a model emits none of these signals, so the first description is made by hand. It
    // reads EmptyText, which therefore has to be set before the model.
    DescribeEmptiness();
}

void TGalleryFilesGrid::DescribeEmptiness()
{
    const bool empty = !model() || model()->rowCount() == 0;
    setAccessibleDescription(empty ? EmptyText : QString());
}

void TGalleryFilesGrid::paintEvent(QPaintEvent *event)
{
    QTreeView::paintEvent(event);
    const bool empty = !model() || model()->rowCount() == 0;
    if (!empty || EmptyText.isEmpty())
        return;
    // A scroll area's contents are painted on its viewport, so the painter opens there and not on
    // the grid.
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(viewport()->rect().adjusted(25, 25, -25, -25), Qt::AlignCenter | Qt::TextWordWrap, EmptyText);
}

void TGalleryFilesGrid::startDrag(Qt::DropActions supportedActions)
{
    if (DragAllowed && !DragAllowed())
        return;
    if (DragStart) {
        DragStart();
        return;
    }
    QTreeView::startDrag(supportedActions);
}

void TGalleryFilesGrid::EndEdit()
{
    // An edit always runs on the current cell: moving off it closes it.
    QWidget *editor = Editing() ? indexWidget(currentIndex()) : nullptr;
    if (!editor)
        return;
    // The value is stored while the editor still exists; closing releases it. The submit hint also
    // keeps closeEditor below from reporting a cancelled edit.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
}

void TGalleryFilesGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Read before the base call, which ends the editing state.
    const bool editing = Editing();
    QTreeView::closeEditor(editor, hint);
    // A cancelled edit is the one closed reverting; a stored one closes
    // submitting, after its delegate has told the window.
    if (editing && hint == QAbstractItemDelegate::RevertModelCache && EditCancelled)
        EditCancelled();
}
