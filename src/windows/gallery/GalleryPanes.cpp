// The gallery window's wiring of its panes: the Details grid and the
// Thumbnails list with their name editors and the command keys they hand
// on, the preview beside them, the view switch, the preview's steps and the
// folder page. The
// panes keep their own state; the window answers what only it knows and
// runs the commands they ask for.

#include "windows/gallery/GalleryUnit.h"
#include "ui_GalleryUnit.h"

#include "link/core/TraceLog.h"
#include "link/phone/FileTree.h"
#include "services/files/n7650files.h"
#include "shell/PhoneTree.h"
#include "shell/ShellHost.h"
#include "shell/controls/HTMLStatusBar.h"
#include "windows/gallery/GalleryActions.h"
#include "windows/gallery/GalleryFolders.h"
#include "windows/gallery/GalleryTreeEdit.h"
#include "windows/gallery/panes/GalleryFilesGrid.h"
#include "windows/gallery/panes/GalleryFilesModel.h"
#include "windows/gallery/panes/GalleryFilesPane.h"
#include "windows/gallery/panes/GalleryFolderPane.h"
#include "windows/gallery/panes/GalleryPreviewPane.h"
#include "windows/gallery/panes/GalleryThumbs.h"
#include "windows/gallery/panes/GalleryThumbsPane.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QScopedValueRollback>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <exception>

// Connects the grid, the thumbnail list and the preview panel to the window. The list's selection
// model is connected directly, so its model must be in place by then: Qt gives a view a new
// selection model with each new model, and the connection would stay with the old one.
void TGalleryForm::ConnectFilePanes()
{
    TGalleryFilesPane *details = ui_->FilesPane;
    TGalleryThumbsPane *thumbs = ui_->ThumbsPane;
    // Both panes show the same list, so a row number means the same file in either; OpenItem and
    // FocusedFileRow build on that.
    details->SetList(FileList);
    thumbs->SetList(FileList);
    // The grid keeps this factory, so the window is held through a QPointer rather than as a bare
    // pointer. Each edit gets an editor of its own, owned by whoever asked for it.
    details->Grid()->Cells()->SetTreeEditFactory(
        [self = QPointer<TGalleryForm>(this), grid = details->Grid()](const QModelIndex &index) {
            return std::unique_ptr<ITreeEdit>(new TGalleryTreeEdit(self, grid, index));
        });
    RenameItem = [this](TFileTreeItem *item, const QString &newName) { RenamePhoneItem(item, newName); };
    thumbs->List()->MayEditCaption = [this](const QModelIndex &item) { return ThumbsListEditing(item); };
    thumbs->List()->CaptionEdited = [this](const QModelIndex &item, const QString &caption) {
        ThumbsListEdited(item, caption);
    };
    // Has to come after RenameItem is set, since an empty RenameItem switches name editing off in
    // both views.
    UpdateNameEditing();
    details->IsShowing = [this] { return views_->FilesView() == gfvDetails; };
    thumbs->IsShowing = [this] { return views_->Shows(gfvThumbnails); };
    // The answer tells the pane whether the key was taken; false leaves the key to the pane.
    details->CommandKey = [this](QKeyEvent *event) { return CommandKey(event); };
    thumbs->CommandKey = [this](QKeyEvent *event) { return CommandKey(event); };
    connect(details, &TGalleryFilesPane::Edited, this, &TGalleryForm::FilesGridEdited);
    connect(details, &TGalleryFilesPane::EditCancelled, this, &TGalleryForm::FilesGridEditCancelled);
    // While a command of the window runs, each row it removes moves the
    // selection; the command updates the texts once at its end.
    const auto selectionChanged = [this] {
        if (!Busy)
            UpdateActionTexts();
    };
    connect(details, &TGalleryFilesPane::SelectionChanged, this, selectionChanged);
    connect(thumbs, &TGalleryThumbsPane::SelectionChanged, this, selectionChanged);
    // The grid's pop-up menu serves the list too: the same commands on the
    // list's selection.
    const auto popup = [this](const QPoint &at) { ImagesPopupMenu->popup(at); };
    connect(details, &TGalleryFilesPane::PopupMenuRequested, this, popup);
    connect(thumbs, &TGalleryThumbsPane::PopupMenuRequested, this, popup);
    connect(details, &TGalleryFilesPane::Activated, this, &TGalleryForm::OpenItem);
    connect(thumbs, &TGalleryThumbsPane::Activated, this, &TGalleryForm::OpenItem);
    connect(details, &TGalleryFilesPane::Loading, ui_->PreviewPane, &TGalleryPreviewPane::SetPicturesLoading);
    connect(details, &TGalleryFilesPane::PicturesLoaded, this, &TGalleryForm::UpdateActionTexts);
    connect(thumbs, &TGalleryThumbsPane::LoadProgress, this, &TGalleryForm::ShowThumbProgress);
    connect(thumbs, &TGalleryThumbsPane::Loading, this, [this](bool busy) {
        if (busy)
            setCursor(Qt::BusyCursor);
        else
            unsetCursor();
    });

    ProgressPanel = new QProgressBar(ui_->GalleryStatusBar);
    ProgressPanel->setObjectName(QStringLiteral("ProgressPanel"));
    // The bar shows no text, so this name is what a screen reader has to announce it by.
    ProgressPanel->setAccessibleName(tr("Loading thumbnails"));
    ProgressPanel->setTextVisible(false);
    ui_->GalleryStatusBar->AddPanel(ProgressPanel, 0);
    ProgressPanel->hide();

    TGalleryPreviewPane *preview = ui_->PreviewPane;
    preview->SetRows(FilesRows);
    // A picture's row is shown once the focus rests; while a command runs,
    // the rows it removes move the focus and the pane keeps what it shows.
    const auto schedule = [this, preview](const QModelIndex &current) {
        // The buttons follow every focus move, even during a command. The picture is scheduled
        // only for images, with no command running and a row in focus.
        UpdatePreviewButtons();
        if (!Busy && MediaKind == 0 && current.isValid())
            preview->Schedule(current.row());
    };
    connect(details, &TGalleryFilesPane::FocusMoved, this, [this, schedule](const QModelIndex &current) {
        // Grid and list each have a focus that can move while the view is hidden; only the view
        // shown may change the preview.
        if (views_->FilesView() == gfvDetails)
            schedule(current);
    });
    connect(thumbs->List()->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this, schedule](const QModelIndex &current) {
                if (views_->FilesView() == gfvThumbnails)
                    schedule(current);
            });
    connect(preview, &TGalleryPreviewPane::ShownChanged, this,
            [this](bool shown) { FollowEnabled(*ActionsTable, {{"ShowPreviewButton", !shown}}); });
    connect(preview, &TGalleryPreviewPane::Settled, this, &TGalleryForm::UpdateStatusBar);
    // A double click on either viewer opens what it shows.
    connect(preview, &TGalleryPreviewPane::OpenRequested, this, [this] {
        if (views_->Page() == gpFolderTree)
            FoldersTreeDblClick(FocusedFolderNode());
        else
            OpenItem(FocusedFileRow());
    });
    connect(preview, &TGalleryPreviewPane::ReadFileRequested, this, &TGalleryForm::btnReadFileClick);
}

// Connects the view switch, the preview's steps and the folder page. The tree's selection model is
// connected here too, so the tree needs its model before this runs.
void TGalleryForm::ConnectPagePanes()
{
    views_->SetTreeListLink(ui_->LabelShowMode);
    views_->SetFilesPanes(FilesRows, ui_->FilesPane, ui_->ThumbsPane);
    connect(views_, &TGalleryViewSwitch::FilesViewSwitched, this, &TGalleryForm::UpdateView);
    // The storage filter is applied before the grid lays out its rows again, so the layout works
    // on the filtered rows.
    connect(views_, &TGalleryViewSwitch::ZoomChanged, this, [this] {
        ui_->FilesPane->FilterStorage();
        ui_->FilesPane->Grid()->doItemsLayout();
    });
    // Leaving the tree moves the phone tree to the folder shown, whose node
    // change rebuilds the window there.
    connect(views_, &TGalleryViewSwitch::TreeAndListToggled, this, [this](int page) {
        if (page == gpFiles && files_) {
            const TFileTreeItem *folder = CurrentFolder();
            const TTreeNode *focused = Host().Tree().FocusedNode();
            // Null when the phone tree stands on a node that holds no file item; that counts as a
            // different folder and moves the phone tree.
            const TFileTreeItem *focusedItem = focused ? focused->Data().Data.As<TFileTreeItem>() : nullptr;
            // At the root, or when the phone tree already stands on this folder, no node change
            // would follow, so the view is updated directly below. Otherwise the early return
            // avoids updating it twice.
            if (folder && folder != files_->Root() && focusedItem != folder) {
                SelectCurrentFolderInPhoneTree();
                return;
            }
        }
        UpdateView();
    });
    QAction *views = Action("ViewModeButton");
    views->setMenu(views_->ViewsMenu());
    QAction *sort = Action("SortButton");
    sort->setMenu(ui_->ThumbsPane->SortMenu());
    FilesToolBar->addAction(views_->ZoomButton());
    // Clicking the button itself runs its action and only the arrow opens the menu. An action
    // without a tool button on the bar is passed over, as the cast then gives null.
    for (QAction *button : {views, sort})
        if (auto *tool = qobject_cast<QToolButton *>(FilesToolBar->widgetForAction(button)))
            tool->setPopupMode(QToolButton::MenuButtonPopup);

    steps_->SetViews(FilesRows, ui_->FilesPane->Grid(), ui_->ThumbsPane->List(), ui_->FoldersTree, FoldersRows);
    // Asked when needed rather than stored, so the steps follow a switch of page or view without
    // being told.
    steps_->ShownView = [this] {
        if (views_->Page() == gpFolderTree)
            return TGalleryStepView::FolderTree;
        if (views_->Page() != gpFiles)
            return TGalleryStepView::None;
        return views_->FilesView() == gfvThumbnails ? TGalleryStepView::List : TGalleryStepView::Grid;
    };
    connect(steps_, &TGalleryPreviewSteps::ListStepped, ui_->PreviewPane, &TGalleryPreviewPane::Schedule);
    connect(steps_, &TGalleryPreviewSteps::FocusStepped, this, &TGalleryForm::UpdatePreviewButtons);
    connect(ui_->PreviewPane, &TGalleryPreviewPane::StepRequested, steps_, &TGalleryPreviewSteps::StepFocus);

    connect(ui_->FoldersTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { ui_->FolderPane->Schedule(FoldersRows->PathAt(current)); });
    connect(ui_->FolderPane, &TGalleryFolderPane::ListingRequested, this,
            [this](int fileModelKind) { ReadListingOf(QString(), fileModelKind); });
    connect(ui_->FolderPane, &TGalleryFolderPane::AllFilesRequested, this, &TGalleryForm::lbReadAllFilesClick);
    connect(ui_->FolderPane, &TGalleryFolderPane::KindRequested, this, &TGalleryForm::GoToKindNode);
    connect(ui_->FolderPane, &TGalleryFolderPane::OpenRequested, this,
            [this] { FoldersTreeDblClick(FocusedFolderNode()); });
    // The place in both arrays is the media kind: 0 images, 1 melodies, 2 videos. The two must
    // keep the same order, as kind 1 ties lbDisplayAllMelodies to DisplayAllClick(1) and
    // lbGoToMelodies to GoToKindNode(1).
    const char *const viewAll[3] = {"lbDisplayAllImages", "lbDisplayAllMelodies", "lbDisplayAllVideos"};
    const char *const goTo[3] = {"lbGoToImages", "lbGoToMelodies", "lbGoToVideos"};
    for (int kind = 0; kind < 3; ++kind) {
        // The kind is captured by value, because the loop variable is long gone when a link is
        // clicked.
        connect(Label(viewAll[kind]), &QLabel::linkActivated, this, [this, kind] { DisplayAllClick(kind); });
        connect(Label(goTo[kind]), &QLabel::linkActivated, this, [this, kind] { GoToKindNode(kind); });
    }
}

// ---- the views ----

void TGalleryForm::Sort_DefClick()
{
    ui_->ThumbsPane->SortByName();
}

// Asks the view that is shown, as grid and list each keep a current index. Gives -1 when nothing
// has the focus, which callers have to expect.
int TGalleryForm::FocusedFileRow() const
{
    const QModelIndex current = views_->FilesView() == gfvThumbnails ? ui_->ThumbsPane->List()->currentIndex()
                                                                     : ui_->FilesPane->Grid()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TGalleryForm::ShowPreviewButtonClick()
{
    // Toggling moves no focus, so nothing would schedule a picture; the focused row is handed over
    // here.
    if (ui_->PreviewPane->Toggle())
        ui_->PreviewPane->ShowRow(FocusedFileRow());
}

// ---- the command keys grid and list hand on, each only while its
// command is enabled ----

bool TGalleryForm::RunEnabledCommand(const char *name)
{
    // An unknown name and a disabled command are both passed over quietly.
    if (QAction *command = Action(name); command && command->isEnabled())
        command->trigger();
    // True even when nothing ran: the key belongs to the command, and a disabled command must not
    // let the view act on the key in its own way.
    return true;
}

// Turns a key press in the grid or the list into one of the window's commands. True means the key
// is used up, false that the view may handle it.
bool TGalleryForm::CommandKey(QKeyEvent *event)
{
    // Other modifiers are masked out, among them the one Qt sets for keypad keys, so Delete on the
    // keypad works like the main one.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    if (modifiers == Qt::ControlModifier) {
        switch (event->key()) {
        case Qt::Key_C:
            return RunEnabledCommand("CopyButton");
        case Qt::Key_E:
            return RunEnabledCommand("EmailItem");
        case Qt::Key_R:
            return RunEnabledCommand("ReadSelectedFilesItem");
        case Qt::Key_S:
            return RunEnabledCommand("SaveButton");
        case Qt::Key_V:
            return RunEnabledCommand("PasteButton");
        default:
            return false;
        }
    }
    if (modifiers == Qt::ShiftModifier && event->key() == Qt::Key_Delete) {
        // The command runs inside trigger, before this block is left, so it sees the flag; the
        // rollback then restores the old value on every way out, and a later plain Delete is not
        // affected.
        const QScopedValueRollback<bool> quiet(deleteWithoutQuestion_, true);
        return RunEnabledCommand("DeleteButton");
    }
    // Reached by Ctrl+Shift combinations, which match neither test above, and by Shift with a key
    // other than Delete.
    if (modifiers != Qt::NoModifier)
        return false;
    // The window itself sends the Insert key's add, with its own location.
    if (event->key() == Qt::Key_Insert) {
        // Set only while the command runs, in the same way as the delete flag above.
        const QScopedValueRollback<int> location(addButtonLocation_, 0);
        return RunEnabledCommand("AddButton");
    }
    if (event->key() == Qt::Key_Delete)
        return RunEnabledCommand("DeleteButton");
    return false;
}

// ---- the name editors ----

void TGalleryForm::UpdateNameEditing()
{
    // Names are edited by the platform's edit key or by a click on an item already selected.
    // Without a RenameItem there is nothing to carry out a rename, so no editor opens.
    const QAbstractItemView::EditTriggers triggers =
        RenameItem ? QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked
                   : QAbstractItemView::NoEditTriggers;
    ui_->FilesPane->SetRenaming(bool(RenameItem));
    ui_->ThumbsPane->List()->setEditTriggers(triggers);
}

// Asked for each caption about to be edited, so a phone that has been disconnected in the meantime
// already prevents the edit.
bool TGalleryForm::ThumbsListEditing(const QModelIndex &item) const
{
    const TMobileFile *file = FilesRows->FileAt(item.row());
    return file && !file->IsReadOnly && IsPhoneConnected();
}

void TGalleryForm::ThumbsListEdited(const QModelIndex &item, const QString &caption)
{
    // The rename can take a while, and rows may move or vanish during it. The persistent index
    // follows its row and turns invalid if the row is removed.
    const QPersistentModelIndex edited(item);
    TFileTreeItem *fileItem = FilesRows->ItemAt(item.row());
    const TMobileFile *file = fileItem ? fileItem->Entry() : nullptr;
    // An empty caption keeps the old one.
    if (caption.isEmpty() || !file) {
        // Redraws the tile from the unchanged record, so the rejected text does not stay on it.
        ui_->ThumbsPane->UpdateTile(item.row(), true);
        return;
    }
    const QPointer<TGalleryForm> self(this);
    // An unchanged caption is not sent to the phone, but the row is still refreshed below.
    if (caption != file->GetName() && RenameItem)
        RenameItem(fileItem, caption);
    // The rename waited on the phone: the row is found again, and shows
    // what was typed even when the phone refused it.
    if (!self || !edited.isValid())
        return;
    // The record is looked up afresh at the row's present place; fileItem and file date from
    // before the rename and are not used any more.
    if (TFileRec *rec = FilesRows->Row(edited.row())) {
        rec->Caption = caption;
        FilesRows->RowChanged(edited.row());
        ui_->ThumbsPane->UpdateTile(edited.row(), true);
    }
}

// Runs after a name was edited in the grid: reports the row as changed, sorts again if names
// decide the order, and puts the focus back on the same file.
void TGalleryForm::FilesGridEdited(int row)
{
    const TFileRec *rec = FilesRows->Row(row);
    if (!rec)
        return;
    FilesRows->RowChanged(row);
    // A new name may move the row when the grid is in name order; it keeps
    // the focus wherever it goes.
    if (FileList->SortColumn() == gcName) {
        // A copy, because after sorting the record pointer need not belong to this file any more.
        // The path finds the row again: if row 2 moves to 7, the loop sets row to 7, and if no
        // path matches, the old number stands.
        const QString path = rec->Path;
        FileList->Sort();
        for (int at = 0; at < FilesRows->RowCount(); ++at)
            if (FilesRows->Row(at)->Path == path)
                row = at;
    }
    FocusFileRow(row);
    UpdateActionTexts();
}

void TGalleryForm::FilesGridEditCancelled()
{
    // Only the name column edits.
    if (FileList->SortColumn() == gcName)
        FileList->Sort();
    UpdateActionTexts();
}

// Both views are told, so callers need not know which of them has an editor open.
void TGalleryForm::EndNameEdit()
{
    ui_->FilesPane->Grid()->EndEdit();
    ui_->ThumbsPane->List()->EndEdit();
}
