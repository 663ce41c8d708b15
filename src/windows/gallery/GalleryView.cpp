// The gallery window's pages: which page shows, and how the folder tree, the
// file grid and the thumbnail list are filled and sorted; the preview
// pane's buttons follow the focused row.

#include "windows/gallery/GalleryUnit.h"
#include "ui_GalleryUnit.h"

#include "link/core/TraceLog.h"
#include "link/phone/FileTree.h"
#include "link/phone/Phone.h"
#include "link/phone/PhoneSubtree.h"
#include "link/phone/PhoneSystemView.h"
#include "services/files/FileServiceView.h"
#include "services/files/n7650files.h"
#include "shell/controls/HTMLStatusBar.h"
#include "windows/gallery/GalleryFolders.h"
#include "windows/gallery/GalleryTexts.h"
#include "windows/gallery/panes/GalleryFilesGrid.h"
#include "windows/gallery/panes/GalleryFilesModel.h"
#include "windows/gallery/panes/GalleryFilesPane.h"
#include "windows/gallery/panes/GalleryPreviewPane.h"
#include "windows/gallery/panes/GalleryThumbs.h"
#include "windows/gallery/panes/GalleryThumbsPane.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <exception>

namespace {

// The caption of the window's pages by media kind.
const char *const KindCaptions[4] = {
    QT_TRANSLATE_NOOP("TGalleryForm", "Images and Photos"), QT_TRANSLATE_NOOP("TGalleryForm", "Melodies and Sounds"),
    QT_TRANSLATE_NOOP("TGalleryForm", "Video clips"), QT_TRANSLATE_NOOP("TGalleryForm", "Gallery")};

} // namespace

// Takes the file service afresh on each call, since it is null without a phone, and hands it to
// the panes before the page that shows is filled. UpdateCaptionLinks has to follow the switch:
// UpdateToolbarVisibility picks the page's link, and only then can its place be measured against
// the caption.
void TGalleryForm::UpdateView()
{
    files_ = Phone() ? Phone()->Service<TFileManager>() : nullptr;
    ui_->FolderPane->SetFiles(files_);
    // The rows are given the service only when it has changed, so a plain refresh does not set the
    // same one again.
    if (FilesRows->Files() != files_)
        FilesRows->SetFiles(files_);
    SetCaption(KindCaption());
    switch (views_->Page()) {
    case 0:
        UpdateToolbarVisibility();
        ApplyViewMode(views_->FilesView());
        // What is known now at once; the drives' state once the link is free.
        UpdateSummary();
        CommonPanelTimer->start();
        break;
    case 1:
        FillTreeView();
        UpdateToolbarVisibility();
        ApplyViewMode(views_->FilesView());
        break;
    default:
        if (views_->FilesView() == gfvThumbnails) {
            UpdateToolbarVisibility();
            ApplyViewMode(1);
            FillThumbnails(CurrentFolder());
            ui_->PreviewPane->FollowPage(MediaKind == 0);
            break;
        }
        // The refill focuses the name column of its first row.
        FillFileList();
        ui_->FilesPane->Grid()->setAcceptDrops(Phone() != nullptr);
        UpdateToolbarVisibility();
        ApplyViewMode(0);
        ui_->FilesPane->ShowPictureColumn(MediaKind == 0);
        if (MediaKind == 0)
            ui_->FilesPane->LoadPicturesSoon();
        ui_->PreviewPane->FollowPage(MediaKind == 0);
        break;
    }
    UpdateCaptionLinks();
    ApplyFonts();
    BuildReportMenus();
}

QString TGalleryForm::KindCaption() const
{
    // A kind outside 0 to 3 falls back to entry 3, so -1 and 7 both give "Gallery" and the array
    // is never read out of bounds.
    return GalleryFormTexts::tr(KindCaptions[MediaKind >= 0 && MediaKind <= 3 ? MediaKind : 3]);
}

void TGalleryForm::UpdateToolbarVisibility()
{
    SetToolBarVisible(views_->Page() == gpFiles);
    ui_->GalleryStatusBar->setVisible(views_->Page() != gpOverview);
    ui_->lbReadGallery->setVisible(views_->Page() == gpOverview);
    ui_->LabelShowMode->setVisible(views_->Page() != gpOverview);
    // The sort button shows only while the thumbnails do; a window without that action is left
    // alone.
    if (QAction *sort = Action("SortButton"))
        sort->setVisible(views_->Shows(gfvThumbnails));
}

// Shows the page's link only if it starts to the right of the caption's end. With the caption
// ending at 300, a link at 301 stays and one at 300 is hidden. A window not yet shown has no
// settled layout to measure, so nothing is changed then.
void TGalleryForm::UpdateCaptionLinks()
{
    QLabel *link = views_->Page() == gpOverview ? ui_->lbReadGallery : ui_->LabelShowMode;
    if (!isVisible())
        return;
    // Measured where the band puts the link now, not before it was shown.
    link->setVisible(true);
    const int captionRight = CaptionTextRight();
    // Mapped to the form, because the label's own position is relative to its parent widget.
    const int linkLeft = link->mapTo(this, QPoint(0, 0)).x();
    link->setVisible(captionRight < linkLeft);
}

void TGalleryForm::resizeEvent(QResizeEvent *event)
{
    // The base class handles the resize first; then the link is measured again, as a new width can
    // make it meet the caption or give it room.
    TSectionParentForm::resizeEvent(event);
    UpdateCaptionLinks();
}

// Stores the mode and turns the stacked widgets to match. Callers that only want the page switched
// pass the stored mode back, which leaves it unchanged.
void TGalleryForm::ApplyViewMode(int mode)
{
    views_->SetFilesView(mode);
    switch (views_->Page()) {
    case 0:
        // Stack indexes are not page numbers: page 0 sits at index 2, page 1 at index 0 and the
        // files page at index 1.
        ui_->NBPages->setCurrentIndex(2);
        break;
    case 1:
        ui_->FolderPane->ShowKind(MediaKind);
        ui_->NBPages->setCurrentIndex(0);
        break;
    default:
        // Within the files page, mode 1 turns to index 2 and any other mode to index 0.
        ui_->NBFiles->setCurrentIndex(mode == 1 ? 2 : 0);
        ui_->NBPages->setCurrentIndex(1);
        break;
    }
}

// ---- the folder tree ----

void TGalleryForm::FillTreeView()
{
    // Only kinds 0 to 2 have a tree; for any other kind, or before the file tree has a root, the
    // pane keeps what it shows.
    if (!files_ || !files_->Root() || MediaKind < 0 || MediaKind > 2)
        return;
    const int kind = FileModelKind(MediaKind);
    const TMediaTotals totals = files_->GetMediaTotals(files_->Root(), files_->CardVolumeId);
    ui_->FolderPane->ShowTotals(MediaKind, totals.CountOf(kind), totals.SizeOf(kind));
    FillFoldersTree(kind);
    // Selected after the fill, because the row is looked up by path among the rows just built.
    SelectFolderNode(CurrentFolder());
    // A failing status bar is logged and goes no further, so UpdateView still finishes the page.
    try {
        UpdateStatusBar();
    } catch (const std::exception &error) {
        CallLogger.Log(QStringLiteral("GalleryForm.UpdateStatusBar - ") + QString::fromUtf8(error.what()));
    }
}

void TGalleryForm::FillFoldersTree(int fileModelKind)
{
    if (!files_)
        return;
    // Painting is held back until the rows are in and their expansion is restored, so the
    // half-built tree is not seen.
    ui_->FoldersTree->setUpdatesEnabled(false);
    const IFileServiceView *view = Phone() ? Phone()->Service<IFileServiceView>() : nullptr;
    FoldersRows->Fill(*files_, fileModelKind, PhoneTreeOptions().ShowAllFlashFolders,
                      view ? view->CardVolumeName() : QString());
    // Drives open; every other node as the user left it.
    for (int row = 0; row < FoldersRows->rowCount(); ++row)
        if (TFileTreeItem *drive = files_->FindItem(FoldersRows->PathAt(FoldersRows->index(row, 0))))
            if (drive->Entry())
                drive->Entry()->ViewMark = 1;
    // Has to run after the loop above, as it reads the marks set there. A drive the user had
    // closed is therefore open again after each fill.
    RestoreFoldersExpansion(QModelIndex());
    ui_->FoldersTree->setUpdatesEnabled(true);
}

// Walks the rows depth first and sets each node from the ViewMark of its entry. Children of a
// closed node are visited too, so their state is ready when the user opens it. The caller must
// have checked files_.
void TGalleryForm::RestoreFoldersExpansion(const QModelIndex &parent)
{
    for (int row = 0; row < FoldersRows->rowCount(parent); ++row) {
        const QModelIndex index = FoldersRows->index(row, 0, parent);
        if (!FoldersRows->hasChildren(index))
            continue;
        const TFileTreeItem *item = files_->FindItem(FoldersRows->PathAt(index));
        // A row whose path finds no item, or whose item has no entry, is closed.
        const bool expanded = item && item->Entry() && item->Entry()->ViewMark != 0;
        ui_->FoldersTree->setExpanded(index, expanded);
        RestoreFoldersExpansion(index);
    }
}

// Keeps the user's choice in the file tree's entry rather than in the row, so that
// RestoreFoldersExpansion can find it again after the rows are rebuilt.
void TGalleryForm::FoldersExpansionChanged(const QModelIndex &index, bool expanded)
{
    if (!files_)
        return;
    if (TFileTreeItem *item = files_->FindItem(FoldersRows->PathAt(index)))
        if (item->Entry())
            item->Entry()->ViewMark = expanded ? 1 : 0;
}

// Makes the folder's row current and selected; a null folder, or one that has no row, leaves the
// selection as it is.
void TGalleryForm::SelectFolderNode(const TFileTreeItem *item)
{
    if (!item)
        return;
    const QModelIndex found = FoldersRows->IndexOfPath(item->GetPath());
    if (!found.isValid())
        return;
    const QModelIndex name = found.siblingAtColumn(fcName);
    ui_->FoldersTree->selectionModel()->setCurrentIndex(name, QItemSelectionModel::ClearAndSelect
                                                                  | QItemSelectionModel::Rows);
}

// ---- the file grid ----

void TGalleryForm::FillFileList()
{
    if (!files_ || MediaKind < 0 || MediaKind > 2)
        return;
    TFileTreeItem *node = CurrentFolder();
    if (!node)
        node = files_->Root();
    // The current item may be a file; its folder is listed instead and becomes the current folder,
    // so later calls agree with the grid.
    if (node && node->GetKind() == tikFile) {
        node = node->Parent();
        SetCurrentFolder(node);
    }
    const int kind = FileModelKind(MediaKind);
    const QList<TFileTreeItem *> found = files_->CollectFilesOfKind(node, kind, files_->CardVolumeId);
    QVector<TFileRec> rows;
    rows.reserve(found.size());
    for (const TFileTreeItem *item : found) {
        TFileRec rec;
        rec.Take(*files_, *item);
        // Worked out from the path for sounds only; records of other kinds keep what Take left
        // there.
        if (kind == pmkSounds)
            rec.SoundFormat = quint8(MelodyFormatIndex(rec.Path));
        rows.append(std::move(rec));
    }
    TGalleryFilesPane *pane = ui_->FilesPane;
    // Rows, order, selection and storage filter all change before the grid may paint again.
    pane->Grid()->setUpdatesEnabled(false);
    FilesRows->SetRows(std::move(rows));
    FileList->Sort();
    // Carried selections are restored for pictures only, and by path, since row numbers mean
    // nothing after a refill. The new rows must already be set.
    if (MediaKind == 0 && !views_->CarriedSelection().isEmpty())
        pane->SelectPaths(views_->CarriedSelection());
    pane->FilterStorage();
    pane->Grid()->setUpdatesEnabled(true);
    UpdateStatusBar();
    pane->FocusFirstRow();
    UpdateActionTexts();
}

QList<int> TGalleryForm::SelectedRows() const
{
    // The commands work on the view shown: the grid's rows or the list's items.
    if (views_->FilesView() == gfvThumbnails)
        return ui_->ThumbsPane->SelectedRows();
    return ui_->FilesPane->SelectedRows();
}

// Fills the list from the given folder, or from the root when it is null. Sorting needs the filled
// list, and FinishFill closes the sequence after it.
void TGalleryForm::FillThumbnails(TFileTreeItem *folder)
{
    if (!files_)
        return;
    TFileTreeItem *node = folder ? folder : files_->Root();
    if (node && node->GetKind() == tikFile) {
        node = node->Parent();
        SetCurrentFolder(node);
    }
    // Reads CurrentFolder() and not the local node, so it must follow the correction of a file to
    // its folder above.
    UpdateDropTarget();
    ui_->ThumbsPane->Fill(node, MediaKind);
    UpdateStatusBar();
    UpdateActionTexts();
    FileList->Sort();
    ui_->ThumbsPane->FinishFill();
}

void TGalleryForm::UpdateDropTarget()
{
    const TFileTreeItem *folder = CurrentFolder();
    // Drops are taken only with a connected phone and a current folder that has a path; the null
    // test on folder comes before its path is read.
    ui_->ThumbsPane->List()->setAcceptDrops(Phone() && Phone()->IsConnected() && folder
                                            && !folder->GetPath().isEmpty());
}

// Gathers the state into a snapshot and lets GalleryPreviewButtons decide from it alone. Without a
// focused row the record and the file stay null, and both flags drawn from them are false.
void TGalleryForm::UpdatePreviewButtons()
{
    TGalleryPreviewSnapshot s;
    const int focused = FocusedFileRow();
    const TFileRec *rec = focused >= 0 ? FilesRows->Row(focused) : nullptr;
    const TMobileFile *file = rec ? RowFile(files_, *rec) : nullptr;
    s.Ready = IsPhoneConnected() && !Busy;
    s.HasFocused = rec != nullptr;
    // True only when the row still has its file in the tree and that file needs no reading first.
    s.HasPicture = file && !NeedsReading(file);
    s.FocusedIndex = focused;
    s.Count = FilesRows->RowCount();
    ui_->PreviewPane->SetStepButtons(GalleryPreviewButtons(s));
}
