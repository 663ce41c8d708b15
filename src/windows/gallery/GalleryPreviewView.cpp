// The gallery window's side of its preview pane: the focus of the grid or
// the list it follows, its step buttons over them, and the Preview button.

#include "windows/gallery/GalleryUnit.h"
#include "ui_GalleryUnit.h"

#include "link/phone/FileTree.h"
#include "link/phone/Phone.h"
#include "services/files/n7650files.h"
#include "windows/gallery/GalleryTexts.h"
#include "windows/gallery/panes/GalleryFilesGrid.h"
#include "windows/gallery/panes/GalleryFilesModel.h"
#include "windows/gallery/panes/GalleryFilesPane.h"
#include "windows/gallery/panes/GalleryPreviewPane.h"
#include "windows/gallery/panes/GalleryThumbs.h"

#include <QAction>
#include <QItemSelectionModel>

// Both views are wired for good and share FilesRows. Each handler checks FilesViewMode (0 the
// grid, 1 the thumbnails), so a focus change in the view not in use doesn't move the preview.
void TGalleryForm::CreatePreviewControls()
{
    TGalleryPreviewPane *pane = ui_->PreviewPane;
    pane->SetRows(FilesRows);
    // A picture's row is shown once the focus rests; while a command runs,
    // the rows it removes move the focus and the pane keeps what it shows.
    const auto schedule = [this, pane](const QModelIndex &current) {
        // The buttons are refreshed before the Busy test, so they follow the focus even while a
        // command runs and the picture stays put.
        UpdatePreviewButtons();
        if (!Busy && MediaKind == 0 && current.isValid())
            pane->Schedule(current.row());
    };
    connect(ui_->FilesPane, &TGalleryFilesPane::FocusMoved, this, [this, schedule](const QModelIndex &current) {
        if (FilesViewMode == 0)
            schedule(current);
    });
    connect(ui_->ThumbsPane->List()->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this, schedule](const QModelIndex &current) {
                if (FilesViewMode == 1)
                    schedule(current);
            });
    // The pane sends a step code from 0 to 3, and btnFirstClick turns it into a focus move.
    connect(pane, &TGalleryPreviewPane::StepRequested, this, &TGalleryForm::btnFirstClick);
    connect(pane, &TGalleryPreviewPane::ShownChanged, this,
            [this](bool shown) { ActionsTable->SetEnabled("ShowPreviewButton", !shown); });
    connect(pane, &TGalleryPreviewPane::Settled, this, &TGalleryForm::UpdateStatusBar);
}

// The row counts in FilesRows whichever view it comes from, and is -1 when that view has no
// current item.
int TGalleryForm::FocusedFileRow() const
{
    const QModelIndex current =
        FilesViewMode == 1 ? ui_->ThumbsPane->List()->currentIndex() : ui_->FilesPane->Grid()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TGalleryForm::ShowPreviewButtonClick()
{
    if (ui_->PreviewPane->Toggle())
        ui_->PreviewPane->ShowRow(FocusedFileRow());
}

// Codes 0 and 3 go to the first and last row, 1 and 2 one row back or on, stopping at the ends.
// With 5 rows, code 2 on row 4 stays on 4. An unknown code leaves the focus alone.
void TGalleryForm::btnFirstClick(int code)
{
    const int count = FilesRows->RowCount();
    const int focused = FocusedFileRow();
    if (count == 0)
        return;
    int target = focused;
    switch (code) {
    case 0:
        target = 0;
        break;
    case 1:
        target = focused > 0 ? focused - 1 : focused;
        break;
    case 2:
        target = focused < count - 1 ? focused + 1 : focused;
        break;
    case 3:
        target = count - 1;
        break;
    default:
        return;
    }
    // Without a focus the row is -1: code 1 keeps -1, which becomes 0 here, so stepping back lands
    // on the first row.
    target = std::max(target, 0);
    const QModelIndex index = FilesRows->index(target, gcName);
    if (FilesViewMode == 1) {
        ui_->ThumbsPane->List()->setFocus();
        // The new current index raises currentChanged, and the handler from CreatePreviewControls
        // schedules the picture, so this method never calls the pane.
        ui_->ThumbsPane->List()->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        ui_->ThumbsPane->List()->scrollTo(index);
    } else {
        // The index names one cell; the Rows flag widens the selection to its whole row.
        ui_->FilesPane->Grid()->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect
                                                                     | QItemSelectionModel::Rows);
        ui_->FilesPane->Grid()->scrollTo(index, QAbstractItemView::PositionAtCenter);
    }
    // A step that stays on its row raises no currentChanged, so the buttons are refreshed here as
    // well.
    UpdatePreviewButtons();
}

void TGalleryForm::UpdatePreviewButtons()
{
    TGalleryPreviewSnapshot s;
    const int focused = FocusedFileRow();
    const TFileRec *rec = focused >= 0 ? FilesRows->Row(focused) : nullptr;
    // Null when the row's file is no longer in the file tree; the row then still counts as focused
    // but has no picture.
    const TMobileFile *file = rec ? RowFile(files_, *rec) : nullptr;
    s.Ready = IsPhoneConnected() && !Busy;
    s.HasFocused = rec != nullptr;
    s.HasPicture = file && !NeedsReading(file);
    s.FocusedIndex = focused;
    s.Count = FilesRows->RowCount();
    ui_->PreviewPane->SetStepButtons(GalleryPreviewButtons(s));
}
