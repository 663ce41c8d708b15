// The gallery window's thumbnail list: filling it, loading its pictures in
// the background one per tick, visible items first, and switching between
// Details and Thumbnails and the list's order.

#include "windows/gallery/GalleryUnit.h"
#include "ui_GalleryUnit.h"

#include "link/core/TraceLog.h"
#include "link/phone/FileTree.h"
#include "link/phone/Phone.h"
#include "services/files/n7650files.h"
#include "shell/ThemePictures.h"
#include "shell/WindowMessages.h"
#include "shell/controls/HTMLStatusBar.h"
#include "shell/controls/FileTypeIcons.h"
#include "windows/gallery/GalleryFilesGrid.h"
#include "windows/gallery/GalleryFilesModel.h"
#include "windows/gallery/GalleryIcons.h"
#include "windows/gallery/GalleryTexts.h"
#include "windows/gallery/GalleryThumbs.h"

#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QImageReader>
#include <QItemSelectionModel>
#include <QProgressBar>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <exception>

namespace {

// The view menu's items, in the order of the view modes.
const char *const ViewCaptions[2] = {QT_TRANSLATE_NOOP("TGalleryForm", "Details"),
                                     QT_TRANSLATE_NOOP("TGalleryForm", "Thumbnails")};
// The sort menu's items and the grid column each sorts by.
const std::pair<const char *, int> ThumbsSorts[] = {{QT_TRANSLATE_NOOP("TGalleryForm", "Storage"), gcStorage},
                                                    {QT_TRANSLATE_NOOP("TGalleryForm", "Name"), gcName},
                                                    {QT_TRANSLATE_NOOP("TGalleryForm", "Size"), gcSize},
                                                    {QT_TRANSLATE_NOOP("TGalleryForm", "Date/Time"), gcDate},
                                                    {QT_TRANSLATE_NOOP("TGalleryForm", "Path"), gcPath}};

// The loader's progress panel while it has work.
constexpr int ProgressPanelWidth = 150;
// The size of the stand-in picture of a file that has none.
constexpr int TypePictureSize = 32;

// The picture of `path` scaled down to fit `box`, decoded at that size:
// a list of a thousand photos holds tile-sized pictures, not megapixels.
QImage LoadFittedPicture(const QString &path, QSize box)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > box.width() || size.height() > box.height()))
        reader.setScaledSize(size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    return reader.read();
}

bool FileExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

} // namespace

void TGalleryForm::CreateThumbsControls()
{
    ui_->ThumbsList->SetRows(FilesRows);
    ui_->ThumbsList->installEventFilter(this);
    ui_->FilesGrid->installEventFilter(this);
    connect(ui_->ThumbsList->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!Busy)
            UpdateActionTexts();
    });

    // The grid's pop-up menu: the same commands on the list's selection.
    ui_->ThumbsList->PopupMenu = [this](const QPoint &at) { ImagesPopupMenu->popup(at); };

    ProgressPanel = new QProgressBar(ui_->GalleryStatusBar);
    ProgressPanel->setObjectName(QStringLiteral("ProgressPanel"));
    ProgressPanel->setAccessibleName(tr("Loading thumbnails"));
    ProgressPanel->setTextVisible(false);
    ui_->GalleryStatusBar->AddPanel(ProgressPanel, 0);
    ProgressPanel->hide();

    ui_->ThumbsList->Items()->MakeTiles = [this](int row) {
        if (const TFileRec *rec = FilesRows->Row(row); rec && rec->PicturePending)
            RenderThumbTiles(row, QImage());
    };

    ThumbsReader = new QTimer(this);
    ThumbsReader->setObjectName(QStringLiteral("ThumbsReader"));
    ThumbsReader->setSingleShot(true);
    ThumbsReader->setInterval(10);
    connect(ThumbsReader, &QTimer::timeout, this, &TGalleryForm::ThumbsReaderTimer);

    ViewsPopupMenu = new QMenu(this);
    ViewsPopupMenu->setObjectName(QStringLiteral("ViewsPopupMenu"));
    for (int view = 0; view < 2; ++view) {
        QAction *item = ViewsPopupMenu->addAction(QString());
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, &TGalleryForm::ViewModeButtonClick);
    }
    connect(ViewsPopupMenu, &QMenu::aboutToShow, this, [this] {
        const QList<QAction *> items = ViewsPopupMenu->actions();
        for (int view = 0; view < items.size(); ++view)
            items[view]->setChecked(view == FilesViewMode);
    });
    QAction *views = Action("ViewModeButton");
    views->setMenu(ViewsPopupMenu);
    connect(views, &QAction::triggered, this, &TGalleryForm::ViewModeButtonClick);

    Thumbs_SortPopup = new QMenu(this);
    Thumbs_SortPopup->setObjectName(QStringLiteral("Thumbs_SortPopup"));
    for (const auto &[caption, column] : ThumbsSorts) {
        QAction *item = Thumbs_SortPopup->addAction(QString());
        item->setData(column);
        connect(item, &QAction::triggered, this, [this, column] { SortBy_Click(column); });
    }
    connect(Thumbs_SortPopup, &QMenu::aboutToShow, this, [this] {
        for (QAction *item : Thumbs_SortPopup->actions())
            item->setIcon(item->data().toInt() != SortColumn ? QIcon() : GalleryImage(SortDirection == 1 ? 65 : 66));
    });
    QAction *sort = Action("SortButton");
    sort->setMenu(Thumbs_SortPopup);
    connect(sort, &QAction::triggered, this, &TGalleryForm::Sort_DefClick);

    ZoomMenu = new QMenu(this);
    ZoomMenu->setObjectName(QStringLiteral("ZoomMenu"));
    for (const auto &[caption, percent] : {std::pair{"5 %", 5}, {"10 %", 10}, {"15 %", 15}, {"20 %", 20},
                                           {"30%", 30}, {"50 %", 50}, {"75 %", 75}, {"100 %", 100}}) {
        QAction *item = ZoomMenu->addAction(QString::fromLatin1(caption));
        item->setCheckable(true);
        item->setData(percent);
        item->setChecked(percent == ZoomPercent);
        connect(item, &QAction::triggered, this, [this, percent = percent] { ZoomMenuClick(percent); });
    }
    auto *zoom = new QAction(this);
    zoom->setObjectName(QStringLiteral("ZoomButton"));
    zoom->setIcon(ThemePicture(tpZoom));
    zoom->setMenu(ZoomMenu);
    zoom->setVisible(false);
    FilesToolBar->addAction(zoom);

    for (QAction *button : {views, sort})
        if (auto *tool = qobject_cast<QToolButton *>(FilesToolBar->widgetForAction(button)))
            tool->setPopupMode(QToolButton::MenuButtonPopup);
    RetranslateThumbsControls();
}

void TGalleryForm::RetranslateThumbsControls()
{
    ViewsPopupMenu->setAccessibleName(tr("Views"));
    const QList<QAction *> views = ViewsPopupMenu->actions();
    for (qsizetype view = 0; view < views.size() && view < qsizetype(std::size(ViewCaptions)); ++view)
        views[view]->setText(tr(ViewCaptions[view]));
    Thumbs_SortPopup->setAccessibleName(tr("Sort by"));
    for (QAction *item : Thumbs_SortPopup->actions()) {
        for (const auto &[caption, column] : ThumbsSorts) {
            if (item->data().toInt() == column)
                item->setText(tr(caption));
        }
    }
    ZoomMenu->setAccessibleName(tr("Zoom"));
    if (auto *zoom = findChild<QAction *>(QStringLiteral("ZoomButton")))
        zoom->setText(tr("Zoom (relative to 640x480)"));
}

void TGalleryForm::ZoomMenuClick(int percent)
{
    ZoomPercent = percent;
    for (QAction *item : ZoomMenu->actions())
        item->setChecked(item->data().toInt() == percent);
    ApplyStorageFilter();
    ui_->FilesGrid->doItemsLayout();
}

void TGalleryForm::FillThumbnails(TFileTreeItem *folder)
{
    if (!files_)
        return;
    TFileTreeItem *node = folder ? folder : files_->Root();
    if (node && node->GetKind() == tikFile) {
        node = node->Parent();
        SetCurrentFolder(node);
    }
    ThumbsReader->stop();
    ui_->ThumbsList->setUpdatesEnabled(false);
    ui_->ThumbsList->scrollToTop();
    ui_->ThumbsList->SetTag(-1);
    try {
        FilesRows->Clear();
        const QList<TFileTreeItem *> found = MediaKind >= 0 && MediaKind <= 2
                                                 ? files_->CollectFilesOfKind(node, FileModelKind(MediaKind),
                                                                              files_->CardVolumeId)
                                                 : QList<TFileTreeItem *>();
        UpdateDropTarget();
        ShowThumbProgress(0, int(found.size()));
        const QScreen *shown = screen();
        ui_->ThumbsList->SetIconArea(ThumbTileSize(shown ? shown->size() : QSize(1024, 768)));
        QVector<TFileRec> rows;
        const int count = int(std::min<qsizetype>(found.size(), ThumbsMaxItems));
        rows.reserve(count);
        for (int i = 0; i < count; ++i) {
            TFileRec rec;
            rec.Path = found.at(i)->GetPath();
            rec.PicturePending = MediaKind == 0;
            if (MediaKind == 1)
                rec.SoundFormat = quint8(MelodyFormatIndex(rec.Path));
            rows.append(std::move(rec));
        }
        FilesRows->SetRows(std::move(rows));
        tileTypeIcons_.clear();
        // A picture's tile is made again when its thumbnail comes: the
        // placeholders of rows off the screen wait until they are painted.
        const int placeholders = MediaKind == 0 ? std::min(count, TilesOnScreen()) : 0;
        for (int row = 0; row < placeholders; ++row)
            RenderThumbTiles(row, QImage());
        if (MediaKind != 0) {
            for (int row = 0; row < count; ++row)
                UpdateThumbTile(row, false);
        }
    } catch (const std::exception &error) {
        CallLogger.Log(QStringLiteral("GalleryForm.FillThumbnails - ") + QString::fromUtf8(error.what()));
    }
    UpdateStatusBar();
    UpdateActionTexts();
    SortGrid();
    if (FilesRows->RowCount() > 0)
        ui_->ThumbsList->selectionModel()->setCurrentIndex(FilesRows->index(0, gcName),
                                                           QItemSelectionModel::ClearAndSelect);
    ui_->ThumbsList->SetTag(0);
    ui_->ThumbsList->setUpdatesEnabled(true);
    ThumbsReader->start();
}

int TGalleryForm::TilesOnScreen() const
{
    // Counted generously: whole and cut tiles of the viewport at its size.
    const QSize item = ui_->ThumbsList->IconArea();
    const QSize view = ui_->ThumbsList->viewport()->size();
    if (item.isEmpty())
        return 0;
    return (view.width() / item.width() + 1) * (view.height() / item.height() + 2);
}

void TGalleryForm::RenderThumbTiles(int row, const QImage &picture)
{
    TFileRec *rec = FilesRows->Row(row);
    const TMobileFile *file = rec ? RowFile(files_, *rec) : nullptr;
    if (!file)
        return;
    TThumbTileContent content;
    content.SubItems = {GridSizeText(file->Size)};
    content.Picture = picture;
    content.Storage = GalleryImage(DriveImageIndex(files_->GetDriveKind(file->Path)));
    content.FileType = TileTypeIcon(file->GetName());
    if (file->IsReadOnly)
        content.ReadOnly = GalleryImage(272);
    const QSize tile = ThumbTileBitmapSize(ui_->ThumbsList->IconArea());
    const QPalette colours = ui_->ThumbsList->palette();
    RenderThumbTile(rec->Tile, tile, false, content, ui_->ThumbsList->font(), colours);
    RenderThumbTile(rec->SelectedTile, tile, true, content, ui_->ThumbsList->font(), colours);
}

const QIcon &TGalleryForm::TileTypeIcon(const QString &fileName)
{
    // Asked of the desktop once per type and fill: a fill makes up to
    // 1,501 tiles.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    auto icon = tileTypeIcons_.find(suffix);
    if (icon == tileTypeIcons_.end())
        icon = tileTypeIcons_.insert(suffix, GetFileTypeIcon(fileName, true));
    return *icon;
}

void TGalleryForm::UpdateThumbTile(int row, bool invalidate)
{
    TFileRec *rec = FilesRows->Row(row);
    if (!rec)
        return;
    rec->PicturePending = false;
    rec->Picture = QImage();
    const TMobileFile *file = RowFile(files_, *rec);
    if (!file)
        return;
    const QSize area = ThumbPictureArea(ThumbTileBitmapSize(ui_->ThumbsList->IconArea()));
    try {
        // The Picture holds the tile-sized copy only; commands that need the
        // whole picture read the local copy.
        if (MediaKind == 0) {
            if (FileExists(file->ThumbnailPath))
                rec->Picture = LoadFittedPicture(file->ThumbnailPath, area);
            else if (FileExists(file->LocalPath))
                rec->Picture = LoadFittedPicture(file->LocalPath, area);
        }
    } catch (const std::exception &error) {
        CallLogger.Log(QStringLiteral("GalleryForm.UpdateThumbTile - ") + QString::fromUtf8(error.what()));
        rec->Picture = QImage();
    }
    QImage picture = rec->Picture;
    if (picture.isNull()) {
        // The type's icon, with the local copy's own over it when there is one.
        picture = QImage(TypePictureSize, TypePictureSize, QImage::Format_ARGB32_Premultiplied);
        picture.fill(ui_->ThumbsList->palette().color(QPalette::Window));
        QPainter canvas(&picture);
        TileTypeIcon(file->GetName()).paint(&canvas, picture.rect());
        if (FileExists(file->LocalPath))
            TileTypeIcon(file->LocalPath).paint(&canvas, picture.rect());
    }
    RenderThumbTiles(row, picture);
    if (invalidate)
        ui_->ThumbsList->viewport()->update(ui_->ThumbsList->visualRect(FilesRows->index(row, gcName)));
}

int TGalleryForm::LoadNextThumbnail()
{
    const int count = FilesRows->RowCount();
    if (count == 0)
        return 0;
    const auto pending = [this](int row) { return FilesRows->Row(row)->PicturePending; };
    int next = -1;
    const auto [first, last] = ui_->ThumbsList->VisibleRows();
    for (int row = std::max(first, 0); first >= 0 && row <= last && next < 0; ++row)
        if (pending(row))
            next = row;
    for (int row = 0; row < count && next < 0; ++row)
        if (pending(row))
            next = row;
    if (next >= 0)
        UpdateThumbTile(next, true);
    int left = 0;
    for (int row = next < 0 ? count : 0; row < count; ++row)
        left += pending(row) ? 1 : 0;
    if (left > 0)
        ThumbsReader->start();
    return left;
}

void TGalleryForm::ThumbsReaderTimer()
{
    ThumbsReader->stop();
    if (ShowMode != 2 || FilesViewMode != 1 || MediaKind != 0 || ui_->ThumbsList->Tag() == -1) {
        unsetCursor();
        ShowThumbProgress(0, 0);
        return;
    }
    setCursor(Qt::BusyCursor);
    int left = 0;
    try {
        left = LoadNextThumbnail();
    } catch (const std::exception &error) {
        CallLogger.Log(QStringLiteral("GalleryForm.ThumbsReader - ") + QString::fromUtf8(error.what()));
    }
    const int count = FilesRows->RowCount();
    ShowThumbProgress(count - left, count);
    if (left > 0) {
        // One picture a tick: whatever else waits in the queue runs first.
        ThumbsReader->stop();
        PostWindowMessage(this, WM_THUMBS_NEXT, 4);
    } else {
        unsetCursor();
    }
}

void TGalleryForm::ShowThumbProgress(int position, int max)
{
    ProgressPanel->setMinimum(0);
    if (max != -1 && max != ProgressPanel->maximum()) {
        ProgressPanel->setFixedWidth(ProgressPanelWidth);
        ProgressPanel->setMaximum(std::max(max, 0));
    }
    max = ProgressPanel->maximum();
    if (position < max) {
        ProgressPanel->setVisible(true);
        ProgressPanel->setValue(max > 0 ? position : 0);
    } else {
        ProgressPanel->setValue(0);
        ProgressPanel->setVisible(false);
    }
}

void TGalleryForm::CenterThumb(int row)
{
    const QRect item = ui_->ThumbsList->visualRect(FilesRows->index(row, gcName));
    if (!item.isValid())
        return;
    QScrollBar *bar = ui_->ThumbsList->verticalScrollBar();
    bar->setValue(bar->value() + item.center().y() - ui_->ThumbsList->viewport()->height() / 2);
}

void TGalleryForm::SelectOnlyFocused(bool select)
{
    const QModelIndex focused = ui_->ThumbsList->currentIndex();
    QItemSelectionModel *selection = ui_->ThumbsList->selectionModel();
    if (!focused.isValid())
        return;
    if (select)
        selection->select(focused, QItemSelectionModel::ClearAndSelect);
    else
        selection->clearSelection();
}

void TGalleryForm::UpdateDropTarget()
{
    const TFileTreeItem *folder = CurrentFolder();
    ui_->ThumbsList->setAcceptDrops(Phone() && Phone()->IsConnected() && folder && !folder->GetPath().isEmpty());
}

void TGalleryForm::ViewModeButtonClick()
{
    PendingSelection.clear();
    QString focusedPath;
    try {
        if (FilesViewMode == 1) {
            const QModelIndex focused = ui_->ThumbsList->currentIndex();
            if (const TFileRec *rec = focused.isValid() ? FilesRows->Row(focused.row()) : nullptr)
                PendingSelection << rec->Path;
            for (const QModelIndex &index : ui_->ThumbsList->selectionModel()->selectedIndexes())
                if (index.row() != focused.row())
                    PendingSelection << FilesRows->Row(index.row())->Path;
            FilesViewMode = 0;
        } else {
            for (const QModelIndex &index : ui_->FilesGrid->selectionModel()->selectedRows())
                PendingSelection << FilesRows->Row(index.row())->Path;
            if (const TFileRec *rec = ui_->FilesGrid->currentIndex().isValid()
                                          ? FilesRows->Row(ui_->FilesGrid->currentIndex().row())
                                          : nullptr)
                focusedPath = rec->Path;
            FilesViewMode = 1;
        }
        UpdateView();
        if (FilesViewMode == 0)
            ui_->FilesGrid->setFocus();
        else
            ApplyPendingThumbSelection(focusedPath);
    } catch (const std::exception &error) {
        CallLogger.Log(QStringLiteral("GalleryForm.ViewModeButtonClick - ") + QString::fromUtf8(error.what()));
    }
    PendingSelection.clear();
    UpdateStatusBar();
}

void TGalleryForm::ApplyPendingThumbSelection(const QString &focusedPath)
{
    ui_->ThumbsList->setFocus();
    QItemSelectionModel *selection = ui_->ThumbsList->selectionModel();
    QItemSelection chosen;
    int focused = -1;
    for (int row = 0; row < FilesRows->RowCount(); ++row) {
        const QString &path = FilesRows->Row(row)->Path;
        if (focused < 0 && !focusedPath.isEmpty() && SamePath(path, focusedPath))
            focused = row;
        for (qsizetype i = PendingSelection.size() - 1; i >= 0; --i) {
            if (SamePath(PendingSelection.at(i), path)) {
                PendingSelection.removeAt(i);
                chosen.select(FilesRows->index(row, gcName), FilesRows->index(row, gcName));
                break;
            }
        }
    }
    if (focused >= 0)
        selection->setCurrentIndex(FilesRows->index(focused, gcName), QItemSelectionModel::NoUpdate);
    if (!chosen.isEmpty())
        selection->select(chosen, QItemSelectionModel::ClearAndSelect);
    if (focused >= 0)
        CenterThumb(focused);
}

void TGalleryForm::SortBy_Click(int column)
{
    if (column == SortColumn) {
        SortDirection = SortDirection == 1 ? 0 : 1;
    } else {
        SortColumn = column;
        SortDirection = 1;
    }
    ui_->ThumbsList->setUpdatesEnabled(false);
    SortGrid();
    ui_->ThumbsList->setUpdatesEnabled(true);
}

void TGalleryForm::Sort_DefClick()
{
    if (SortColumn == gcName && SortDirection == 1)
        return;
    SortDirection = 1;
    SortBy_Click(gcName);
}
