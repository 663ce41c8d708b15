/*
 * Loads the picture of a row's file and hands it, with the file's facts, to the panel. Schedule
 * keeps a path and starts a timer; the timeout looks that path up among the rows and passes the
 * row found to ShowRow, which can also be called directly. Showing and hiding go through SetShown,
 * so listeners hear of them, while wanted_ keeps the user's choice apart from what the page
 * allows.
 */
#include "windows/gallery/panes/GalleryPreviewPane.h"

#include "link/core/TraceLog.h"
#include "link/phone/FileTree.h"
#include "windows/gallery/GalleryActionRules.h"
#include "windows/gallery/GalleryTexts.h"
#include "windows/gallery/panes/GalleryFilesModel.h"
#include "windows/gallery/panes/GalleryPreview.h"

#include <QFileInfo>
#include <QImageReader>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace {

// Moving through rows with the keys shows only where the focus rests.
constexpr int PreviewDelayMs = 100;

} // namespace

TGalleryPreviewPane::TGalleryPreviewPane(QWidget *parent)
    : QWidget(parent), panel_(new TGalleryPreviewPanel(this)), delay_(new QTimer(this))
{
    panel_->setObjectName(QStringLiteral("PreviewFilePanel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel_);

    delay_->setObjectName(QStringLiteral("PreviewTimer"));
    // Each Schedule restarts the one-shot timer: moves at 0, 60 and 120 ms give one show, at about
    // 220 ms.
    delay_->setSingleShot(true);
    delay_->setInterval(PreviewDelayMs);
    connect(delay_, &QTimer::timeout, this, &TGalleryPreviewPane::ShowScheduled);

    connect(panel_, &TGalleryPreviewPanel::Navigate, this, &TGalleryPreviewPane::StepRequested);
    connect(panel_, &TGalleryPreviewPanel::ReadFileClicked, this, &TGalleryPreviewPane::ReadFileRequested);
    connect(panel_, &TGalleryPreviewPanel::OpenClicked, this, &TGalleryPreviewPane::OpenRequested);
    connect(panel_, &TGalleryPreviewPanel::CloseClicked, this, [this] {
        // Cleared before hiding, so that a later FollowPage(true) does not bring the closed pane
        // back.
        wanted_ = false;
        SetShown(false);
    });
}

TGalleryPreviewPane::~TGalleryPreviewPane() = default;

void TGalleryPreviewPane::SetRows(const TGalleryFilesModel *rows)
{
    rows_ = rows;
}

void TGalleryPreviewPane::Schedule(int row)
{
    // Without a record the path is empty, yet the timer still starts, so Settled follows in this
    // case too.
    const TFileRec *rec = rows_ ? rows_->Row(row) : nullptr;
    scheduledPath_ = rec ? rec->Path : QString();
    // A pending show of an earlier focus is dropped.
    delay_->start();
}

void TGalleryPreviewPane::CancelSchedule()
{
    delay_->stop();
}

void TGalleryPreviewPane::ShowScheduled()
{
    delay_->stop();
    // Hidden by the user or by a page without it, the pane keeps what it
    // showed last.
    if (wanted_ && isVisibleTo(window()) && rows_) {
        // Stays -1 when the file has left the rows; ShowRow then shows no picture, not that of a
        // file which took its old place.
        int row = -1;
        for (int r = 0; r < rows_->RowCount() && row < 0; ++r)
            if (SamePath(rows_->Row(r)->Path, scheduledPath_))
                row = r;
        ShowRow(row);
    }
    Q_EMIT Settled();
}

void TGalleryPreviewPane::ShowRow(int row)
{
    const TMobileFile *file = rows_ && row >= 0 ? rows_->FileAt(row) : nullptr;
    QImage bitmap;
    if (file && !file->LocalPath.isEmpty() && QFileInfo::exists(file->LocalPath)) {
        QImageReader reader(file->LocalPath);
        // Applies the orientation stored in the picture; without it a photo marked as rotated
        // would lie on its side.
        reader.setAutoTransform(true);
        bitmap = reader.read();
    }
    // Null covers no row, no local copy and a copy that cannot be decoded. Past this test `file`
    // cannot be null.
    if (bitmap.isNull()) {
        panel_->ShowNoImage(file && !file->LocalPath.isEmpty(), picturesLoading_);
        return;
    }
    panel_->ShowImage(bitmap, file->LocalPath);
    try {
        TPreviewFileFacts facts;
        facts.Name = file->GetName();
        facts.Location = GridPathText(ExtractParentFolder(file->Path));
        facts.Size = file->Size;
        facts.Date = file->Date;
        facts.ReadOnly = file->IsReadOnly;
        panel_->ShowAttributes(bitmap, &facts);
    } catch (const std::exception &error) {
        // The attributes stay as they were.
        CallLogger.Log(QStringLiteral("GalleryForm.ShowPreview - ") + QString::fromUtf8(error.what()));
    }
}

void TGalleryPreviewPane::SetPicturesLoading(bool loading)
{
    picturesLoading_ = loading;
}

void TGalleryPreviewPane::FollowPage(bool pictures)
{
    SetShown(pictures && wanted_);
}

bool TGalleryPreviewPane::Toggle()
{
    // A pane that is wanted but hidden by the page becomes true here, not false: only one really
    // on screen is closed.
    wanted_ = !(wanted_ && isVisible());
    SetShown(wanted_);
    return wanted_;
}

void TGalleryPreviewPane::SetShown(bool shown)
{
    setVisible(shown);
    Q_EMIT ShownChanged(shown);
}

void TGalleryPreviewPane::SetStepButtons(const TGalleryPreviewButtons &buttons)
{
    panel_->SetButtons(buttons.ReadFile, buttons.First, buttons.Previous, buttons.Next, buttons.Last);
}
