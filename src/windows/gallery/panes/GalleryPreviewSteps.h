#pragma once
// TGalleryPreviewSteps: stepping through the gallery's files from a
// preview. The full-window preview asks for the first, previous, next or
// last picture; the preview beside the Files page has the same four
// buttons. A step moves the focus of the view on show (the folder tree,
// the Details grid or the Thumbnails list) to the next file the step may
// show and shows that file; it visits only files read to disk and, when
// several items of the list are selected, only those. The window hands it
// the views and says which one is on show; the steps tell it by signals
// where the focus went.

#include <QObject>
#include <QPointer>

#include <functional>

class QListView;
class QTreeView;
class TGalleryFilesModel;
class TGalleryFoldersModel;
class TMobileFile;
class TPreviewForm;

// The view the steps go through.
enum class TGalleryStepView { None, FolderTree, Grid, List };

class TGalleryPreviewSteps : public QObject
{
    Q_OBJECT
public:
    explicit TGalleryPreviewSteps(QObject *parent = nullptr);

    // The Files page's rows with the grid and the list that show them, and
    // the folder tree with its rows; the tree's files are found in the
    // rows' file tree.
    void SetViews(const TGalleryFilesModel *rows, QTreeView *grid, QListView *list, QTreeView *folders,
                  const TGalleryFoldersModel *folderRows);
    // The view on show; the window answers.
    std::function<TGalleryStepView()> ShownView;

    // The full-window preview now open: its steps come here, and each shows
    // its file there. It lives for one look; none when closed.
    void Attach(TPreviewForm *preview);
    TPreviewForm *Preview() const;
    // Shows the file's picture (as read from its local copy) and facts in
    // the preview.
    void Show(const TMobileFile &file);

public Q_SLOTS:
    // A step of the full-window preview (TPreviewNavigate); in the list the
    // preview's buttons follow where the step can still go.
    void Step(int code);
    // The preview pane's buttons over the grid or the list: 0 first, 1
    // previous, 2 next, 3 last row, read or not.
    void StepFocus(int code);

Q_SIGNALS:
    // The full-window preview stepped to the list's row: the preview beside
    // the list shows it too.
    void ListStepped(int row);
    // The preview pane's buttons moved the focus.
    void FocusStepped();

private:
    void StepList(int code);
    void StepGrid(int code);
    void StepTree(int code);
    TGalleryStepView Shown() const;

    QPointer<TPreviewForm> preview_;
    const TGalleryFilesModel *rows_ = nullptr;
    QPointer<QTreeView> grid_;
    QPointer<QListView> list_;
    QPointer<QTreeView> folders_;
    const TGalleryFoldersModel *folderRows_ = nullptr;
};
