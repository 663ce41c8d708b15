#pragma once
// TGalleryThumbsPane: the Thumbnails view of the gallery's Files page. It
// owns the thumbnail list, the tiles of its items, and the loader that
// brings their pictures one per turn of the event queue, visible items
// first. The rows and their order are the file list it shares with the
// Details grid; the pane tells the window by signals what the user did and
// how far the loader is, and asks it only what the window alone knows
// (whether the list is on show, the commands' keys).

#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class QKeyEvent;
class QMenu;
class QTimer;
class TFileTreeItem;
class TGalleryFileList;
class TGalleryFilesModel;
class TGalleryThumbsList;

class TGalleryThumbsPane : public QWidget
{
    Q_OBJECT
public:
    explicit TGalleryThumbsPane(QWidget *parent = nullptr);

    // The rows the list shows, in the list's order; set once.
    void SetList(TGalleryFileList *list);
    TGalleryThumbsList *List() const { return list_; }

    // ---- filling ----
    // A fill makes at most this many items.
    static constexpr int MaxItems = 1501;
    // Fills the list with the files of media kind `mediaKind` (0 images,
    // 1 melodies, 2 videos) below `folder`, with tiles but no pictures yet,
    // and keeps the loader and the painting waiting until FinishFill: the
    // window sorts the rows meanwhile.
    void Fill(TFileTreeItem *folder, int mediaKind);
    // Focuses the first item and lets the loader bring the pictures.
    void FinishFill();

    // ---- tiles and pictures ----
    // Loads the item's picture, scaled to its tile, and renders its tiles
    // again; with `invalidate` the item is repainted.
    void UpdateTile(int row, bool invalidate);
    // Loads one picture, a visible item's first; the count still pending.
    int LoadNextPicture();
    // A file read or written while the list shows: its tiles made again with
    // its picture, its item added to the selection and scrolled into view.
    void ShowArrived(int row);
    // The loader; its object name is "ThumbsReader".
    QTimer *Loader() const { return loader_; }

    // ---- order ----
    // The sort menu (object name "Thumbs_SortPopup"): each item sorts the
    // file list by its column, the column sorted by turning round.
    QMenu *SortMenu() const { return sortMenu_; }
    void SortBy(int column);
    // Back to names descending (the Sort button).
    void SortByName();

    // ---- selection ----
    // The selected items' rows in ascending order.
    QList<int> SelectedRows() const;
    // The local copies on disk of the selected items' files, in that order.
    QStringList SelectedLocalCopies() const;
    // Focuses the list and selects the items of `paths` (those found are
    // taken off the list), the item of `focusedPath` focused and centred.
    void SelectPaths(QStringList &paths, const QString &focusedPath);

    // ---- what the window answers ----
    // True while the window shows the list: the loader and the list's own
    // keys wait otherwise.
    std::function<bool()> IsShowing;
    // The window's command keys, tried before the list's own; true when
    // handled.
    std::function<bool(QKeyEvent *event)> CommandKey;

Q_SIGNALS:
    // Enter or a double click on an item.
    void Activated(int row);
    void SelectionChanged();
    // The list's pop-up menu at a global point.
    void PopupMenuRequested(const QPoint &globalPos);
    // A drag from an item with the buttons held (TGalleryThumbsList::DragStart).
    void DragStarted(Qt::MouseButtons buttons);
    // The loader's progress; max -1 keeps the maximum.
    void LoadProgress(int position, int max);
    // The loader works (true) or has stopped (false).
    void Loading(bool busy);

protected:
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void LoaderTurn();
    // Scrolls the item of `row` to the middle of the list.
    void CenterItem(int row);
    bool ListKeyDown(QKeyEvent *event);
    void RenderTiles(int row, const QImage &picture);
    // How many tiles the list's viewport shows at most.
    int TilesOnScreen() const;
    const QIcon &TileTypeIcon(const QString &fileName);

    void RetranslateSortMenu();

    TGalleryThumbsList *list_;
    TGalleryFileList *fileList_ = nullptr;
    TGalleryFilesModel *rows_ = nullptr;
    QMenu *sortMenu_;
    QTimer *loader_;
    // The media kind of the fill: only images have pictures to load.
    int mediaKind_ = 3;
    // The file-type icons of the tiles by extension, asked of the desktop
    // once per fill.
    QHash<QString, QIcon> tileTypeIcons_;
};

// Pauses the pane's loader for a command that changes its rows (a delete):
// the loader would otherwise load the pictures of items about to go. The
// list's tag -1 also keeps a queued turn of the loader from starting it
// again. Restored as it was; none pauses nothing.
class TThumbLoaderPause
{
public:
    explicit TThumbLoaderPause(TGalleryThumbsPane *pane);
    ~TThumbLoaderPause();
    TThumbLoaderPause(const TThumbLoaderPause &) = delete;
    TThumbLoaderPause &operator=(const TThumbLoaderPause &) = delete;

private:
    QPointer<QTimer> loader_;
    QPointer<TGalleryThumbsList> list_;
    bool wasActive_;
    int tag_;
};
