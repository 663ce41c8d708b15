// The gallery window's preview panel: which file it shows and when, its
// step buttons over the grid or the list, and showing or closing it.

#include "windows/gallery/GalleryUnit.h"
#include "ui_GalleryUnit.h"

#include "link/core/TraceLog.h"
#include "link/phone/FileTree.h"
#include "link/phone/Phone.h"
#include "services/files/n7650files.h"
#include "windows/gallery/GalleryFilesGrid.h"
#include "windows/gallery/GalleryFilesModel.h"
#include "windows/gallery/GalleryPreview.h"
#include "windows/gallery/GalleryTexts.h"
#include "windows/gallery/GalleryThumbs.h"

#include <QAction>
#include <QFileInfo>
#include <QImageReader>
#include <QItemSelectionModel>
#include <QTimer>

#include <exception>

namespace {

// Moving through rows with the keys shows only where the focus rests.
constexpr int PreviewDelayMs = 100;

} // namespace

void TGalleryForm::CreatePreviewControls()
{
    PreviewTimer = new QTimer(this);
    PreviewTimer->setObjectName(QStringLiteral("PreviewTimer"));
    PreviewTimer->setSingleShot(true);
    PreviewTimer->setInterval(PreviewDelayMs);
    connect(PreviewTimer, &QTimer::timeout, this, &TGalleryForm::PreviewTimerTimer);
    connect(ui_->FilesGrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                // Only the picture and the name take the focus; the move
                // to the name column schedules the row's preview.
                if (current.isValid() && current.column() != gcPicture && current.column() != gcName) {
                    ui_->FilesGrid->selectionModel()->setCurrentIndex(current.siblingAtColumn(gcName),
                                                                      QItemSelectionModel::NoUpdate);
                    return;
                }
                if (FilesViewMode == 0)
                    SchedulePreview(current);
            });
    connect(ui_->ThumbsPane->List()->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                if (FilesViewMode == 1)
                    SchedulePreview(current);
            });
    connect(ui_->PreviewFilePanel, &TGalleryPreviewPanel::Navigate, this, &TGalleryForm::btnFirstClick);
    connect(ui_->PreviewFilePanel, &TGalleryPreviewPanel::CloseClicked, this, &TGalleryForm::PreviewFilePanelClose);
}

int TGalleryForm::FocusedFileRow() const
{
    const QModelIndex current =
        FilesViewMode == 1 ? ui_->ThumbsPane->List()->currentIndex() : ui_->FilesGrid->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TGalleryForm::SchedulePreview(const QModelIndex &current)
{
    UpdatePreviewButtons();
    if (Busy || MediaKind != 0 || !current.isValid())
        return;
    const TFileRec *rec = FilesRows->Row(current.row());
    previewPath_ = rec ? rec->Path : QString();
    // A pending preview of an earlier focus is dropped.
    PreviewTimer->start();
}

void TGalleryForm::PreviewTimerTimer()
{
    PreviewTimer->stop();
    if (ShowMode == 2 && (FilesViewMode == 0 || FilesViewMode == 1) && MediaKind == 0 && VisiblePreviewPanel) {
        int row = -1;
        for (int r = 0; r < FilesRows->RowCount() && row < 0; ++r)
            if (SamePath(FilesRows->Row(r)->Path, previewPath_))
                row = r;
        ShowPreview(row);
    }
    UpdateStatusBar();
}

void TGalleryForm::ShowPreview(int row)
{
    const TFileRec *rec = row >= 0 ? FilesRows->Row(row) : nullptr;
    const TMobileFile *file = rec ? RowFile(files_, *rec) : nullptr;
    QImage bitmap;
    if (file && !file->LocalPath.isEmpty() && QFileInfo::exists(file->LocalPath)) {
        QImageReader reader(file->LocalPath);
        reader.setAutoTransform(true);
        bitmap = reader.read();
    }
    if (bitmap.isNull()) {
        ui_->PreviewFilePanel->ShowNoImage(file && !file->LocalPath.isEmpty(), LoadingImages);
        return;
    }
    ui_->PreviewFilePanel->ShowImage(bitmap, file->LocalPath);
    try {
        TPreviewFileFacts facts;
        facts.Name = file->GetName();
        facts.Location = GridPathText(ExtractParentFolder(file->Path));
        facts.Size = file->Size;
        facts.Date = file->Date;
        facts.ReadOnly = file->IsReadOnly;
        ui_->PreviewFilePanel->ShowAttributes(bitmap, &facts);
    } catch (const std::exception &error) {
        // The attributes stay as they were.
        CallLogger.Log(QStringLiteral("GalleryForm.ShowPreview - ") + QString::fromUtf8(error.what()));
    }
}

void TGalleryForm::ShowPreviewPanel(bool show)
{
    ui_->PreviewFilePanel->setVisible(show);
    Action("ShowPreviewButton")->setEnabled(!show);
}

void TGalleryForm::ShowPreviewButtonClick()
{
    VisiblePreviewPanel = !(VisiblePreviewPanel && ui_->PreviewFilePanel->isVisible());
    ShowPreviewPanel(VisiblePreviewPanel);
    if (VisiblePreviewPanel)
        ShowPreview(FocusedFileRow());
}

void TGalleryForm::PreviewFilePanelClose()
{
    VisiblePreviewPanel = false;
    ShowPreviewPanel(false);
}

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
    target = std::max(target, 0);
    const QModelIndex index = FilesRows->index(target, gcName);
    if (FilesViewMode == 1) {
        ui_->ThumbsPane->List()->setFocus();
        ui_->ThumbsPane->List()->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        ui_->ThumbsPane->List()->scrollTo(index);
    } else {
        ui_->FilesGrid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect
                                                                     | QItemSelectionModel::Rows);
        ui_->FilesGrid->scrollTo(index, QAbstractItemView::PositionAtCenter);
    }
    UpdatePreviewButtons();
}

void TGalleryForm::UpdatePreviewButtons()
{
    TGalleryPreviewSnapshot s;
    const int focused = FocusedFileRow();
    const TFileRec *rec = focused >= 0 ? FilesRows->Row(focused) : nullptr;
    const TMobileFile *file = rec ? RowFile(files_, *rec) : nullptr;
    s.Ready = IsPhoneConnected() && !Busy;
    s.HasFocused = rec != nullptr;
    s.HasPicture = file && !NeedsReading(file);
    s.FocusedIndex = focused;
    s.Count = FilesRows->RowCount();
    const TGalleryPreviewButtons b = GalleryPreviewButtons(s);
    // Reading a file is the read commands' to offer; until then it is off.
    ui_->PreviewFilePanel->SetButtons(false, b.First, b.Previous, b.Next, b.Last);
}
