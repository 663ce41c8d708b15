/*
 * Lets gallery commands run against plain fields by answering both the window's context interface
 * and its folder tree interface from one object. A test fills the fields, hands the object to a
 * command, then reads the counters and lists the command left behind. Queries return the fields as
 * they stand at the moment of the call, so a command that sets busy or moves to another folder
 * sees its own change in later queries. Nothing is painted, listed or filled here.
 */
#pragma once
// A gallery window's context without the window, for the tests of its
// command groups: what the commands read is set in its fields, what they
// ask of the window is counted or recorded.

#include "support/shell/FakeShellHost.h"
#include "windows/gallery/GalleryContext.h"
#include "windows/gallery/panes/GalleryFilesModel.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>

class TFakeGalleryContext : public IGalleryContext, public IGalleryFolderTree
{
public:
    // Mutable because Host() is const yet hands out a reference that commands may change; Rows is
    // mutable for the same reason.
    mutable TFakeShellHost Shell;
    std::unique_ptr<QWidget> Window = std::make_unique<QWidget>();
    // The raw pointers here are not owned: the test keeps their targets alive as long as the
    // context is used.
    TFileManager *FileTree = nullptr;
    IPhone *PhoneShown = nullptr;
    TFileTreeItem *Folder = nullptr;
    QString WriteFolder;
    mutable TGalleryFilesModel Rows;
    int MediaKind = 0;
    bool Busy = false;
    bool Connected = false;
    QList<int> Selected;
    int NameEdits = 0;
    int TreeRefreshes = 0;
    bool TreeShown = false;
    TFileTreeItem *FocusedItem = nullptr;
    TGalleryFolderMenuStates MenuStates;
    int TreeFills = 0;
    QStringList ListingsRead;
    // The pairs {true, 0} and {false, 1}, for example, tell that one box was shown while painting
    // was held.
    QList<std::pair<bool, qsizetype>> PaintingChanges;
    QList<std::pair<const TFileTreeItem *, TTreeNode *>> FoldersSelected;
    // What storing a typed name does besides (the window may go there).
    std::function<void()> OnNameEdit;

    IShellHost &Host() const override { return Shell; }
    QWidget *DialogParent() override { return Window.get(); }
    TFileManager *Files() const override { return FileTree; }
    int ShownMediaKind() const override { return MediaKind; }
    IPhone *Phone() const override { return PhoneShown; }
    TFileTreeItem *CurrentFolder() const override { return Folder; }
    QString WriteTargetPath(int, int) const override { return WriteFolder; }
    bool IsBusy() const override { return Busy; }
    void SetBusy(bool busy) override { Busy = busy; }
    bool PhoneConnected() const override { return Connected; }
    QString AddButtonFolder() const override { return {}; }
    void AddPictures(const QStringList &) override {}
    void RefreshPhoneTree() override { ++TreeRefreshes; }
    void SelectInPhoneTree(const TFileTreeItem *folder, TTreeNode *kindNode) override
    {
        FoldersSelected.append({folder, kindNode});
    }
    bool FolderTreeShown() const override { return TreeShown; }
    TFileTreeItem *FocusedFolderItem() const override { return FocusedItem; }
    TGalleryFolderMenuStates FolderMenuStates() const override { return MenuStates; }
    // The cast is needed because CurrentFolder() returns a pointer through which the item can be
    // changed.
    void SetCurrentFolder(const TFileTreeItem *item) override { Folder = const_cast<TFileTreeItem *>(item); }
    void FillTreeView() override { ++TreeFills; }
    void ReadFolderListing(const QString &path) override { ListingsRead.append(path); }
    // Each change of the tree's painting, with the number of boxes shown
    // before it.
    void HoldTreePainting(bool hold) override { PaintingChanges.append({hold, Shell.Boxes.size()}); }
    TGalleryFilesModel &FileRows() const override { return Rows; }
    QList<int> SelectedRows() const override { return Selected; }
    // The first entry of Selected counts as focused, whatever its row: {4, 2} gives 4, and an
    // empty list gives -1.
    int FocusedFileRow() const override { return Selected.isEmpty() ? -1 : Selected.constFirst(); }
    void EndNameEdit() override
    {
        // The count goes up before the hook runs, so OnNameEdit already sees this edit counted.
        ++NameEdits;
        if (OnNameEdit)
            OnNameEdit();
    }
    void ShowPartProgress(int, const QString &, int, int, int, bool &) override {}
};
