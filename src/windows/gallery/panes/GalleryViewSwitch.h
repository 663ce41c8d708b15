#pragma once
// TGalleryViewSwitch: which of the gallery window's views is on show and
// the controls that choose it. The window shows the overview, the folder
// tree or the Files page, and the Files page shows the Details grid or the
// Thumbnails list; the switch keeps that choice, the user's wish for the
// tree on a storage's root, the "Views" menu, the link between tree and
// list, and the hidden zoom button with its menu. Switching between the
// Files page's views it carries the selection and the focused file over.
// It builds no page itself: it tells the window by signals what the user
// chose, and the window builds the view the choice names.

#include <QObject>
#include <QPointer>
#include <QStringList>

class QAction;
class QLabel;
class QMenu;
class QWidget;
class TGalleryFilesModel;
class TGalleryFilesPane;
class TGalleryThumbsPane;

// The window's pages.
enum TGalleryShownPage : int { gpOverview = 0, gpFolderTree = 1, gpFiles = 2 };
// The Files page's views.
enum TGalleryFilesView : int { gfvDetails = 0, gfvThumbnails = 1 };

class TGalleryViewSwitch : public QObject
{
    Q_OBJECT
public:
    // The menus belong to `window`, so they show over it.
    explicit TGalleryViewSwitch(QWidget *window);

    // ---- the choice ----
    int Page() const { return page_; }
    int FilesView() const { return filesView_; }
    // A storage's root shows the folder tree rather than the files.
    bool TreeView() const { return treeView_; }
    // The Files page with the view `view` is on show.
    bool Shows(TGalleryFilesView view) const { return page_ == gpFiles && filesView_ == view; }
    // The zoom menu's percentage; nothing draws by it yet.
    int ZoomPercent() const { return zoomPercent_; }

    void SetPage(int page);
    void SetFilesView(int view) { filesView_ = view; }
    void SetTreeView(bool tree) { treeView_ = tree; }

    // ---- the controls ----
    // The "Views" menu: one checkable item per view of the Files page, the
    // one on show checked as it opens; any item asks for the other view.
    QMenu *ViewsMenu() const { return viewsMenu_; }
    // The zoom button (object name "ZoomButton"), hidden, with its menu
    // (object name "ZoomMenu").
    QAction *ZoomButton() const { return zoomButton_; }
    QMenu *ZoomMenu() const { return zoomMenu_; }
    // The link between the folder tree and the file list; the switch sets
    // its text and follows its clicks.
    void SetTreeListLink(QLabel *link);
    // The Files page's two views over `rows`, between which a switch
    // carries the selection.
    void SetFilesPanes(const TGalleryFilesModel *rows, TGalleryFilesPane *details, TGalleryThumbsPane *thumbs);
    // The paths selected in the view left, which the grid selects as it
    // fills; empty outside a switch.
    QStringList &CarriedSelection() { return carried_; }

    // The captions in the language now in use.
    void Retranslate();

public Q_SLOTS:
    // Details becomes Thumbnails and back, whichever item asked: the window
    // shows the page again when told, and the view now on show takes the
    // selection and the focused file of the other.
    void SwitchFilesView();
    // The link: the folder tree becomes the file list and back, and the
    // wish for the tree follows.
    void ToggleTreeAndList();
    // A zoom menu item: records the percentage and checks only its item.
    void ChooseZoom(int percent);

Q_SIGNALS:
    // The Files page's view changed: the window shows the page again.
    void FilesViewSwitched(int view);
    // The link moved between the folder tree and the file list; the window
    // shows the page now chosen.
    void TreeAndListToggled(int page);
    void ZoomChanged(int percent);

private:
    void ShowLinkText();

    int page_ = gpOverview;
    int filesView_ = gfvDetails;
    bool treeView_ = true;
    int zoomPercent_ = 20;
    QMenu *viewsMenu_;
    QMenu *zoomMenu_;
    QAction *zoomButton_;
    QPointer<QLabel> link_;
    const TGalleryFilesModel *rows_ = nullptr;
    QPointer<TGalleryFilesPane> details_;
    QPointer<TGalleryThumbsPane> thumbs_;
    QStringList carried_;
};
