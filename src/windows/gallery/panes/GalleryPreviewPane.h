#pragma once
// TGalleryPreviewPane: the preview beside the Files page's pictures. It
// follows the focused row on its own: a move of the focus schedules the
// row's file, which shows once the focus has rested a moment (the keys may
// move on meanwhile), and only while the pane is on screen and the user
// wants it. The window hands it the rows and the focus and listens to what
// the user asks of it; the panel inside draws what the pane loads.

#include <QWidget>

class QTimer;
class TGalleryFilesModel;
class TGalleryPreviewPanel;
struct TGalleryPreviewButtons;

class TGalleryPreviewPane : public QWidget
{
    Q_OBJECT
public:
    explicit TGalleryPreviewPane(QWidget *parent = nullptr);
    ~TGalleryPreviewPane() override;

    // The rows whose files the pane shows; the grid and the thumbnail list
    // share them.
    void SetRows(const TGalleryFilesModel *rows);

    // The focus moved to `row`: its file shows after the delay, unless the
    // focus moves on first. The file is kept by path, as a refill or a
    // sort meanwhile moves the rows.
    void Schedule(int row);
    // A show still waiting is dropped: the window goes.
    void CancelSchedule();
    // Shows the row's picture and attributes now; -1 (or a row without a
    // picture on disk) shows why there is none.
    void ShowRow(int row);
    // While the grid loads its pictures, a read file not shown says so.
    void SetPicturesLoading(bool loading);

    // The user's choice to see the pane, which the settings keep.
    bool Wanted() const { return wanted_; }
    void SetWanted(bool wanted) { wanted_ = wanted; }
    // The page shows pictures or not: the pane shows on it when wanted.
    void FollowPage(bool pictures);
    // The Preview button: a pane not on show is shown and wanted, else it
    // is closed. True when it shows now.
    bool Toggle();

    void SetStepButtons(const TGalleryPreviewButtons &buttons);

Q_SIGNALS:
    // The pane shows or hides, by the page, the button or its own close
    // button.
    void ShownChanged(bool shown);
    // The delay after a focus move ended, whether or not the pane showed
    // the file.
    void Settled();
    // The panel's step buttons: 0 first, 1 previous, 2 next, 3 last.
    void StepRequested(int code);
    void ReadFileRequested();
    // A double click on the picture.
    void OpenRequested();

private:
    void SetShown(bool shown);
    void ShowScheduled();

    TGalleryPreviewPanel *panel_ = nullptr;
    QTimer *delay_ = nullptr;
    const TGalleryFilesModel *rows_ = nullptr;
    // The file the delay ends on.
    QString scheduledPath_;
    bool wanted_ = true;
    bool picturesLoading_ = false;
};
