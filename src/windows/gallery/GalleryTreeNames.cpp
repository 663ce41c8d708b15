// The window may go during a dialog or any wait on the phone: each step
// after one checks it is still there.

#include "windows/gallery/GalleryTreeNames.h"

#include "windows/gallery/GalleryCommands.h"
#include "windows/gallery/GalleryContext.h"
#include "windows/gallery/GalleryFolderMenuRules.h"

#include "link/core/TraceLog.h"
#include "link/phone/DirList.h"
#include "link/phone/FileTree.h"
#include "link/phone/n7650sys.h"
#include "services/files/n7650files.h"
#include "shell/ShellHost.h"
#include "windows/gallery/GalleryIcons.h"
#include "windows/gallery/GalleryRows.h"
#include "windows/gallery/GalleryTexts.h"
#include "windows/gallery/GalleryTransfers.h"
#include "shell/NewFolderUnit.h"
#include "shell/RenameFolderUnit.h"

#include <QCoreApplication>
#include <QFileIconProvider>
#include <QLineEdit>
#include <QMessageBox>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>

#include <exception>

namespace {

constexpr int RenamePictureSize = 32;

} // namespace

// An empty text tells the rename methods that there is no error to show. The messages for a
// missing item and for a taken name quote the old name, the others below the name as typed; a
// status without a case of its own ends in "Unknown error."
QString GalleryRenameDialogErrorText(int status, bool folder, const QString &oldName, const QString &typedName,
                                     const QString &path)
{
    switch (status) {
    case fsDone:
        return {};
    case fsNotFound:
        // A folder the phone does not have was made under the new name.
        return folder ? QString() : GalleryRenameGoneText(oldName);
    case fsAlreadyExists:
        return GalleryFormTexts::tr("Cannot rename \"%1\": %2")
            .arg(oldName,
                 folder ? GalleryFormTexts::tr("A folder with the name you specified already exists. Specify a "
                                               "different filename.")
                        : GalleryFormTexts::tr("A file with the name you specified already exists. Specify a "
                                               "different filename."));
    case 18:
    case 21:
        // A file's rename names no drive: only the folder's does.
        if (folder)
            return GalleryStatusReason(status, path);
        break;
    case 28:
        return GalleryStatusReason(status, path);
    case 14:
    case 22:
        // The phone's own reason: the item is in use.
        return GalleryFormTexts::tr("Cannot rename \"%1\": %2").arg(typedName, GalleryStatusReason(status, path));
    default:
        break;
    }
    return GalleryFormTexts::tr("Cannot rename \"%1\": %2").arg(typedName, GalleryFormTexts::tr("Unknown error."));
}

TGalleryTreeNames::TGalleryTreeNames(IGalleryContext &context, IGalleryFolderTree &tree)
    : context_(context), tree_(tree)
{
}

// Asks for a name, creates the folder through the file service, then rebuilds the tree around it.
// The dialog and the phone call both let other events run, so the window is checked and the file
// service fetched again after each of them.
void TGalleryTreeNames::NewFolderItemClick()
{
    TFileTreeItem *parent = tree_.FocusedFolderItem();
    if (!tree_.FolderTreeShown() || context_.IsBusy() || !parent || !context_.PhoneConnected()
        || !context_.Files() || !tree_.FolderMenuStates().NewFolder.Enabled)
        return;
    // Path and media kind are copied before the dialog opens: the parent item may not outlive it,
    // so it is found again by this path afterwards.
    const QString parentPath = parent->GetPath();
    const int mediaKind = context_.ShownMediaKind();
    const QPointer<QWidget> window(context_.DialogParent());
    QString name;
    {
        TNewFolderForm dialog(window);
        dialog.edFolderName()->setText(GalleryFormTexts::tr("Folder"));
        // Busy for as long as the dialog is open, so that commands testing IsBusy refuse to start.
        // It is cleared for both answers, but not once the window is gone, because the context
        // goes with it.
        context_.SetBusy(true);
        const int answer = dialog.exec();
        if (!window)
            return;
        context_.SetBusy(false);
        if (answer != QDialog::Accepted)
            return;
        name = dialog.edFolderName()->text().trimmed();
    }
    TFileManager *files = context_.Files();
    parent = files ? files->FindItem(parentPath) : nullptr;
    if (name.isEmpty() || !parent)
        return;
    // No phone path is ever built from "..", "." or a name holding a
    // separator.
    if (const QString bad = GalleryBadNameText(name); !bad.isEmpty()) {
        context_.Host().ShowMessageBox(QMessageBox::Critical, bad, QMessageBox::Ok);
        return;
    }
    // No separator is put between the two, so the parent's path has to end in one: "E:\Images\"
    // and "Trip" give "E:\Images\Trip".
    const QString path = parentPath + name;
    // Stays at this value when CreateFolder throws, so an exception is reported like a missing
    // answer.
    int status = fsNoReply;
    TFileTreeItem *made = nullptr;
    try {
        made = files->CreateFolder(parent, name, true, status);
    } catch (const std::exception &error) {
        CallLogger.Log(QStringLiteral("GalleryForm.NewFolderItemClick - ") + QString::fromUtf8(error.what()));
    }
    if (!window || !(files = context_.Files()))
        return;
    // A folder that already exists counts as success as long as its item came back. A good status
    // without an item is shown as no reply, since there is nothing to focus.
    if ((status != fsDone && status != fsAlreadyExists) || !made) {
        context_.Host().ShowMessageBox(
            QMessageBox::Critical,
            status == fsNoReply && !context_.PhoneConnected()
                ? GalleryCreateLostText(path)
                : GalleryCreateErrorText(status == fsDone || status == fsAlreadyExists ? fsNoReply : status, path),
            QMessageBox::Ok);
        return;
    }
    const QString madePath = made->GetPath();
    // The media kind becomes one bit, shifted up by one: kind 0 gives 2 (bit 1), kind 2 gives 8
    // (bit 3). The path is kept as a string because it is needed again after the message box, when
    // the item may be gone.
    files->SpecialFolders().Add(madePath, 1 << (mediaKind + 1));
    if (TFileTreeItem *opened = files->FindItem(parentPath); opened && opened->Entry())
        opened->Entry()->ViewMark = 1;
    // Set before the tree is filled, so that the rebuilt tree has the new folder as its focus.
    tree_.SetCurrentFolder(made);
    tree_.FillTreeView();
    // Only a folder that was already there raises the question, as a newly made one has no content
    // to read. The window is tested after the answer, before the tree is touched.
    if (status == fsAlreadyExists
        && context_.Host().ShowMessageBox(
               QMessageBox::Critical,
               GalleryFormTexts::tr("Folder \"%1\" already exists. Do you wish to read the folder to get it's content?")
                   .arg(path),
               QMessageBox::Ok | QMessageBox::Cancel)
               == QMessageBox::Ok
        && window)
        tree_.ReadFolderListing(madePath);
    if (window && context_.Files())
        context_.RefreshPhoneTree();
}

// Both rename methods return the path the item has afterwards, old or new, so one lookup serves
// success, cancel and failure alike. The item pointer is not used after the rename; only the path
// is.
void TGalleryTreeNames::RenameItemClick()
{
    if (!tree_.FolderTreeShown() || context_.IsBusy() || !tree_.FolderMenuStates().Rename.Enabled)
        return;
    TFileTreeItem *item = tree_.FocusedFolderItem();
    if (!item)
        return;
    const QPointer<QWidget> window(context_.DialogParent());
    const QString renamed =
        item->GetKind() == tikFile ? RenameFileItem(item->GetPath()) : RenameFolderItem(item->GetPath());
    if (!window || !context_.Files())
        return;
    if (TFileTreeItem *now = context_.Files()->FindItem(renamed))
        tree_.SetCurrentFolder(now);
    tree_.FillTreeView();
}

// The box is shown with the tree's painting held, as its rows may name
// items the phone has just changed.
void TGalleryTreeNames::ShowTreeError(const QString &text)
{
    const QPointer<QWidget> window(context_.DialogParent());
    tree_.HoldTreePainting(true);
    context_.Host().ShowMessageBox(QMessageBox::Critical, text, QMessageBox::Ok);
    // The tree goes with the window, so painting is released only while the window is still there.
    if (window)
        tree_.HoldTreePainting(false);
}

// Works by path rather than by item, since the item has to be looked up again after the dialog.
// Each early exit returns the old path, which RenameItemClick takes as nothing changed.
QString TGalleryTreeNames::RenameFileItem(const QString &path)
{
    TFileTreeItem *item = context_.Files() ? context_.Files()->FindItem(path) : nullptr;
    if (!item || !item->Entry())
        return path;
    const QString oldName = item->GetName();
    const QPointer<QWidget> window(context_.DialogParent());
    QString typed;
    {
        TRenameFolderForm dialog(window);
        dialog.setWindowTitle(GalleryFormTexts::tr("Rename File"));
        dialog.SetFolderLabel(GalleryFormTexts::tr("Type new name for this file:"));
        dialog.SetItemName(oldName);
        const QString local = item->Entry()->LocalPath;
        // The system's icon for the local copy is used only while that copy exists on disk;
        // otherwise the gallery's own file icon stands in.
        const QIcon icon = !local.isEmpty() && QFileInfo::exists(local) ? QFileIconProvider().icon(QFileInfo(local))
                                                                        : GalleryIcon(TGalleryIcon::File);
        dialog.Picture = icon.pixmap(RenamePictureSize, RenamePictureSize);
        dialog.ShowPicture = true;
        if (dialog.exec() != QDialog::Accepted || !window)
            return path;
        typed = dialog.GetItemName().trimmed();
    }
    // Handles waiting events, such as repainting where the dialog was, before the phone is asked.
    // These events can also close the window or change the file tree, hence the fresh lookup
    // below.
    QCoreApplication::processEvents();
    TFileManager *files = window ? context_.Files() : nullptr;
    item = files ? files->FindItem(path) : nullptr;
    const QString name = AdjustRenameTarget(typed, oldName);
    if (!item || typed.isEmpty() || name.isEmpty())
        return path;
    int status = fsNoReply;
    // Painting is held while the phone works, because rows may name an item that is changing. It
    // is released before ShowTreeError, which takes and releases a hold of its own.
    tree_.HoldTreePainting(true);
    try {
        status = files->RenameFile(item, name, true);
    } catch (const std::exception &error) {
        CallLogger.Log(QStringLiteral("GalleryForm.RenameFileItem - ") + QString::fromUtf8(error.what()));
    }
    if (!window)
        return path;
    tree_.HoldTreePainting(false);
    // No reply on a lost connection leaves the outcome unknown and gets its own text. No reply
    // while still connected goes on to the general status text.
    if (status == fsNoReply && !context_.PhoneConnected()) {
        ShowTreeError(GalleryRenameLostText(oldName, name));
        return path;
    }
    if (const QString error = GalleryRenameDialogErrorText(status, false, oldName, typed, path); !error.isEmpty()) {
        ShowTreeError(error);
        return path;
    }
    // Renaming "E:\Images\a.jpg" to "b.jpg" returns "E:\Images\b.jpg". The adjusted name is used
    // here, not the typed one, as that is what the phone was given.
    return ExtractParentFolder(path) + name;
}

// Follows the same steps as RenameFileItem, but can end in a newly made folder, and checks the
// file tree before it reports the new path.
QString TGalleryTreeNames::RenameFolderItem(const QString &path)
{
    TFileTreeItem *item = context_.Files() ? context_.Files()->FindItem(path) : nullptr;
    // The new path is built on the parent's, so an item without a parent cannot be renamed here.
    if (!context_.Phone() || !item || !item->Entry() || !item->Parent())
        return path;
    const QString oldName = item->GetName();
    const QString parentPath = item->Parent()->GetPath();
    const QPointer<QWidget> window(context_.DialogParent());
    QString typed;
    {
        TRenameFolderForm dialog(window);
        dialog.SetItemName(oldName);
        dialog.Picture = GalleryIcon(TGalleryIcon::Folder).pixmap(RenamePictureSize, RenamePictureSize);
        dialog.ShowPicture = true;
        if (dialog.exec() != QDialog::Accepted || !window)
            return path;
        typed = dialog.GetItemName().trimmed();
    }
    QCoreApplication::processEvents();
    TFileManager *files = window ? context_.Files() : nullptr;
    item = files ? files->FindItem(path) : nullptr;
    if (!item || typed.isEmpty())
        return path;
    // A folder's path ends in a separator, unlike a file's: "E:\Images\" and "Trip" give
    // "E:\Images\Trip\". Without it the lookup at the end would not match the folder.
    const QString newPath = parentPath + typed + QLatin1Char('\\');
    int status = fsNoReply;
    tree_.HoldTreePainting(true);
    try {
        // CreateFolder writes its own result into status, replacing the "not found" of the rename,
        // so the checks below judge the creation. The window is tested first because the rename
        // waited on the phone.
        status = files->RenameFolder(item, typed, true);
        // A folder the phone does not have is made under the new name.
        if (status == fsNotFound && window && (files = context_.Files())) {
            TFileTreeItem *parent = files->FindItem(parentPath);
            TFileTreeItem *made = parent ? files->CreateFolder(parent, typed, true, status) : nullptr;
            if (!made)
                status = fsNotFound;
        }
    } catch (const std::exception &error) {
        CallLogger.Log(QStringLiteral("GalleryForm.RenameFolderItem - ") + QString::fromUtf8(error.what()));
    }
    if (!window)
        return path;
    tree_.HoldTreePainting(false);
    if (status == fsNoReply && !context_.PhoneConnected()) {
        ShowTreeError(GalleryRenameLostText(oldName, typed));
        return path;
    }
    if (const QString error = GalleryRenameDialogErrorText(status, true, oldName, typed, path); !error.isEmpty()) {
        ShowTreeError(error);
        return path;
    }
    if (status == fsDone)
        context_.RefreshPhoneTree();
    files = context_.Files();
    // The new path is returned only if the file tree really holds it; otherwise the caller focuses
    // the old one.
    return files && files->FindItem(newPath) ? newPath : path;
}
