/*
 * Joins the details grid to the shared file list and turns what happens in the grid into signals
 * for the window. A header click goes to the list, whose OrderChanged comes back to set the sort
 * indicator. Pictures load on the GUI thread in short slices: a delay timer starts the walk over
 * the rows, a zero timer continues it between other events, and FinishPictures ends it. SetList
 * has to run before the methods that work on rows, since it supplies the model and with it the
 * grid's selection model.
 */
#include "windows/gallery/panes/GalleryFilesPane.h"

#include "link/core/TraceLog.h"
#include "link/phone/FileManager.h"
#include "link/phone/FileTree.h"
#include "windows/gallery/GalleryTexts.h"
#include "windows/gallery/panes/GalleryFileList.h"
#include "windows/gallery/panes/GalleryFilesGrid.h"
#include "windows/gallery/panes/GalleryFilesModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHeaderView>
#include <QImageReader>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace {

// The grid's name for a screen reader; the window's texts hold it.
const char *const GridName = QT_TRANSLATE_NOOP("TGalleryForm", "Files");

// The grid's columns 0 and 1 keep their design widths; the others are stored.
constexpr int GridDesignWidths[2] = {24, 28};
// Index 0 of the stored widths therefore belongs to column 2, index 1 to column 3, and so on.
constexpr int FirstStoredColumn = 2;

// Pictures load at the size of the file service's thumbnails: a folder of
// a thousand photos must not hold their full-size copies.
constexpr int GridPictureSize = 96;
// A slice of picture loading stops after this long, so the event queue is
// served well within the 50 ms a pass may take.
constexpr int PictureSliceMs = 10;

Qt::SortOrder OrderOf(int direction)
{
    return direction == 1 ? Qt::DescendingOrder : Qt::AscendingOrder;
}

} // namespace

TGalleryFilesPane::TGalleryFilesPane(QWidget *parent)
    : QWidget(parent), grid_(new TGalleryFilesGrid(this)), pictureDelay_(new QTimer(this)),
      pictureSlices_(new QTimer(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
    // Focus given to the pane goes on to the grid.
    setFocusProxy(grid_);
    grid_->setObjectName(QStringLiteral("FilesGrid"));
    grid_->setAccessibleName(QCoreApplication::translate("TGalleryForm", GridName));
    grid_->EmptyText = EmptyGridText();
    // The filter lets the pane see key presses before the grid handles them.
    grid_->installEventFilter(this);
    // Editing stays off until SetRenaming allows it.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->EditCancelled = [this] {
        Q_EMIT EditCancelled();
        // The edit may have outlived the focused row's selection.
        const QModelIndex focused = grid_->currentIndex();
        if (focused.isValid())
            grid_->selectionModel()->select(focused, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    grid_->EditStored = [this](int row) { Q_EMIT Edited(row); };
    grid_->setDragEnabled(true);
    grid_->DragAllowed = [this] {
        // The press that begins a drag has already made its row current, so the current index
        // names the row to ask about. Without MayDrag no drag starts, whereas the grid alone would
        // let every drag through.
        const QModelIndex pressed = grid_->currentIndex();
        return MayDrag && pressed.isValid() && MayDrag(pressed.row());
    };
    grid_->DragStart = [this] { Q_EMIT DragStarted(); };
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports the position in viewport coordinates, so it is mapped from the
    // viewport; mapping from the grid would be off by the header's height.
    connect(grid_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { Q_EMIT PopupMenuRequested(grid_->viewport()->mapToGlobal(at)); });
    connect(grid_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.column() == gcPicture || index.column() == gcName)
            Q_EMIT Activated(index.row());
    });

    pictureDelay_->setObjectName(QStringLiteral("ReadImagesTimer"));
    pictureDelay_->setSingleShot(true);
    pictureDelay_->setInterval(50);
    connect(pictureDelay_, &QTimer::timeout, this, &TGalleryFilesPane::LoadPictures);
    pictureSlices_->setSingleShot(true);
    // With an interval of 0 the timer fires as soon as waiting events have been handled, so input
    // and painting get their turn between two slices.
    pictureSlices_->setInterval(0);
    connect(pictureSlices_, &QTimer::timeout, this, &TGalleryFilesPane::LoadPicturesSlice);
}

TGalleryFilesPane::~TGalleryFilesPane()
{
    pictureDelay_->stop();
    pictureSlices_->stop();
}

void TGalleryFilesPane::SetList(TGalleryFileList *list)
{
    list_ = list;
    TGalleryFilesModel *rows = list->Rows();
    rows_ = rows;
    // This comes first because setModel gives the view a new selection model and the header its
    // sections; the widths and connections below need both.
    grid_->setModel(rows);
    QHeaderView *header = grid_->header();
    header->setStretchLastSection(true);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->resizeSection(gcStorage, GridDesignWidths[0]);
    header->resizeSection(gcReadState, GridDesignWidths[1]);
    grid_->setColumnHidden(gcDimensions, true);
    grid_->setColumnHidden(gcLength, true);
    connect(header, &QHeaderView::sectionClicked, this, &TGalleryFilesPane::HeaderClicked);
    QItemSelectionModel *selection = grid_->selectionModel();
    connect(selection, &QItemSelectionModel::currentChanged, this, &TGalleryFilesPane::SelectionChanged);
    connect(selection, &QItemSelectionModel::selectionChanged, this, &TGalleryFilesPane::SelectionChanged);
    connect(selection, &QItemSelectionModel::currentChanged, this, &TGalleryFilesPane::FocusChanged);
    // A refill makes the rows new: a walk over the old ones stops.
    connect(rows, &QAbstractItemModel::modelReset, this, &TGalleryFilesPane::RowsReset);
    connect(list, &TGalleryFileList::OrderChanged, this, &TGalleryFilesPane::ShowSortOrder);
}

// ---- columns, order, font ----

void TGalleryFilesPane::ShowPictureColumn(bool pictures)
{
    // Also decides whether LoadPictures does anything.
    pictures_ = pictures;
    grid_->setColumnHidden(gcPicture, !pictures);
    grid_->Cells()->HorizontalLines = pictures;
    // Only pictures make rows of their own heights.
    grid_->setUniformRowHeights(!pictures);
}

void TGalleryFilesPane::RestoreColumnWidths(const decltype(TGallerySettings::Columns) &widths)
{
    QHeaderView *header = grid_->header();
    // Stops at the shorter of the stored list and the header, so a list of another length does no
    // harm.
    for (int i = 0; i < int(widths.size()) && i + FirstStoredColumn < header->count(); ++i)
        header->resizeSection(i + FirstStoredColumn, widths[size_t(i)]);
}

void TGalleryFilesPane::StoreColumnWidths(decltype(TGallerySettings::Columns) &widths) const
{
    const QHeaderView *header = grid_->header();
    for (int i = 0; i < int(widths.size()) && i + FirstStoredColumn < header->count(); ++i)
        // A hidden column has no width on screen; its stored one stays.
        if (!grid_->isColumnHidden(i + FirstStoredColumn))
            widths[size_t(i)] = header->sectionSize(i + FirstStoredColumn);
}

void TGalleryFilesPane::ShowSortOrder(int column, int direction)
{
    // Kept so that HeaderClicked can put the indicator back after a click that sorts nothing.
    sortColumn_ = column;
    sortDirection_ = direction;
    grid_->header()->setSortIndicator(column, OrderOf(direction));
}

void TGalleryFilesPane::HeaderClicked(int column)
{
    // A click beside the editor ends the edit and sorts nothing.
    if (grid_->Editing()) {
        grid_->setCurrentIndex(grid_->currentIndex());
        return;
    }
    if (column < 0 || column == gcPicture) {
        // The header would show its own idea of the order: put ours back.
        ShowSortOrder(sortColumn_, sortDirection_);
        return;
    }
    // The list answers with OrderChanged, which sets the indicator through ShowSortOrder before
    // the rows are sorted.
    list_->SortByHeader(column);
    Q_EMIT SortClicked(column);
    // The current index moved with its file to another row, so the view scrolls after it.
    grid_->scrollTo(grid_->currentIndex());
}

void TGalleryFilesPane::ApplyFont(const QFont &font)
{
    grid_->setFont(font);
    grid_->header()->setFont(font);
    // pointSize is -1 for a font set in pixels, and the pixel size stands in then. A 9 point font
    // gives rows of 9 * 2 + 4 = 22.
    const int size = font.pointSize() > 0 ? font.pointSize() : font.pixelSize();
    grid_->Cells()->DefaultRowHeight = size * 2 + 4;
    // The delegate gets a copy of the width as it is now; widths restored later do not reach the
    // row heights until this runs again.
    grid_->Cells()->PictureColumnWidth = grid_->header()->sectionSize(gcPicture);
    // The view cannot notice changed delegate fields, so the rows are measured again here.
    grid_->doItemsLayout();
}

// ---- rows ----

void TGalleryFilesPane::FilterStorage()
{
    TAbstractFileManager *files = rows_->Files();
    if (!files)
        return;
    for (int row = 0; row < rows_->RowCount(); ++row) {
        const TMobileFile *file = rows_->FileAt(row);
        const int drive = file ? files->GetDriveKind(file->Path) : 0;
        // A row is hidden when its file is not found, its drive kind is above 7 or StorageFilter
        // lacks that kind. The 0 used for a missing file never counts, because the first test
        // already hides the row.
        const bool hidden = !file || drive > 7 || !StorageFilter.contains(drive);
        // Hiding or showing a row asks the tree for a new layout, so rows already in the right
        // state are left alone.
        if (grid_->isRowHidden(row, QModelIndex()) != hidden)
            grid_->setRowHidden(row, QModelIndex(), hidden);
    }
}

// Uses up the list it is given: each path that finds a row is removed, and those left over have no
// row. With rows a and b, the paths a, b, x come back as x.
void TGalleryFilesPane::SelectPaths(QStringList &paths)
{
    QItemSelection selection;
    for (int row = 0; row < rows_->RowCount(); ++row) {
        const QString &path = rows_->Row(row)->Path;
        for (qsizetype i = paths.size() - 1; i >= 0; --i) {
            if (SamePath(paths.at(i), path)) {
                // A row takes one path only, so the search stops here and the removal cannot upset
                // the loop.
                paths.removeAt(i);
                selection.select(rows_->index(row, 0), rows_->index(row, GalleryColumnCount - 1));
                break;
            }
        }
    }
    // One call for all the rows makes one selection change instead of one for each row, and Select
    // adds to what is already selected.
    grid_->selectionModel()->select(selection, QItemSelectionModel::Select);
}

void TGalleryFilesPane::FocusFirstRow()
{
    if (rows_->RowCount() == 0)
        return;
    const QModelIndexList selected = grid_->selectionModel()->selectedRows();
    // The first entry follows the selection's own order and need not be the topmost selected row.
    const int row = selected.isEmpty() ? 0 : selected.first().row();
    const QModelIndex index = rows_->index(row, gcName);
    // A selection the fill restored stays; otherwise the focused row is it.
    const QItemSelectionModel::SelectionFlags select =
        selected.isEmpty() ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                           : QItemSelectionModel::NoUpdate;
    grid_->selectionModel()->setCurrentIndex(index, select);
}

QList<int> TGalleryFilesPane::SelectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &index : grid_->selectionModel()->selectedRows())
        rows.append(index.row());
    return rows;
}

void TGalleryFilesPane::FocusChanged(const QModelIndex &current)
{
    // Only the picture and the name take the focus; the move to the name
    // column is the one the window hears of.
    if (current.isValid() && current.column() != gcPicture && current.column() != gcName) {
        // This fires currentChanged again and re-enters the method with the name column, so
        // FocusMoved goes out from that inner call and the outer one just returns. NoUpdate leaves
        // the selection as it is.
        grid_->selectionModel()->setCurrentIndex(current.siblingAtColumn(gcName), QItemSelectionModel::NoUpdate);
        return;
    }
    Q_EMIT FocusMoved(current);
}

// ---- pictures ----

void TGalleryFilesPane::LoadPicturesSoon()
{
    // Starting a running timer begins its 50 ms anew, so a burst of calls ends in a single load.
    pictureDelay_->start();
}

void TGalleryFilesPane::LoadPictures()
{
    // Without rows, a file manager or the picture column nothing starts, and neither Loading nor
    // PicturesLoaded is emitted.
    if (!rows_ || !rows_->Files() || !pictures_)
        return;
    loading_ = true;
    Q_EMIT Loading(true);
    // Each load walks from the top again; LoadRowPicture passes over rows that already have a
    // picture, so a repeated walk reads only what is still lacking.
    nextPictureRow_ = 0;
    LoadPicturesSlice();
}

void TGalleryFilesPane::LoadPicturesSlice()
{
    QElapsedTimer slice;
    slice.start();
    try {
        // The time is checked between rows, so a picture once begun is finished even if it
        // overruns the slice. The row count is read anew each time because rows can come and go
        // between slices.
        while (nextPictureRow_ < rows_->RowCount() && slice.elapsed() < PictureSliceMs)
            LoadRowPicture(nextPictureRow_++);
    } catch (const std::exception &error) {
        CallLogger.Log(QStringLiteral("GalleryForm.LoadGridPictures - ") + QString::fromUtf8(error.what()));
        // Moving to the end gives up the remaining rows and leads into FinishPictures, so
        // Loading(false) still goes out after an error.
        nextPictureRow_ = rows_->RowCount();
    }
    if (nextPictureRow_ < rows_->RowCount())
        pictureSlices_->start();
    else
        FinishPictures();
}

bool TGalleryFilesPane::LoadRowPicture(int row)
{
    TFileRec *rec = rows_->Row(row);
    const TMobileFile *file = rec ? RowFile(rows_->Files(), *rec) : nullptr;
    // Only files already on this computer are read; nothing is fetched from the phone for a
    // picture.
    if (!file || !rec->Picture.isNull() || file->LocalPath.isEmpty() || !QFileInfo::exists(file->LocalPath))
        return false;
    // A thumbnail that exists on disk is preferred to the file itself, as there is less to decode.
    const QString source = !file->ThumbnailPath.isEmpty() && QFileInfo::exists(file->ThumbnailPath)
                               ? file->ThumbnailPath
                               : file->LocalPath;
    QImageReader reader(source);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // Scaling is set before reading, so the full-size picture need not be kept: 4000 x 3000
    // becomes 96 x 72. The size is the one before any rotation by autoTransform, which makes no
    // difference because the limit is a square. When the reader cannot tell the size, the picture
    // is read unscaled.
    if (size.isValid() && (size.width() > GridPictureSize || size.height() > GridPictureSize))
        reader.setScaledSize(size.scaled(GridPictureSize, GridPictureSize, Qt::KeepAspectRatio));
    QImage picture = reader.read();
    // The record stays without a picture, so the placeholder remains and the next load tries the
    // file again.
    if (picture.isNull() || picture.width() == 0 || picture.height() == 0)
        return false;
    rec->Picture = std::move(picture);
    rows_->RowChanged(row);
    return true;
}

void TGalleryFilesPane::FinishPictures()
{
    loading_ = false;
    Q_EMIT Loading(false);
    // The fill focused a row already; the keys may have moved it on while
    // the pictures loaded, and the focus stays where they left it.
    if (!grid_->currentIndex().isValid())
        FocusFirstRow();
    grid_->scrollTo(grid_->currentIndex());
    // Comes last, when the focus and the scroll position are settled.
    Q_EMIT PicturesLoaded();
}

void TGalleryFilesPane::StopLoader()
{
    pictureSlices_->stop();
}

void TGalleryFilesPane::RowsReset()
{
    // The stopped walk will not reach FinishPictures, so the end of loading is told here, without
    // PicturesLoaded. The delay timer is left running: a load asked for just before the refill
    // still starts, on the new rows.
    pictureSlices_->stop();
    loading_ = false;
    Q_EMIT Loading(false);
}

// ---- name editing and keys ----

void TGalleryFilesPane::SetRenaming(bool allowed)
{
    // Remembered as well as set on the view, because Enter on a name opens the editor without
    // going through the edit triggers.
    renaming_ = allowed;
    grid_->setEditTriggers(allowed ? QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked
                                   : QAbstractItemView::NoEditTriggers);
}

bool TGalleryFilesPane::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true keeps a handled key from the grid, which would otherwise act on it too.
    if (watched == grid_ && event->type() == QEvent::KeyPress && GridKeyDown(static_cast<QKeyEvent *>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

bool TGalleryFilesPane::GridKeyDown(QKeyEvent *event)
{
    // While a name is edited the keys belong to the editor. An unset IsShowing counts as showing.
    if ((IsShowing && !IsShowing()) || grid_->Editing())
        return false;
    // Enter on the picture opens the row; on the name it edits the name.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        const QModelIndex current = grid_->currentIndex();
        // With no current cell the column is -1, so neither branch applies and the key goes on to
        // CommandKey.
        if (current.column() == gcPicture) {
            Q_EMIT Activated(current.row());
            return true;
        }
        // edit() called directly ignores the view's edit triggers, so the permission is checked
        // here.
        if (current.column() == gcName && renaming_) {
            grid_->edit(current);
            return true;
        }
    }
    // Without a CommandKey handler, or when it declines, the result is false and the grid handles
    // the key itself.
    return CommandKey && CommandKey(event);
}

void TGalleryFilesPane::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The accessible name was stored as translated text, so a change of language has to fetch it
    // again.
    if (event->type() == QEvent::LanguageChange)
        grid_->setAccessibleName(QCoreApplication::translate("TGalleryForm", GridName));
}
