// The window's wiring of the thumbnail list's pane: filling it for the
// folder shown, its loader's progress in the status bar, switching between
// Details and Thumbnails, the Sort button and the list's zoom menu.

#include "windows/gallery/GalleryUnit.h"
#include "ui_GalleryUnit.h"

#include "link/core/TraceLog.h"
#include "link/phone/FileTree.h"
#include "link/phone/Phone.h"
#include "services/files/n7650files.h"
#include "shell/ThemePictures.h"
#include "shell/controls/HTMLStatusBar.h"
#include "windows/gallery/GalleryIcons.h"
#include "windows/gallery/GalleryTexts.h"
#include "windows/gallery/panes/GalleryFilesGrid.h"
#include "windows/gallery/panes/GalleryFilesModel.h"
#include "windows/gallery/panes/GalleryFilesPane.h"
#include "windows/gallery/panes/GalleryThumbs.h"
#include "windows/gallery/panes/GalleryThumbsPane.h"

#include <QMenu>
#include <QItemSelectionModel>
#include <QProgressBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <exception>

namespace {

// The view menu's items, in the order of the view modes.
const char *const ViewCaptions[2] = {QT_TRANSLATE_NOOP("TGalleryForm", "Details"),
                                     QT_TRANSLATE_NOOP("TGalleryForm", "Thumbnails")};

// The loader's progress panel while it has work.
constexpr int ProgressPanelWidth = 150;

} // namespace

// Connects the pane to the form and builds the progress panel and the view and zoom menus.
// FileList, ImagesPopupMenu, FilesToolBar and the two button actions are used here, so they have
// to exist before the call. The view items and the zoom button get their texts only from
// RetranslateThumbsControls at the end.
void TGalleryForm::CreateThumbsControls()
{
    TGalleryThumbsPane *thumbs = ui_->ThumbsPane;
    thumbs->SetList(FileList);
    // The pane gets a function rather than a value, so each call reads the modes as they are at
    // that moment.
    thumbs->IsShowing = [this] { return ShowMode == 2 && FilesViewMode == 1; };
    thumbs->CommandKey = [this](QKeyEvent *event) { return CommandKey(event); };
    connect(thumbs, &TGalleryThumbsPane::SelectionChanged, this, [this] {
        if (!Busy)
            UpdateActionTexts();
    });
    // The grid's pop-up menu: the same commands on the list's selection.
    connect(thumbs, &TGalleryThumbsPane::PopupMenuRequested, this,
            [this](const QPoint &at) { ImagesPopupMenu->popup(at); });
    connect(thumbs, &TGalleryThumbsPane::Activated, this, &TGalleryForm::OpenItem);
    connect(thumbs, &TGalleryThumbsPane::LoadProgress, this, &TGalleryForm::ShowThumbProgress);
    connect(thumbs, &TGalleryThumbsPane::Loading, this, [this](bool busy) {
        if (busy)
            setCursor(Qt::BusyCursor);
        else
            unsetCursor();
    });

    ProgressPanel = new QProgressBar(ui_->GalleryStatusBar);
    ProgressPanel->setObjectName(QStringLiteral("ProgressPanel"));
    ProgressPanel->setAccessibleName(tr("Loading thumbnails"));
    ProgressPanel->setTextVisible(false);
    // Added once and hidden at once; ShowThumbProgress shows it while there is work and hides it
    // again.
    ui_->GalleryStatusBar->AddPanel(ProgressPanel, 0);
    ProgressPanel->hide();

    ViewsPopupMenu = new QMenu(this);
    ViewsPopupMenu->setObjectName(QStringLiteral("ViewsPopupMenu"));
    // An item's position in the menu is its view mode: the check marks below and the captions in
    // ViewCaptions both go by this index.
    for (int view = 0; view < 2; ++view) {
        QAction *item = ViewsPopupMenu->addAction(QString());
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, &TGalleryForm::ViewModeButtonClick);
    }
    // Qt flips a checkable item by itself when it is triggered, so the marks are set anew from
    // FilesViewMode each time the menu opens.
    connect(ViewsPopupMenu, &QMenu::aboutToShow, this, [this] {
        const QList<QAction *> items = ViewsPopupMenu->actions();
        for (int view = 0; view < items.size(); ++view)
            items[view]->setChecked(view == FilesViewMode);
    });
    QAction *views = Action("ViewModeButton");
    views->setMenu(ViewsPopupMenu);

    QAction *sort = Action("SortButton");
    sort->setMenu(thumbs->SortMenu());

    ZoomMenu = new QMenu(this);
    ZoomMenu->setObjectName(QStringLiteral("ZoomMenu"));
    for (const auto &[caption, percent] : {std::pair{"5 %", 5}, {"10 %", 10}, {"15 %", 15}, {"20 %", 20},
                                           {"30%", 30}, {"50 %", 50}, {"75 %", 75}, {"100 %", 100}}) {
        QAction *item = ZoomMenu->addAction(QString::fromLatin1(caption));
        item->setCheckable(true);
        // ZoomMenuClick finds the chosen item by this number, not by its caption.
        item->setData(percent);
        item->setChecked(percent == ZoomPercent);
        // The init capture gives each item its own copy of the percentage; a structured binding
        // cannot be captured directly before C++20.
        connect(item, &QAction::triggered, this, [this, percent = percent] { ZoomMenuClick(percent); });
    }
    auto *zoom = new QAction(this);
    // RetranslateThumbsControls looks the action up by this name, so both places must agree.
    zoom->setObjectName(QStringLiteral("ZoomButton"));
    zoom->setIcon(ThemePicture(tpZoom));
    zoom->setMenu(ZoomMenu);
    zoom->setVisible(false);
    FilesToolBar->addAction(zoom);

    // A toolbar has a button only for actions already added to it; the cast skips an action
    // without one. MenuButtonPopup splits the button, so a click on the main part triggers the
    // action and the arrow opens the menu.
    for (QAction *button : {views, sort})
        if (auto *tool = qobject_cast<QToolButton *>(FilesToolBar->widgetForAction(button)))
            tool->setPopupMode(QToolButton::MenuButtonPopup);
    RetranslateThumbsControls();
}

void TGalleryForm::RetranslateThumbsControls()
{
    ViewsPopupMenu->setAccessibleName(tr("Views"));
    const QList<QAction *> views = ViewsPopupMenu->actions();
    // Bounded by both the menu and the caption table, so neither is read past its end if one of
    // them grows.
    for (qsizetype view = 0; view < views.size() && view < qsizetype(std::size(ViewCaptions)); ++view)
        views[view]->setText(tr(ViewCaptions[view]));
    ZoomMenu->setAccessibleName(tr("Zoom"));
    if (auto *zoom = findChild<QAction *>(QStringLiteral("ZoomButton")))
        zoom->setText(tr("Zoom (relative to 640x480)"));
}

void TGalleryForm::ZoomMenuClick(int percent)
{
    ZoomPercent = percent;
    // The items are in no exclusive group, so the others are unchecked by hand. Picking 50 leaves
    // only the item with data 50 checked, also when it was checked before and the click had just
    // cleared it.
    for (QAction *item : ZoomMenu->actions())
        item->setChecked(item->data().toInt() == percent);
    ui_->FilesPane->FilterStorage();
    ui_->FilesPane->Grid()->doItemsLayout();
}

// Fills the pane for a folder. Null stands for the root of the file tree, and a file stands for
// the folder it lies in.
void TGalleryForm::FillThumbnails(TFileTreeItem *folder)
{
    if (!files_)
        return;
    TFileTreeItem *node = folder ? folder : files_->Root();
    if (node && node->GetKind() == tikFile) {
        node = node->Parent();
        // UpdateDropTarget below asks CurrentFolder() and not this node, so the current folder has
        // to be changed first.
        SetCurrentFolder(node);
    }
    UpdateDropTarget();
    ui_->ThumbsPane->Fill(node, MediaKind);
    UpdateStatusBar();
    UpdateActionTexts();
    // Sorting stands between Fill and FinishFill, so that FinishFill meets the rows in their final
    // order.
    FileList->Sort();
    ui_->ThumbsPane->FinishFill();
}

// Shows the panel while position is below the maximum and otherwise resets and hides it: 3 of 10
// shows a bar at 3, and 10 of 10 hides it.
void TGalleryForm::ShowThumbProgress(int position, int max)
{
    ProgressPanel->setMinimum(0);
    // A max of -1 keeps the maximum of an earlier call, which is read back below; other negative
    // values become 0.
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

// Drops need a connected phone and a current folder with a path to receive them.
void TGalleryForm::UpdateDropTarget()
{
    const TFileTreeItem *folder = CurrentFolder();
    ui_->ThumbsPane->List()->setAcceptDrops(Phone() && Phone()->IsConnected() && folder
                                            && !folder->GetPath().isEmpty());
}

// Switches to the other view and carries selection and focus across by phone path.
// PendingSelection is filled only for the length of the switch; it is cleared at both ends, so no
// later update picks up old paths.
void TGalleryForm::ViewModeButtonClick()
{
    PendingSelection.clear();
    QString focusedPath;
    try {
        if (FilesViewMode == 1) {
            const QModelIndex focused = ui_->ThumbsPane->List()->currentIndex();
            // The focused file goes first in the list, even when it is not selected; the loop
            // below then leaves it out, so it is not listed twice.
            if (const TFileRec *rec = focused.isValid() ? FilesRows->Row(focused.row()) : nullptr)
                PendingSelection << rec->Path;
            for (const QModelIndex &index : ui_->ThumbsPane->List()->selectionModel()->selectedIndexes())
                if (index.row() != focused.row())
                    PendingSelection << FilesRows->Row(index.row())->Path;
            FilesViewMode = 0;
        } else {
            for (const QModelIndex &index : ui_->FilesPane->Grid()->selectionModel()->selectedRows())
                PendingSelection << FilesRows->Row(index.row())->Path;
            if (const TFileRec *rec = ui_->FilesPane->Grid()->currentIndex().isValid()
                                          ? FilesRows->Row(ui_->FilesPane->Grid()->currentIndex().row())
                                          : nullptr)
                focusedPath = rec->Path;
            FilesViewMode = 1;
        }
        // The mode is already switched and the paths collected at this point. Towards Details,
        // PendingSelection is all that carries the selection; towards Thumbnails, SelectPaths also
        // gets the focused path.
        UpdateView();
        if (FilesViewMode == 0)
            ui_->FilesPane->Grid()->setFocus();
        else
            ui_->ThumbsPane->SelectPaths(PendingSelection, focusedPath);
    } catch (const std::exception &error) {
        // A failure is only logged. The lines after it still run, so the paths are dropped and the
        // status bar matches the mode reached.
        CallLogger.Log(QStringLiteral("GalleryForm.ViewModeButtonClick - ") + QString::fromUtf8(error.what()));
    }
    PendingSelection.clear();
    UpdateStatusBar();
}

void TGalleryForm::Sort_DefClick()
{
    ui_->ThumbsPane->SortByName();
}
