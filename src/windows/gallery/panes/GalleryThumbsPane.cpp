/*
 * Fills the thumbnail list from a folder, loads its pictures in the background and handles its
 * keys and selection. Fill puts in the rows with the tag at -1 and updates off; FinishFill must
 * follow to show them and start the loader. Each loader turn makes one pending picture into tiles,
 * visible rows first, then posts a window message whose arrival starts the timer for the next
 * turn. The rows belong to the file list given to SetList, so sorting goes through that list.
 * TThumbLoaderPause holds the loader still for as long as it lives and then restores the tag and
 * the timer.
 */
#include "windows/gallery/panes/GalleryThumbsPane.h"

#include "link/core/TraceLog.h"
#include "link/phone/FileManager.h"
#include "link/phone/FileTree.h"
#include "shell/WindowMessages.h"
#include "shell/controls/FileTypeIcons.h"
#include "windows/gallery/GalleryIcons.h"
#include "windows/gallery/GalleryTexts.h"
#include "windows/gallery/panes/GalleryFileList.h"
#include "windows/gallery/panes/GalleryFilesModel.h"
#include "windows/gallery/panes/GalleryThumbs.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace {

// The sort menu's items and the grid column each sorts by.
const std::pair<const char *, int> ThumbsSorts[] = {{QT_TRANSLATE_NOOP("TGalleryForm", "Storage"), gcStorage},
                                                    {QT_TRANSLATE_NOOP("TGalleryForm", "Name"), gcName},
                                                    {QT_TRANSLATE_NOOP("TGalleryForm", "Size"), gcSize},
                                                    {QT_TRANSLATE_NOOP("TGalleryForm", "Date/Time"), gcDate},
                                                    {QT_TRANSLATE_NOOP("TGalleryForm", "Path"), gcPath}};

// The list's name for a screen reader; the window's texts hold it.
const char *const ListName = QT_TRANSLATE_NOOP("TGalleryForm", "Thumbnails");

// The size of the stand-in picture of a file that has none.
constexpr int TypePictureSize = 32;

// The picture of `path` scaled down to fit `box`, decoded at that size:
// a list of a thousand photos holds tile-sized pictures, not megapixels.
QImage LoadFittedPicture(const QString &path, QSize box)
{
    // Returns a null image when the file cannot be read, which UpdateTile answers with the type's
    // icon.
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // The scaled size must be set before read() to spare the full decode. A 4000 x 3000 photo in a
    // 92 x 89 box decodes at 92 x 69; a 5000 x 10 strip would get height 0, hence the floor of 1.
    // Smaller pictures are not enlarged.
    if (size.isValid() && (size.width() > box.width() || size.height() > box.height()))
        reader.setScaledSize(size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    return reader.read();
}

bool FileExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

} // namespace

TGalleryThumbsPane::TGalleryThumbsPane(QWidget *parent)
    : QWidget(parent), list_(new TGalleryThumbsList(this)), sortMenu_(new QMenu(this)), loader_(new QTimer(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);
    setFocusProxy(list_);
    list_->setObjectName(QStringLiteral("ThumbsList"));
    list_->setAccessibleName(QCoreApplication::translate("TGalleryForm", ListName));
    // The pane sees the list's keys first, in eventFilter, and can keep them from the list.
    list_->installEventFilter(this);
    list_->PopupMenu = [this](const QPoint &at) { Q_EMIT PopupMenuRequested(at); };
    list_->DragStart = [this](Qt::MouseButtons buttons) { Q_EMIT DragStarted(buttons); };
    // Only a row still waiting for its picture gets a tile without one here. UpdateTile clears the
    // flag and makes the final tile itself.
    list_->Items()->MakeTiles = [this](int row) {
        if (const TFileRec *rec = rows_->Row(row); rec && rec->PicturePending)
            RenderTiles(row, QImage());
    };
    connect(list_, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { Q_EMIT Activated(index.row()); });

    loader_->setObjectName(QStringLiteral("ThumbsReader"));
    // Single shot: a turn runs only when something starts the timer again, so turns never pile up.
    loader_->setSingleShot(true);
    loader_->setInterval(10);
    connect(loader_, &QTimer::timeout, this, &TGalleryThumbsPane::LoaderTurn);

    sortMenu_->setObjectName(QStringLiteral("Thumbs_SortPopup"));
    for (const auto &[caption, column] : ThumbsSorts) {
        QAction *item = sortMenu_->addAction(QString());
        // The column is what ties an item to its text, its sort and its arrow; the position in the
        // menu does not matter.
        item->setData(column);
        // The init capture makes a plain copy, as a structured binding could not be captured by
        // name before C++20.
        connect(item, &QAction::triggered, this, [this, column = column] { SortBy(column); });
    }
    // Set at each opening, since the order may have changed elsewhere in the meantime. Before
    // SetList there is no order to show.
    connect(sortMenu_, &QMenu::aboutToShow, this, [this] {
        if (!fileList_)
            return;
        for (QAction *item : sortMenu_->actions())
            item->setIcon(item->data().toInt() != fileList_->SortColumn()
                              ? QIcon()
                              : GalleryImage(fileList_->SortDirection() == 1 ? 65 : 66));
    });
    // The items were added without text; the same function names them now and after a change of
    // language.
    RetranslateSortMenu();
}

void TGalleryThumbsPane::RetranslateSortMenu()
{
    sortMenu_->setAccessibleName(QCoreApplication::translate("TGalleryForm", "Sort by"));
    for (QAction *item : sortMenu_->actions()) {
        for (const auto &[caption, column] : ThumbsSorts) {
            if (item->data().toInt() == column)
                item->setText(QCoreApplication::translate("TGalleryForm", caption));
        }
    }
}

void TGalleryThumbsPane::SortBy(int column)
{
    // The items move once, not while the rows are put in order.
    list_->setUpdatesEnabled(false);
    fileList_->SortByMenu(column);
    list_->setUpdatesEnabled(true);
}

void TGalleryThumbsPane::SortByName()
{
    list_->setUpdatesEnabled(false);
    fileList_->SortByName();
    list_->setUpdatesEnabled(true);
}

// Must run before a fill or a sort, which use the rows and the file list without asking whether
// they are set.
void TGalleryThumbsPane::SetList(TGalleryFileList *list)
{
    fileList_ = list;
    TGalleryFilesModel *rows = list->Rows();
    rows_ = rows;
    list_->SetRows(rows);
    // Connected after SetRows, because setting the model replaces the selection model.
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TGalleryThumbsPane::SelectionChanged);
}

// Returns with the tag at -1 and updates off, also after a logged exception, so FinishFill has to
// be called in either case. A kind outside 0 to 2 or a missing file manager leaves the list empty.
void TGalleryThumbsPane::Fill(TFileTreeItem *folder, int mediaKind)
{
    loader_->stop();
    mediaKind_ = mediaKind;
    list_->setUpdatesEnabled(false);
    list_->scrollToTop();
    // Also keeps a next-turn message still in the queue from starting the loader during the fill.
    list_->SetTag(-1);
    try {
        rows_->Clear();
        TAbstractFileManager *files = rows_->Files();
        const QList<TFileTreeItem *> found = files && mediaKind >= 0 && mediaKind <= 2
                                                 ? files->CollectFilesOfKind(folder, FileModelKind(mediaKind),
                                                                             files->CardVolumeId)
                                                 : QList<TFileTreeItem *>();
        // Reports the number found, which may exceed the MaxItems rows that are listed.
        Q_EMIT LoadProgress(0, int(found.size()));
        const QScreen *shown = screen();
        // Comes before any tile is made, as the tiles take their size from the icon area. The
        // fallback screen is 4:3 and gives 112 x 149.
        list_->SetIconArea(ThumbTileSize(shown ? shown->size() : QSize(1024, 768)));
        QVector<TFileRec> rows;
        // The smaller number is taken before narrowing to int, so a huge result cannot overflow.
        const int count = int(std::min<qsizetype>(found.size(), MaxItems));
        rows.reserve(count);
        for (int i = 0; i < count; ++i) {
            TFileRec rec;
            rec.Take(*files, *found.at(i));
            // Marks the row for the loader; only kind 0 has pictures to load.
            rec.PicturePending = mediaKind == 0;
            if (mediaKind == 1)
                rec.SoundFormat = quint8(MelodyFormatIndex(rec.Path));
            rows.append(std::move(rec));
        }
        rows_->SetRows(std::move(rows));
        // Type icons are kept for one fill only, so a changed desktop icon shows at the next.
        tileTypeIcons_.clear();
        // A picture's tile is made again when its thumbnail comes: the
        // placeholders of rows off the screen wait until they are painted.
        const int placeholders = mediaKind == 0 ? std::min(count, TilesOnScreen()) : 0;
        for (int row = 0; row < placeholders; ++row)
            RenderTiles(row, QImage());
        // These kinds need their tiles now: the loader passes them over, and MakeTiles does
        // nothing for rows that are not pending. No repaint is asked for, since updates are off.
        if (mediaKind != 0) {
            for (int row = 0; row < count; ++row)
                UpdateTile(row, false);
        }
    } catch (const std::exception &error) {
        CallLogger.Log(QStringLiteral("GalleryForm.FillThumbnails - ") + QString::fromUtf8(error.what()));
    }
}

// The second half of a fill. The tag goes back to 0 before the timer starts, because a turn that
// finds -1 gives up.
void TGalleryThumbsPane::FinishFill()
{
    if (rows_->RowCount() > 0)
        list_->selectionModel()->setCurrentIndex(rows_->index(0, gcName), QItemSelectionModel::ClearAndSelect);
    list_->SetTag(0);
    list_->setUpdatesEnabled(true);
    // Started for an empty list and for other kinds as well: that one turn reports loading as over
    // and resets the progress.
    loader_->start();
}

int TGalleryThumbsPane::TilesOnScreen() const
{
    // Counted generously: whole and cut tiles of the viewport at its size.
    const QSize item = list_->IconArea();
    const QSize view = list_->viewport()->size();
    // No icon area means no tiles, and no division by zero.
    if (item.isEmpty())
        return 0;
    // A 500 x 400 viewport with items of 112 x 149 gives (4 + 1) * (2 + 2) = 20.
    return (view.width() / item.width() + 1) * (view.height() / item.height() + 2);
}

// Makes both tiles of a row from the picture passed in. It leaves the record's Picture and its
// pending flag alone, so a tile made without a picture is still replaced later. A row whose file
// is not found keeps the tiles it has.
void TGalleryThumbsPane::RenderTiles(int row, const QImage &picture)
{
    TFileRec *rec = rows_->Row(row);
    TAbstractFileManager *files = rows_->Files();
    const TMobileFile *file = rec ? RowFile(files, *rec) : nullptr;
    if (!file)
        return;
    TThumbTileContent content;
    content.SubItems = {GridSizeText(file->Size)};
    content.Picture = picture;
    content.Storage = GalleryImage(DriveImageIndex(files->GetDriveKind(file->Path)));
    content.FileType = TileTypeIcon(file->GetName());
    if (file->IsReadOnly)
        content.ReadOnly = GalleryImage(272);
    const QSize tile = ThumbTileBitmapSize(list_->IconArea());
    const QPalette colours = list_->palette();
    RenderThumbTile(rec->Tile, tile, false, content, list_->font(), colours);
    RenderThumbTile(rec->SelectedTile, tile, true, content, list_->font(), colours);
}

// Cached by lower-case suffix, so "a.JPG" and "b.jpg" share an icon. The reference points into the
// cache: use or copy it before the next call, which may insert.
const QIcon &TGalleryThumbsPane::TileTypeIcon(const QString &fileName)
{
    // Asked of the desktop once per type and fill: a fill makes up to
    // 1,501 tiles.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    auto icon = tileTypeIcons_.find(suffix);
    if (icon == tileTypeIcons_.end())
        icon = tileTypeIcons_.insert(suffix, GetFileTypeIcon(fileName, true));
    return *icon;
}

void TGalleryThumbsPane::UpdateTile(int row, bool invalidate)
{
    TFileRec *rec = rows_->Row(row);
    if (!rec)
        return;
    // Cleared before anything can fail, so an unreadable picture is tried once and the loader's
    // count still reaches 0.
    rec->PicturePending = false;
    rec->Picture = QImage();
    const TMobileFile *file = RowFile(rows_->Files(), *rec);
    if (!file)
        return;
    const QSize area = ThumbPictureArea(ThumbTileBitmapSize(list_->IconArea()));
    try {
        // The Picture holds the tile-sized copy only; commands that need the
        // whole picture read the local copy.
        if (mediaKind_ == 0) {
            // The local copy is read only when there is no thumbnail file.
            if (FileExists(file->ThumbnailPath))
                rec->Picture = LoadFittedPicture(file->ThumbnailPath, area);
            else if (FileExists(file->LocalPath))
                rec->Picture = LoadFittedPicture(file->LocalPath, area);
        }
    } catch (const std::exception &error) {
        // A failed load is logged and goes on as a row without a picture.
        CallLogger.Log(QStringLiteral("GalleryForm.UpdateThumbTile - ") + QString::fromUtf8(error.what()));
        rec->Picture = QImage();
    }
    QImage picture = rec->Picture;
    if (picture.isNull()) {
        // The type's icon, with the local copy's own over it when there is one.
        picture = QImage(TypePictureSize, TypePictureSize, QImage::Format_ARGB32_Premultiplied);
        picture.fill(list_->palette().color(QPalette::Window));
        QPainter canvas(&picture);
        TileTypeIcon(file->GetName()).paint(&canvas, picture.rect());
        if (FileExists(file->LocalPath))
            TileTypeIcon(file->LocalPath).paint(&canvas, picture.rect());
    }
    RenderTiles(row, picture);
    if (invalidate)
        list_->viewport()->update(list_->visualRect(rows_->index(row, gcName)));
}

void TGalleryThumbsPane::ShowArrived(int row)
{
    UpdateTile(row, true);
    const QModelIndex index = rows_->index(row, gcName);
    // Adds to the selection instead of replacing it, so files that arrive one after another all
    // end up selected.
    list_->selectionModel()->select(index, QItemSelectionModel::Select);
    list_->scrollTo(index);
}

// Loads at most one picture and returns how many rows still wait. With 12 pending it loads one and
// returns 11.
int TGalleryThumbsPane::LoadNextPicture()
{
    const int count = rows_->RowCount();
    if (count == 0)
        return 0;
    const auto pending = [this](int row) { return rows_->Row(row)->PicturePending; };
    int next = -1;
    const auto [first, last] = list_->VisibleRows();
    // Visible rows come first; a `first` of -1, when none is visible, skips this loop. The next
    // loop then takes the topmost pending row.
    for (int row = std::max(first, 0); first >= 0 && row <= last && next < 0; ++row)
        if (pending(row))
            next = row;
    for (int row = 0; row < count && next < 0; ++row)
        if (pending(row))
            next = row;
    if (next >= 0)
        UpdateTile(next, true);
    int left = 0;
    // When nothing was pending the count starts at the end and stays 0.
    for (int row = next < 0 ? count : 0; row < count; ++row)
        left += pending(row) ? 1 : 0;
    if (left > 0)
        loader_->start();
    return left;
}

void TGalleryThumbsPane::LoaderTurn()
{
    loader_->stop();
    // A hidden pane, another kind or a fill or command at work ends the chain of turns; the timer
    // must be started again to resume it. An unset IsShowing counts as hidden.
    if (!(IsShowing && IsShowing()) || mediaKind_ != 0 || list_->Tag() == -1) {
        Q_EMIT Loading(false);
        Q_EMIT LoadProgress(0, 0);
        return;
    }
    Q_EMIT Loading(true);
    // Stays 0 if the load throws, so the chain ends instead of repeating the failure.
    int left = 0;
    try {
        left = LoadNextPicture();
    } catch (const std::exception &error) {
        CallLogger.Log(QStringLiteral("GalleryForm.ThumbsReader - ") + QString::fromUtf8(error.what()));
    }
    const int count = rows_->RowCount();
    Q_EMIT LoadProgress(count - left, count);
    if (left > 0) {
        // One picture a turn: whatever else waits in the queue runs first.
        loader_->stop();
        // Takes the place of the timer that LoadNextPicture has just started; event() starts it
        // again when the message comes round.
        PostWindowMessage(this, WM_THUMBS_NEXT, 4);
    } else {
        Q_EMIT Loading(false);
    }
}

void TGalleryThumbsPane::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        list_->setAccessibleName(QCoreApplication::translate("TGalleryForm", ListName));
        RetranslateSortMenu();
    }
}

bool TGalleryThumbsPane::event(QEvent *event)
{
    const TWindowMessage *message = AsWindowMessage(event);
    if (!message || message->Msg != WM_THUMBS_NEXT)
        return QWidget::event(event);
    // At -1 the message is consumed without effect; after a fill FinishFill starts the loader
    // itself.
    if (list_->Tag() != -1)
        loader_->start();
    return true;
}

QList<int> TGalleryThumbsPane::SelectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &index : list_->selectionModel()->selectedIndexes())
        rows.append(index.row());
    // The selection model lists indexes by its ranges, not by row, so they are sorted for the
    // callers.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Rows without a local copy are left out, so the result can be shorter than the selection.
QStringList TGalleryThumbsPane::SelectedLocalCopies() const
{
    QStringList files;
    for (int row : SelectedRows())
        if (const TFileRec *rec = rows_->Row(row))
            if (const QString local = GalleryLocalCopy(rows_->Files(), rec->Path); !local.isEmpty())
                files << local;
    return files;
}

void TGalleryThumbsPane::CenterItem(int row)
{
    const QRect item = list_->visualRect(rows_->index(row, gcName));
    if (!item.isValid())
        return;
    QScrollBar *bar = list_->verticalScrollBar();
    // The item's rectangle is relative to the viewport, so the distance is added to the present
    // position. A centre at 700 in a viewport 400 high scrolls 500 further; the bar limits the
    // value to its range.
    bar->setValue(bar->value() + item.center().y() - list_->viewport()->height() / 2);
}

// Removes from `paths` each one it finds, so what remains afterwards is what the list does not
// hold. The matches are gathered first and selected in one step. If none match, the selection
// stays as it was.
void TGalleryThumbsPane::SelectPaths(QStringList &paths, const QString &focusedPath)
{
    list_->setFocus();
    QItemSelectionModel *selection = list_->selectionModel();
    QItemSelection chosen;
    int focused = -1;
    for (int row = 0; row < rows_->RowCount(); ++row) {
        const QString &path = rows_->Row(row)->Path;
        if (focused < 0 && !focusedPath.isEmpty() && SamePath(path, focusedPath))
            focused = row;
        // Walks backwards and stops at the first match: a row uses up one entry, and a duplicate
        // path stays in the list.
        for (qsizetype i = paths.size() - 1; i >= 0; --i) {
            if (SamePath(paths.at(i), path)) {
                paths.removeAt(i);
                chosen.select(rows_->index(row, gcName), rows_->index(row, gcName));
                break;
            }
        }
    }
    // Moves the focus without touching the selection, so the focused row is selected only if its
    // path was among those asked for.
    if (focused >= 0)
        selection->setCurrentIndex(rows_->index(focused, gcName), QItemSelectionModel::NoUpdate);
    if (!chosen.isEmpty())
        selection->select(chosen, QItemSelectionModel::ClearAndSelect);
    if (focused >= 0)
        CenterItem(focused);
}

// ---- keys ----

bool TGalleryThumbsPane::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true swallows the key; otherwise the list handles it in its usual way.
    if (watched == list_ && event->type() == QEvent::KeyPress && ListKeyDown(static_cast<QKeyEvent *>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

// True means the key is used up here, false that the list should act on it. Nothing is taken while
// a caption is being edited, and CommandKey has the first say on the rest.
bool TGalleryThumbsPane::ListKeyDown(QKeyEvent *event)
{
    // Paging stops at the list's ends, and stepping left and right keeps
    // only the focused item selected.
    const QModelIndex focused = list_->currentIndex();
    if (!(IsShowing && IsShowing()) || !focused.isValid() || list_->Editing())
        return false;
    if (CommandKey && CommandKey(event))
        return true;
    // Masks out the keypad flag among others, so keypad keys act like the main ones.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    const int count = rows_->RowCount();
    if (modifiers == Qt::ControlModifier && event->key() == Qt::Key_A) {
        if (list_->selectionModel()->selectedIndexes().size() < count - 1)
            list_->selectAll();
        return true;
    }
    if (modifiers != Qt::NoModifier)
        return false;
    const int row = focused.row();
    const auto [first, last] = list_->VisibleRows();
    // Partly visible items count too: rows 10 to 29 make a page of 20. With nothing visible a page
    // is one item.
    const int page = first >= 0 ? last - first + 1 : 1;
    // Selects and shows one row alone; its constant true lets the switch return it directly.
    const auto focusOnly = [this](int target) {
        list_->selectionModel()->setCurrentIndex(rows_->index(target, gcName), QItemSelectionModel::ClearAndSelect);
        list_->scrollTo(list_->currentIndex());
        return true;
    };
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Q_EMIT Activated(row);
        return true;
    case Qt::Key_PageUp:
        // Within the first page the focus jumps to the first item; further down the list pages
        // itself. With a page of 20, row 5 goes to 0 and row 25 is left to the list.
        return row < page ? focusOnly(0) : false;
    case Qt::Key_PageDown:
        // The mirror case: of 50 items with a page of 20, rows 30 to 49 go to 49.
        return row >= count - page ? focusOnly(count - 1) : false;
    case Qt::Key_Home:
        // Swallowed only when the focus is already there; otherwise the list moves it.
        return row == 0;
    case Qt::Key_End:
        return row == count - 1;
    case Qt::Key_Left:
        // Steps by row number, so it crosses from the start of one line to the end of the line
        // above, and stops at the first item.
        return focusOnly(std::max(row - 1, 0));
    case Qt::Key_Right:
        return focusOnly(std::min(row + 1, count - 1));
    default:
        return false;
    }
}

// ---- pausing the loader ----

TThumbLoaderPause::TThumbLoaderPause(TGalleryThumbsPane *pane)
    : loader_(pane ? pane->Loader() : nullptr), list_(pane ? pane->List() : nullptr),
      wasActive_(loader_ && loader_->isActive()), tag_(list_ ? list_->Tag() : 0)
{
    // The initialisers have already noted the timer's state and the tag, which stopping and
    // tagging would overwrite. A null pane makes the whole pause do nothing.
    if (loader_)
        loader_->stop();
    if (list_)
        list_->SetTag(-1);
}

// Restores the tag before the timer, so the next turn does not find -1. Pauses can nest: an inner
// one notes -1 and an idle timer and puts back just that, leaving the restart to the outer one.
TThumbLoaderPause::~TThumbLoaderPause()
{
    if (list_)
        list_->SetTag(tag_);
    if (loader_ && wasActive_)
        loader_->start();
}
