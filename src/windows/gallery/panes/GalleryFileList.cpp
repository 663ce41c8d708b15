/*
 * Holds the sort column and direction and applies the rules by which clicks change them. The rules
 * set the two fields and end in Sort, which announces the order and has the model sort; SetOrder
 * only announces it.
 */
#include "windows/gallery/panes/GalleryFileList.h"

#include "windows/gallery/panes/GalleryFilesModel.h"

TGalleryFileList::TGalleryFileList(QObject *parent)
    : QObject(parent), rows_(new TGalleryFilesModel(this)), sortColumn_(gcName)
{
}

void TGalleryFileList::SetOrder(int column, int direction)
{
    sortColumn_ = column;
    sortDirection_ = direction;
    Q_EMIT OrderChanged(sortColumn_, sortDirection_);
}

void TGalleryFileList::Sort()
{
    Q_EMIT OrderChanged(sortColumn_, sortDirection_);
    rows_->sort(sortColumn_, sortDirection_ == 1 ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void TGalleryFileList::SortByHeader(int column)
{
    if (column == sortColumn_)
        sortDirection_ = sortDirection_ == 1 ? 0 : 1;
    else
        sortColumn_ = column;
    Sort();
}

void TGalleryFileList::SortByMenu(int column)
{
    if (column == sortColumn_) {
        sortDirection_ = sortDirection_ == 1 ? 0 : 1;
    } else {
        sortColumn_ = column;
        sortDirection_ = 1;
    }
    Sort();
}

void TGalleryFileList::SortByName()
{
    if (sortColumn_ == gcName && sortDirection_ == 1)
        return;
    // From names ascending the menu's rule turns it round again: the rows
    // are sorted anew in that order.
    sortDirection_ = 1;
    // From another column the menu rule picks names with direction 1; from names with 0, the 1
    // just set is flipped back to 0.
    SortByMenu(gcName);
}
