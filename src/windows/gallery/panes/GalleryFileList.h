#pragma once
// TGalleryFileList: the Files page's rows and their order, the one object
// the Details grid and the Thumbnails list both show. It owns the rows'
// model and the column and direction they are sorted by; whoever changes
// the order does it here, and every pane learns the new order by its
// signal, so the two views never disagree about it.

#include <QObject>

class TGalleryFilesModel;

class TGalleryFileList : public QObject
{
    Q_OBJECT
public:
    explicit TGalleryFileList(QObject *parent = nullptr);

    TGalleryFilesModel *Rows() const { return rows_; }

    // Direction 1 is descending, as the settings store it.
    int SortColumn() const { return sortColumn_; }
    int SortDirection() const { return sortDirection_; }
    // Takes an order (the stored one) and tells the panes; sorts nothing.
    void SetOrder(int column, int direction);
    // Tells the panes the order again (a pane shown anew) and sorts the
    // rows in it.
    void Sort();
    // A click on a grid column's header: the same column turns round,
    // another keeps the direction.
    void SortByHeader(int column);
    // A choice of the sort menu: the same column turns round, another
    // starts descending.
    void SortByMenu(int column);
    // The Sort button: back to names descending from another column;
    // nothing when so already.
    void SortByName();

Q_SIGNALS:
    void OrderChanged(int column, int direction);

private:
    TGalleryFilesModel *rows_;
    int sortColumn_;
    int sortDirection_ = 1;
};
