#pragma once
// IGalleryContext: what the gallery window's command groups need of the
// window — the shell, the phone's file tree and the kind of files shown,
// the rows of the view shown with their selection, and the name editors. A
// command group is a class of its own over this interface, so it holds no
// widget; TGalleryForm implements it. The folder tree's groups also take
// IGalleryFolderTree below.

#include "windows/gallery/GalleryFolderMenuRules.h"

#include <QList>
#include <QString>
#include <QStringList>

class IPhone;
class IShellHost;
class QWidget;
class TFileManager;
class TFileTreeItem;
class TGalleryFilesModel;
class TTreeNode;

// The gallery's help topic (F1 and its Help button).
inline constexpr int GalleryHelpContext = 44000;

class IGalleryContext
{
public:
    virtual ~IGalleryContext() = default;

    // ---- the shell ----
    virtual IShellHost &Host() const = 0;
    // The window the commands' dialogs belong to. It may go during any
    // dialog or wait on the phone: a command holds it in a QPointer and
    // stops, touching nothing more, once it is gone (so does the command
    // group, which the window owns).
    virtual QWidget *DialogParent() = 0;

    // ---- what the window shows ----
    // The phone's file tree; null while the window has no phone.
    virtual TFileManager *Files() const = 0;
    // The window's media kind: 0 images, 1 melodies, 2 videos, 3 all.
    virtual int ShownMediaKind() const = 0;
    // The phone shown, whose nodes the phone tree holds; null while the
    // window has no phone.
    virtual IPhone *Phone() const = 0;
    // The folder shown; none stands for the whole storage, as does the file
    // tree's root.
    virtual TFileTreeItem *CurrentFolder() const = 0;
    // Where local files are written at `location` (1 phone memory, 3 memory
    // card) for the folder kind: the folder shown (a file: its folder), at
    // the root the kind's standard folder.
    virtual QString WriteTargetPath(int location, int folderKind) const = 0;
    // A command runs: the others wait for it.
    virtual bool IsBusy() const = 0;
    virtual void SetBusy(bool busy) = 0;
    // The phone path of the folder the Add button writes pictures into now.
    virtual QString AddButtonFolder() const = 0;
    // The phone is connected and its link usable.
    virtual bool PhoneConnected() const = 0;

    // ---- the phone tree ----
    // The phone tree's nodes brought up to the file tree.
    virtual void RefreshPhoneTree() = 0;
    // Focuses the phone tree's node of `folder` (a file: its folder) below
    // the media node `kindNode`; its change rebuilds the window there.
    virtual void SelectInPhoneTree(const TFileTreeItem *folder, TTreeNode *kindNode) = 0;

    // ---- the rows ----
    // The rows of the grid, which the thumbnail list shows too.
    virtual TGalleryFilesModel &FileRows() const = 0;
    // The selected rows of the view shown (grid or thumbnail list).
    virtual QList<int> SelectedRows() const = 0;
    // The focused row of the view shown; -1 for none.
    virtual int FocusedFileRow() const = 0;
    // A name or caption being typed in either view is stored; it renames a
    // phone file and so waits on the phone.
    virtual void EndNameEdit() = 0;
    // Local pictures written to the phone where the Add button writes, and
    // shown in the view shown.
    virtual void AddPictures(const QStringList &localFiles) = 0;

    // ---- progress ----
    // One transfer's parts in the progress window, for file-model kind 1 to
    // 3 and the operation (0 read, 1 write, 2 delete); cancel follows the
    // progress window.
    virtual void ShowPartProgress(int fileModelKind, const QString &name, int part, int parts, int operation,
                                  bool &cancel) = 0;
};

// IGalleryFolderTree: what the folder tree's command groups need of the
// window besides its context — the tree page, its focused node and menu,
// and the folder shown changed and filled again. Only those groups see it;
// TGalleryForm implements it.
class IGalleryFolderTree
{
public:
    virtual ~IGalleryFolderTree() = default;

    // The folder tree page is shown.
    virtual bool FolderTreeShown() const = 0;
    // The file tree's item of the tree's focused node; none when none.
    virtual TFileTreeItem *FocusedFolderItem() const = 0;
    // The folder menu's states for the focused node.
    virtual TGalleryFolderMenuStates FolderMenuStates() const = 0;
    // The folder shown changes; the tree built again focuses it.
    virtual void SetCurrentFolder(const TFileTreeItem *item) = 0;
    virtual void FillTreeView() = 0;
    // Reads the listing of the tree's folder at `path` for the kind shown.
    virtual void ReadFolderListing(const QString &path) = 0;
    // The tree stops painting while its rows may name items the phone is
    // changing, and paints again.
    virtual void HoldTreePainting(bool hold) = 0;
};
