#pragma once
// TGalleryForm: the section window of a phone's media files. On the gallery
// node it shows the overview (capacities of phone memory and card, counts
// and sizes per kind); on the images, melodies and videos nodes and their
// folders the folder tree of one kind or the flat file grid. The files
// belong to the phone's file service; the window keeps only rows that name
// them by path, so a rescan during any wait leaves no dangling row.

#include "shell/ReportMenus.h"
#include "shell/SectionParentForm.h"
#include "windows/gallery/GalleryActionRules.h"
#include "windows/gallery/GalleryContext.h"
#include "windows/gallery/GalleryFolderCommands.h"
#include "windows/gallery/GalleryFolderMenuRules.h"
#include "windows/gallery/GalleryOpenDialogs.h"
#include "windows/gallery/GallerySave.h"
#include "windows/gallery/GallerySaveCommands.h"
#include "windows/gallery/GallerySection.h"
#include "windows/gallery/GallerySettings.h"
#include "windows/gallery/GalleryShareCommands.h"
#include "windows/gallery/GalleryTreeNames.h"
#include "windows/gallery/GalleryTreeProperties.h"
#include "windows/gallery/GalleryWallpaperCommands.h"
#include "windows/gallery/panes/GalleryFileList.h"
#include "windows/gallery/panes/GalleryPreviewSteps.h"
#include "windows/gallery/panes/GalleryViewSwitch.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class IShellHost;
namespace Zandrel {
class IDesktopApplications;
}
class QAction;
class TActionTable;
class QUrl;
class QKeyEvent;
class QMimeData;
class QLabel;
class QMenu;
class QTimer;
class TFileManager;
class TFileTreeItem;
class TMobileFile;
class TTreeNode;
struct THintInfo;
class QProgressBar;
class TGalleryFilesModel;
class TGalleryFoldersModel;
namespace Ui {
class TGalleryForm;
}

// Where a move's files are shown: the rows follow the move there.
enum TGalleryMoveView : int { gmvGrid, gmvThumbs, gmvFolderTree };

class TGalleryForm : public TSectionParentForm,
                     public TGallerySectionSide,
                     public IGalleryContext,
                     public IGalleryFolderTree
{
    Q_OBJECT
public:
    TGalleryForm(QWidget *parent, IShellHost &host);
    ~TGalleryForm() override;

    // ---- TSectionParentForm ----
    void LoadSettings() override;
    void SaveSettings() override;
    // Creation's last step: Reattach.
    void UpdateForm() override;
    // The phone's state or data changed (message 1034).
    void PhoneDataChanged() override;
    void UpdateActions() override { UpdateActionTexts(); }
    // The main font changed (message 1035).
    void ApplyFont() override;
    // The language changed (message 1036).
    void UpdateLanguage() override;

    // ---- ISectionForm ----
    void SectionReused(const TSectionTarget &target) override;
    void SetSectionTarget(const TSectionTarget &target) override;
    void SectionUpdate(const TSectionTarget &target) override;
    void SectionClosing() override;

    // ---- the view ----
    // The page and view on show, the "Views" and zoom menus and the link
    // between tree and list (its pane: TGalleryViewSwitch).
    TGalleryViewSwitch &Views() const { return *views_; }
    void Reattach();
    void UpdateView();
    void UpdateToolbarVisibility();
    void UpdateCaptionLinks();
    // Shows the page the view switch names, and on the Files page the
    // Details grid (0) or the Thumbnails list (1).
    void ApplyViewMode(int mode);
    void FillTreeView() override;
    void FillFoldersTree(int fileModelKind);
    void FillFileList();
    void SelectFolderNode(const TFileTreeItem *item);
    void ApplyFonts();
    void UpdateStatusBar();
    void UpdateSummary();
    void UpdateActionTexts();
    void UpdatePreviewButtons();
    // Tells what the settle of writes cut off earlier found at this
    // connection (each once); Later from inside an update.
    void TellSettledUploads();
    void TellSettledUploadsLater();
    // The files page shows again the current folder's files when the tree
    // no longer holds what its rows name.
    void FollowFilesOfFolder();
    void ClipboardChanged();

    // ---- the thumbnail list (its pane: TGalleryThumbsPane) ----
    // Fills the list with the files of `folder` (none: the whole storage;
    // a file: its folder) of the window's kind, at most
    // TGalleryThumbsPane::MaxItems of them, with tiles but no pictures yet;
    // the pane's loader brings those.
    void FillThumbnails(TFileTreeItem *folder);
    // The loader's progress in the status bar; max -1 keeps the maximum.
    void ShowThumbProgress(int position, int max);
    void UpdateDropTarget();
    // The sort button: back to "Name" with direction 1.
    void Sort_DefClick();

    // ---- the preview pane (TGalleryPreviewPane) ----
    void ShowPreviewButtonClick();
    // The focused row or item of the view shown; -1 for none.
    int FocusedFileRow() const override;

    // ---- the folder tree page (its pane: TGalleryFolderPane) and the
    // phone tree ----
    // Focuses the phone tree's node of `folder` (a file: its folder) below
    // the media node `kindNode`.
    void SelectInPhoneTree(const TFileTreeItem *folder, TTreeNode *kindNode) override;
    void SelectCurrentFolderInPhoneTree();
    // The overview's "view all" links: every file of the kind (0 images,
    // 1 melodies, 2 videos) in the details grid, by the kind's node.
    void DisplayAllClick(int mediaKind);
    // The overview's "Go to" links and the folder pages' "See also" links:
    // the phone tree's node of the kind (0 images, 1 melodies, 2 videos)
    // as it opens.
    void GoToKindNode(int mediaKind);

    // ---- the full-window preview ----
    // Its steps, and those of the preview pane's buttons, over the view on
    // show (their pane: TGalleryPreviewSteps).
    TGalleryPreviewSteps &Steps() const { return *steps_; }

    // Renames a file on the phone, from the name editor; the file transfers
    // set it. Without it the grid offers no editing.
    std::function<void(TFileTreeItem *item, const QString &newName)> RenameItem;
    // Offers the name editor exactly while a rename command is there.
    void UpdateNameEditing();
    // After the grid's name editor: the row shows its new name, in its
    // place of the order, focused and selected.
    void FilesGridEdited(int row);
    // After the grid's name editor was cancelled: the order, which the edit
    // may have outlived, is made good.
    void FilesGridEditCancelled();
    // Stores a name or caption being typed in either view.
    void EndNameEdit() override;
    // The thumbnail list's caption editor: offered for a writable file of
    // a connected phone; a new caption renames the file and stays shown,
    // an empty one keeps the old caption.
    bool ThumbsListEditing(const QModelIndex &item) const;
    void ThumbsListEdited(const QModelIndex &item, const QString &caption);

    // ---- file transfers (GalleryReads.cpp, GalleryWrites.cpp) ----
    // Each runs to its end within the call, serving the event queue while it
    // waits on the phone; rows are found again by path after every wait, so
    // a rescan meanwhile only skips what left the tree.
    // Reads the bodies of the grid rows, of the thumbnail list's rows, or of
    // the folder tree's nodes (their kind from the first node).
    void ReadCurrentFile(const QList<int> &rows);
    void ReadFileList(const QList<int> &rows);
    void ReadFolderFiles(const QList<QModelIndex> &nodes);
    // Reads the listing below a folder tree node for file-model kind 1 to 3.
    void ReadFolderInfo(const QModelIndex &node, int fileModelKind);
    // The same below a path of the file tree; empty: the whole phone.
    void ReadListingOf(const QString &path, int fileModelKind);
    // Renames a phone file or folder and tells the user when the phone
    // refuses; the name editor's RenameItem.
    void RenamePhoneItem(TFileTreeItem *item, const QString &newName);
    // A folder scan's progress: in the folder tree the kind's labels, else
    // the progress window's counters, which add up over the calls.
    void ShowScanProgress(const QString &path, int folders, bool &cancel, int fileModelKind, int files);
    // A folder scan's progress on the Files page's process panel; it never
    // cancels.
    void ShowFolderScanProgress(const QString &path, int folders, bool &cancel, int fileModelKind, int files);
    // Write local files into the current folder (a file: its folder; none
    // or the root: the kind's standard folder at `location`, 1 phone memory,
    // 3 memory card); the number written, 0 after a cancel. Without a list
    // the image writers take the files chosen in OpenImageDialog, the media
    // writer those of OpenMelodyDialog (kind 2) or OpenVideoDialog (3).
    int WriteImages(int location, const QStringList *files = nullptr);
    int WriteImagesToThumbnails(int location, const QStringList *files = nullptr);
    int WriteMediaFiles(int location, int fileModelKind);
    TGalleryOpenDialog OpenImageDialog = GalleryOpenDialog(1);
    TGalleryOpenDialog OpenMelodyDialog = GalleryOpenDialog(2);
    TGalleryOpenDialog OpenVideoDialog = GalleryOpenDialog(3);
    // One transfer's parts in the progress window, for file-model kind 1 to
    // 3 and the operation (0 read, 1 write, 2 delete); cancel follows the
    // progress window.
    void ShowPartProgress(int fileModelKind, const QString &name, int part, int parts, int operation,
                          bool &cancel) override;
    // A delete's item in the wait window, when that window exists.
    void ShowDeleteProgress(const QString &path);

    // ---- commands (GalleryCommands.cpp) ----
    // The Read button: the listing of CurrentFolder (the whole storage when
    // none) for the window's kind, then the view built again.
    void ReadInfoItemClick();
    // The phone tree's nodes brought up to the file tree, with
    // CurrentFolder's node selected and the tree's events held meanwhile.
    void RefreshPhoneTree() override;
    // The focused file, when not read.
    void ReadCurrentBodyItemClick();
    // The selected rows, or every row, of the grid or the list.
    void ReadRowBodies(bool all);
    // Writes the files chosen in the kind's open dialog to the phone at
    // `location` (0 Insert key, 1 phone memory, 3 memory card) and reports
    // how many went.
    void AddButtonClick(int location);
    // The Add button itself: it writes where the button writes now.
    void AddButtonPressed() { AddButtonClick(addButtonLocation_); }
    // "Read All Gallery": the whole phone's listings of the three kinds,
    // then every unread file of each kind; a cancel of the listings reads
    // no files.
    void lbReadGalleryClick();
    // Opens the focused melody or video's local copy with the desktop's
    // player, reading it first when the user agrees.
    void PlayItemClick();
    // Whether the machine has a sound output; by default the sound module's
    // answer. Tests set it.
    std::function<bool()> HasSoundOutput;
    // Reads the drives' volumes again so a card put in or taken out shows.
    void RefreshMemoryCard();
    // Shows the memory card in the phone now: when it is another card than
    // the one shown, the old card's rows go at once and the new card's
    // folders are read as soon as the link is free.
    void FollowCardInPhone();
    // The selected files (Del) or every file of the Files page, after the
    // question (none for the list's selection with Shift held).
    void DeleteButtonClick();
    void DeleteAllButtonClick();
    // Deletes one file, telling the user when the phone refuses; true when
    // it went.
    bool DeleteFileRow(const QString &path);
    // The item a command by path acts on: on the files page the row's own,
    // on the memory card it was listed from (none once it left the tree);
    // elsewhere the tree's item of the path on the card shown.
    TFileTreeItem *ItemOfPath(const QString &path) const;
    // Deletes several files and folders with the progress window; a refused
    // one stays and the rest go on; cancel ends after the current one.
    void DeleteFileRows(const QStringList &paths);
    // ---- the command groups the table's rows run ----
    TGalleryFolderCommands &FolderCommands() { return folderCommands_; }
    TGalleryTreeNames &TreeNames() { return treeNames_; }
    TGalleryTreeProperties &TreeProperties() { return treeProperties_; }
    TGallerySaveCommands &SaveCommands() { return saveCommands_; }
    TGalleryShareCommands &ShareCommands() { return shareCommands_; }
    TGalleryWallpaperCommands &WallpaperCommands() { return wallpaperCommands_; }

    // The Read button's drop-down; its items follow the rules as it opens.
    QMenu *ReadMenu = nullptr;

    // ---- the folder tree's commands (GalleryFolderTree.cpp and the files
    // of each command) ----
    QMenu *FoldersPopupMenu = nullptr;
    // States and captions of the folder menu's items for the focused node.
    void FoldersPopupMenuPopup();
    TGalleryFolderMenuSnapshot FolderMenuSnapshot() const;
    // A file node's unread file is read; a drive or folder's listing.
    void ReadFolderInfoItemClick();
    // The unread files below the focused drive or folder, or below every
    // node of the tree.
    void ReadFolderFilesItemClick();
    void lbReadAllFilesClick();
    // Enter, double click and "Open": a drive or folder is shown in the
    // phone tree and opens or closes; a read picture opens in TPreviewForm,
    // a read melody or video with the desktop's player; an unread file is
    // read.
    void FoldersTreeDblClick(const QModelIndex &node);
    void ReadTreeFileBody(const QString &path);
    // A picture of the phone, by path, in the full-window preview.
    void OpenPicture(const QString &path);
    // Hands a local copy to the desktop, which opens it by its content;
    // without a default player the user may choose one ("Open with"). A
    // refusal, or no player at all, is traced.
    bool OpenLocalCopy(const QString &localPath);
    // The desktop's applications "Open with" offers; none: the system's.
    // Tests set it.
    Zandrel::IDesktopApplications *DesktopApplications = nullptr;
    // The focused or selected nodes after the question: a folder alone is
    // emptied file by file (DeleteFolderItem), several go with the
    // progress window.
    void DeleteItemClick();
    bool DeleteFolderItem(const QString &path);
    // How long the wait window shows before a folder's files go, so that
    // it appears before the phone holds the link.
    int DeleteFolderPauseMs = 500;
    // A folder left without children is shown closed.
    void CollapseEmptyFolder(const QString &path);
    // Lists on the phone what the folder's subtree holds that was never
    // read, before its delete question counts it; false when its contents
    // stay unknown.
    bool ReadFolderBeforeDelete(const QString &path);
    // Writes the files chosen in the kind's open dialog into CurrentFolder,
    // at its drive's location; only Details writes.
    void AddFilesItemClick();
    // The grid's or list's row: a read picture opens in the preview, an
    // unread one is read, a melody or video plays.
    void OpenItem(int row);
    // The focused row, when its file is read.
    void PreviewItemClick();
    // The preview panel's "Read file" and its link: the selected files
    // when several rows are selected, else the focused one.
    void btnReadFileClick();
    // The focused node in the name column; invalid when none.
    QModelIndex FocusedFolderNode() const;
    TFileTreeItem *FolderNodeItem(const QModelIndex &node) const;
    // The phone tree's node of MediaKind; none for all kinds.
    TTreeNode *MediaKindPhoneNode() const;

    // ---- moves between phone folders (GalleryMoves.cpp) ----
    // IGallerySection: the phone tree's drag-over and drop.
    bool FileMoveRunning() const override;
    QList<TFileTreeItem *> SelectedItems(const QObject *source) const override;
    void MoveFilesToFolder(const QList<TFileTreeItem *> &items, TFileTreeItem *target) override;
    void MoveThumbsToFolder(const QList<TFileTreeItem *> &items, TFileTreeItem *target) override;
    // Moves the files one by one into `target`, asking before a file of the
    // same name is replaced; the rows of `view` follow (the folder tree is
    // filled again).
    void MoveItems(const QList<TFileTreeItem *> &items, TFileTreeItem *target, TGalleryMoveView view);
    // The replace question (a TReplaceAnswer) about the file at
    // `existingPath` and the one moved (a phone path) or written (a local
    // path) onto it; tests answer it here.
    std::function<int(const QString &existingPath, const QString &movedPath, bool single)> AskReplaceHook;
    // The same question before a local file is written over a phone file.
    int AskReplaceUpload(const QString &existingPath, const QString &localPath, bool single);

    // ---- drags (GalleryMoves.cpp) and desktop drops (GalleryWrites.cpp) ----
    // The grid's drag of its selected files to the phone tree, which moves
    // them there, as the list's left-button drag does.
    void FilesGridDrag();
    // The list's drag once the mouse moved far enough: left button to the
    // phone tree, right button the selected local copies to other programs.
    void ThumbsListDrag(Qt::MouseButtons buttons);
    // Files of the window's kind dropped from the desktop on the grid or the
    // list are written where the Add button writes: the grid takes them
    // while the phone is connected and idle, the list in a phone folder too.
    bool DesktopDropOpen(const QWidget *view) const;
    void DropDesktopFiles(const QList<QUrl> &urls);
    // The folder tree's drags: one starts on a writable file node; a drop
    // over a drive or folder (never ROM, nor a card the phone has no letter
    // for) moves the selected nodes there.
    bool FoldersTreeDragAllowed(const QModelIndex &node) const;
    bool FoldersTreeDragOver(const QPoint &at) const;
    void FoldersTreeDragDrop(const QPoint &at);
    // Runs a drag in place of QDrag; tests look at what it carries.
    std::function<void(QMimeData *data, Qt::DropAction action)> RunDrag;

    // The snapshot the rules read, taken from the grid.
    TGalleryActionSnapshot ActionSnapshot() const;

    // ---- IGalleryContext: what the command groups work through (with
    // SelectedRows, FocusedFileRow, EndNameEdit and ShowPartProgress) ----
    IShellHost &Host() const override { return host_; }
    TFileManager *Files() const override { return files_; }
    QWidget *DialogParent() override { return this; }
    int ShownMediaKind() const override { return MediaKind; }
    bool IsBusy() const override { return Busy; }
    void SetBusy(bool busy) override;
    IPhone *Phone() const override { return TSectionParentForm::Phone(); }
    bool PhoneConnected() const override { return IsPhoneConnected(); }
    TGalleryFilesModel &FileRows() const override { return *FilesRows; }
    QString AddButtonFolder() const override;
    QString WriteTargetPath(int location, int folderKind) const override;
    void AddPictures(const QStringList &localFiles) override;

    // ---- IGalleryFolderTree: what the folder tree's command groups work
    // through besides (with SetCurrentFolder and FillTreeView) ----
    bool FolderTreeShown() const override { return views_->Page() == gpFolderTree; }
    TFileTreeItem *FocusedFolderItem() const override;
    TGalleryFolderMenuStates FolderMenuStates() const override;
    void ReadFolderListing(const QString &path) override;
    void HoldTreePainting(bool hold) override;

    // ---- state ----
    // None stands for the whole storage, as does the file tree's root.
    TFileTreeItem *CurrentFolder() const override;
    void SetCurrentFolder(const TFileTreeItem *item) override;

    int MediaKind = 3;
    bool Busy = false;
    // The options' picture hints over the grid's pictures.
    bool ShowPopupImages = true;
    // The file tree changed: counts every memory-card change handled.
    int MemoryCardChanges = 0;
    // How long the read of a memory card put in waits for a busy link
    // before it looks again.
    static constexpr int CardReadRetryMs = 500;

    // ---- controls ----
    QProgressBar *ProgressPanel = nullptr;
    // The Files page's rows and their order, which the grid and the
    // thumbnail list share; FilesRows are its rows.
    TGalleryFileList *FileList = nullptr;
    TGalleryFilesModel *FilesRows = nullptr;
    TGalleryFoldersModel *FoldersRows = nullptr;
    QToolBar *FilesToolBar = nullptr;
    QMenu *ImagesPopupMenu = nullptr;
    QMenu *AddPopupMenu = nullptr;
    QMenu *PopupExport = nullptr;
    QMenu *PopupPrint = nullptr;
    QAction *MiExpSel = nullptr;
    QAction *BtnExport = nullptr;
    QAction *BtnPrint = nullptr;
    // Rescans the drives once the link is idle, then refreshes the overview.
    QTimer *CommonPanelTimer = nullptr;
    // The tool buttons and menu items by name (GalleryActions).
    QAction *Action(const char *name) const;
    QLabel *Label(const char *name) const;

private:
    void CreateActions();
    void ConnectCommands();
    QList<int> SelectedFileRows() const;
    void FocusFileRow(int row);
    void AfterDelete();
    void InstallDragAndDrop();
    // Runs a drag of `data` from `source` offering `action` only (through
    // RunDrag when a test set it); the data is spent.
    void RunViewDrag(QWidget *source, QMimeData *data, Qt::DropAction action);
    void InstallFolderTreeDragAndDrop();
    // The drop target under `at` with the selected items not already in it.
    TFileTreeItem *FolderTreeDropTarget(const QPoint &at, QList<TFileTreeItem *> &items) const;
    int AskReplace(const QString &existingPath, const QString &movedPath, bool single);
    // The moved files' rows (old path to new) take their new paths, or go
    // where the view no longer shows their folder.
    void MovedRows(const QHash<QString, QString> &movedPaths, TGalleryMoveView view);
    void ReadUnreadOfKind(int fileModelKind);
    // The local copy of the phone file at `path` when it is on disk.
    QString LocalCopyOf(const QString &path) const;
    void BuildReportMenus();
    void ReportCallback(bool selectedOnly, const void *report, ReportSectionId section, TReportSource &source) const;
    bool ExportRowFilter(const TFileTreeItem *item, bool selectedOnly) const;
    void WatchPhone(IPhone *phone);
    void LeavePhone();
    void MemoryCardChanged();
    // Reads the folders of the card in the phone that were never read;
    // waits while the link or the window is busy.
    void ReadCardInPhone();
    void CommonPanelTimerTimer();
    // The loop of the three reads over the entries' phone paths; the target
    // is 0 the grid, 1 the thumbnail list, 2 the folder tree.
    void ReadBodies(const QStringList &paths, int fileModelKind, int target);
    // The loop of the writers: `textKind` names the files in the texts,
    // `folderKind` chooses the standard folder, `imageWriter` asks about
    // phone memory and skips refused files, `toThumbnails` adds list items.
    int WriteFiles(const QStringList &names, int location, int textKind, int folderKind, bool imageWriter,
                   bool toThumbnails);
    QList<int> SelectedRows() const override;
    void RestoreFoldersExpansion(const QModelIndex &parent);
    void FoldersExpansionChanged(const QModelIndex &index, bool expanded);
    void ApplyActionStates(const TGalleryActionStates &states);

    // The panes' wiring (GalleryPanes.cpp): the Files page's views, their
    // name editors and the preview beside them; the view switch, the
    // preview's steps and the folder page.
    void ConnectFilePanes();
    void ConnectPagePanes();
    // The title of the kind on show.
    QString KindCaption() const;
    void CreateFolderTreeCommands();
    void CreateReadMenu();
    // The selected nodes' paths in the tree's order.
    QStringList SelectedFolderPaths() const;
    // The file nodes below `under` (the tree's top for an invalid index)
    // whose local copy is not on disk.
    QList<QModelIndex> UnreadFileNodes(const QModelIndex &under) const;

protected:
    QObject *GridSource() const override;
    QObject *ListSource() const override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The keys of the commands shared by grid and list; true when handled.
    bool CommandKey(QKeyEvent *event);
    // Enter opens the focused node, Delete deletes the selected ones.
    bool FoldersTreeKeyDown(QKeyEvent *event);
    bool RunEnabledCommand(const char *name);
    void WMHintShown(THintInfo &hint);
    void resizeEvent(QResizeEvent *event) override;

private:

    IShellHost &host_;
    std::unique_ptr<Ui::TGalleryForm> ui_;
    TFileManager *files_ = nullptr;
    // The phone whose memory-card notice this window holds.
    IPhone *watchedPhone_ = nullptr;
    // nullopt: no folder; "": the root.
    std::optional<QString> currentFolder_;
    // The tool bar, the drop-downs and the file and folder menus.
    std::unique_ptr<TActionTable> ActionsTable;
    // Between SectionReused and SectionUpdate the switch still sets fields.
    bool reattaching_ = false;
    TGallerySettings settings_;
    // Where the Add button's command writes: the phone memory, or 0 while
    // the Insert key sends it.
    int addButtonLocation_ = 1;
    // Shift+Del on the list deletes without the question.
    bool deleteWithoutQuestion_ = false;
    TGallerySaveCommands saveCommands_{*this};
    TGalleryWallpaperCommands wallpaperCommands_{*this};
    TGalleryShareCommands shareCommands_{*this};
    TGalleryFolderCommands folderCommands_{*this};
    TGalleryViewSwitch *views_;
    TGalleryPreviewSteps *steps_;
    TGalleryTreeNames treeNames_{*this, *this};
    TGalleryTreeProperties treeProperties_{*this, *this};
};

// The gallery window now showing; null when none.
TGalleryForm *ActiveGalleryForm();

// Registers the gallery window for the phone's gallery section, and the
// section's trace names.
void RegisterGalleryWindow();
