#pragma once
// TGalleryFilesPane: the Details view of the gallery's Files page. It owns
// the file grid, its columns and header, the loader that brings the rows'
// pictures a slice at a time, its keys, its name editor's outcome and its
// drag. The rows and their order are the file list it shares with the
// Thumbnails view: a click on a column's header sorts the list, and the
// header shows whatever order the list holds. The pane tells the window by
// signals what the user did; it asks the window only what the window alone
// knows (whether the grid is on show, the commands' keys, whether a file
// may be dragged).

#include "windows/gallery/GallerySettings.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class QKeyEvent;
class QTimer;
class TGalleryFileList;
class TGalleryFilesGrid;
class TGalleryFilesModel;

class TGalleryFilesPane : public QWidget
{
    Q_OBJECT
public:
    explicit TGalleryFilesPane(QWidget *parent = nullptr);
    ~TGalleryFilesPane() override;

    // The rows the grid shows, in the list's order; set once.
    void SetList(TGalleryFileList *list);
    TGalleryFilesGrid *Grid() const { return grid_; }

    // ---- columns, order, font ----
    // Only images have a picture column; their rows take its heights and
    // are told apart by lines.
    void ShowPictureColumn(bool pictures);
    // The stored widths of the columns after the two fixed ones; a hidden
    // column keeps its stored width.
    void RestoreColumnWidths(const decltype(TGallerySettings::Columns) &widths);
    void StoreColumnWidths(decltype(TGallerySettings::Columns) &widths) const;
    // Direction 1 is descending, as the settings store it.
    void ShowSortOrder(int column, int direction);
    void ApplyFont(const QFont &font);

    // ---- rows ----
    // The drive kinds (TAbstractFileManager::GetDriveKind) whose files show.
    QList<int> StorageFilter = {1, 3, 4};
    // Hides the rows of the drives the filter leaves out, and rows without
    // a file.
    void FilterStorage();
    // Selects the rows of `paths`; those found are taken off the list.
    void SelectPaths(QStringList &paths);
    // Focuses the first selected row's name, else the first row's,
    // selecting it.
    void FocusFirstRow();
    // The selected rows in the selection's order.
    QList<int> SelectedRows() const;

    // ---- pictures ----
    // Starts the loader after a short delay (the timer "ReadImagesTimer"),
    // so a fill shows its rows before their pictures come.
    void LoadPicturesSoon();
    // Loads the rows' pictures a slice at a time, serving the event queue
    // in between; a refill stops it. Only a grid of images loads.
    void LoadPictures();
    // Loads one row's picture from its local copy (its thumbnail first);
    // true when it came.
    bool LoadRowPicture(int row);
    bool LoadingPictures() const { return loading_; }
    QTimer *PictureDelay() const { return pictureDelay_; }
    // Stops the loader where it is, as the window closes.
    void StopLoader();

    // ---- name editing ----
    // Offers the name editor (a key or a click on a selected name).
    void SetRenaming(bool allowed);

    // ---- what the window answers ----
    // True while the window shows the grid: the grid's own keys wait
    // otherwise.
    std::function<bool()> IsShowing;
    // The window's command keys, tried after the grid's own; true when
    // handled.
    std::function<bool(QKeyEvent *event)> CommandKey;
    // Whether the focused row's file may be dragged as a drag begins;
    // none lets no drag start.
    std::function<bool(int row)> MayDrag;

Q_SIGNALS:
    // Enter on the picture, or a double click on the picture or the name.
    void Activated(int row);
    // The focus or the selection moved.
    void SelectionChanged();
    // The focus rests on a row's picture or name (the other columns hand it
    // to the name); invalid when no row has it.
    void FocusMoved(const QModelIndex &current);
    // A header click on a column the order may follow, which sorted the
    // list.
    void SortClicked(int column);
    // The name editor stored a name in `row`, or was cancelled.
    void Edited(int row);
    void EditCancelled();
    // The grid's pop-up menu at a global point.
    void PopupMenuRequested(const QPoint &globalPos);
    // An allowed drag of the selected files began.
    void DragStarted();
    // The picture loader works (true) or has stopped (false).
    void Loading(bool busy);
    // Every row's picture is loaded and the focused row in view.
    void PicturesLoaded();

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void HeaderClicked(int column);
    void FocusChanged(const QModelIndex &current);
    bool GridKeyDown(QKeyEvent *event);
    void LoadPicturesSlice();
    void FinishPictures();
    void RowsReset();

    TGalleryFilesGrid *grid_;
    TGalleryFileList *list_ = nullptr;
    TGalleryFilesModel *rows_ = nullptr;
    QTimer *pictureDelay_;
    QTimer *pictureSlices_;
    int nextPictureRow_ = 0;
    bool loading_ = false;
    bool pictures_ = false;
    bool renaming_ = false;
    // The order on show, which the header puts back after a click on a
    // column that does not sort.
    int sortColumn_ = 3;
    int sortDirection_ = 1;
};
