// Naming in the folder tree: a new folder below the focused node, and
// renaming the focused folder or file through the rename dialog. The tree is
// built again from the file tree afterwards, with the named node focused.

#include "windows/gallery/GalleryCommands.h"
#include "windows/gallery/GalleryUnit.h"

#include "link/core/TraceLog.h"
#include "link/phone/DirList.h"
#include "link/phone/FileTree.h"
#include "link/phone/n7650sys.h"
#include "services/files/n7650files.h"
#include "shell/ShellHost.h"
#include "windows/gallery/GalleryFolders.h"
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
#include <QTreeView>

#include <exception>

namespace {

constexpr int RenamePictureSize = 32;

} // namespace

QString GalleryRenameDialogErrorText(int status, bool folder, const QString &oldName, const QString &typedName,
                                     const QString &path)
{
    switch (status) {
    case fsDone:
    case fsNotFound:
        return {};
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
    default:
        break;
    }
    return GalleryFormTexts::tr("Cannot rename \"%1\": %2").arg(typedName, GalleryFormTexts::tr("Unknown error."));
}

void TGalleryForm::NewFolderItemClick()
{
    const QModelIndex node = FocusedFolderNode();
    TFileTreeItem *parent = FolderNodeItem(node);
    if (ShowMode != 1 || Busy || !parent || !IsPhoneConnected() || !files_
        || !GalleryFolderMenuStates(FolderMenuSnapshot()).NewFolder.Enabled)
        return;
    const QString parentPath = parent->GetPath();
    const QPointer<TGalleryForm> self(this);
    QString name;
    {
        TNewFolderForm dialog(this);
        dialog.edFolderName()->setText(tr("Folder"));
        Busy = true;
        const int answer = dialog.exec();
        if (!self)
            return;
        Busy = false;
        if (answer != QDialog::Accepted)
            return;
        name = dialog.edFolderName()->text().trimmed();
    }
    parent = files_ ? files_->FindItem(parentPath) : nullptr;
    if (name.isEmpty() || !parent)
        return;
    const QString path = parentPath + name;
    int status = fsNoReply;
    TFileTreeItem *made = nullptr;
    try {
        made = files_->CreateFolder(parent, name, true, status);
    } catch (const std::exception &error) {
        CallLogger.Log(QStringLiteral("GalleryForm.NewFolderItemClick - ") + QString::fromUtf8(error.what()));
    }
    if (!self || !files_)
        return;
    if ((status != fsDone && status != fsAlreadyExists) || !made) {
        host_.ShowMessageBox(QMessageBox::Critical,
                             GalleryCreateErrorText(status == fsDone || status == fsAlreadyExists ? fsNoReply : status,
                                                    path),
                             QMessageBox::Ok);
        return;
    }
    const QString madePath = made->GetPath();
    files_->SpecialFolders().Add(madePath, 1 << (MediaKind + 1));
    if (TFileTreeItem *opened = files_->FindItem(parentPath); opened && opened->Entry())
        opened->Entry()->ViewMark = 1;
    SetCurrentFolder(made);
    FillTreeView();
    if (status == fsAlreadyExists
        && host_.ShowMessageBox(
               QMessageBox::Critical,
               GalleryFormTexts::tr("Folder \"%1\" already exists. Do you wish to read the folder to get it's content?")
                   .arg(path),
               QMessageBox::Ok | QMessageBox::Cancel)
               == QMessageBox::Ok
        && self)
        ReadFolderInfo(FoldersRows->IndexOfPath(madePath).siblingAtColumn(fcName), FileModelKind(MediaKind));
    if (self && files_)
        RefreshPhoneTree();
}

void TGalleryForm::RenameItemClick()
{
    if (ShowMode != 1 || Busy || !GalleryFolderMenuStates(FolderMenuSnapshot()).Rename.Enabled)
        return;
    TFileTreeItem *item = FolderNodeItem(FocusedFolderNode());
    if (!item)
        return;
    const QPointer<TGalleryForm> self(this);
    const QString renamed =
        item->GetKind() == tikFile ? RenameFileItem(item->GetPath()) : RenameFolderItem(item->GetPath());
    if (!self || !files_)
        return;
    if (TFileTreeItem *now = files_->FindItem(renamed))
        SetCurrentFolder(now);
    FillTreeView();
}

// The box is shown with the tree's painting held, as its rows may name
// items the phone has just changed.
void TGalleryForm::ShowTreeError(const QString &text)
{
    const QPointer<QTreeView> tree(FoldersTree);
    tree->setUpdatesEnabled(false);
    host_.ShowMessageBox(QMessageBox::Critical, text, QMessageBox::Ok);
    if (tree)
        tree->setUpdatesEnabled(true);
}

QString TGalleryForm::RenameFileItem(const QString &path)
{
    TFileTreeItem *item = files_ ? files_->FindItem(path) : nullptr;
    if (!item || !item->Entry())
        return path;
    const QString oldName = item->GetName();
    const QPointer<TGalleryForm> self(this);
    QString typed;
    {
        TRenameFolderForm dialog(this);
        dialog.setWindowTitle(tr("Rename File"));
        dialog.SetFolderLabel(tr("Type new name for this file:"));
        dialog.SetItemName(oldName);
        const QString local = item->Entry()->LocalPath;
        const QIcon icon = !local.isEmpty() && QFileInfo::exists(local) ? QFileIconProvider().icon(QFileInfo(local))
                                                                        : GalleryIcon(TGalleryIcon::File);
        dialog.Picture = icon.pixmap(RenamePictureSize, RenamePictureSize);
        dialog.ShowPicture = true;
        if (dialog.exec() != QDialog::Accepted || !self)
            return path;
        typed = dialog.GetItemName().trimmed();
    }
    QCoreApplication::processEvents();
    item = self && files_ ? files_->FindItem(path) : nullptr;
    const QString name = AdjustRenameTarget(typed, oldName);
    if (!item || typed.isEmpty() || name.isEmpty())
        return path;
    int status = fsNoReply;
    FoldersTree->setUpdatesEnabled(false);
    try {
        status = files_->RenameFile(item, name, true);
    } catch (const std::exception &error) {
        CallLogger.Log(QStringLiteral("GalleryForm.RenameFileItem - ") + QString::fromUtf8(error.what()));
    }
    if (!self)
        return path;
    FoldersTree->setUpdatesEnabled(true);
    if (const QString error = GalleryRenameDialogErrorText(status, false, oldName, typed, path); !error.isEmpty()) {
        ShowTreeError(error);
        return path;
    }
    return ExtractParentFolder(path) + name;
}

QString TGalleryForm::RenameFolderItem(const QString &path)
{
    TFileTreeItem *item = files_ ? files_->FindItem(path) : nullptr;
    if (!Phone() || !item || !item->Entry() || !item->Parent())
        return path;
    const QString oldName = item->GetName();
    const QString parentPath = item->Parent()->GetPath();
    const QPointer<TGalleryForm> self(this);
    QString typed;
    {
        TRenameFolderForm dialog(this);
        dialog.SetItemName(oldName);
        dialog.Picture = GalleryIcon(TGalleryIcon::Folder).pixmap(RenamePictureSize, RenamePictureSize);
        dialog.ShowPicture = true;
        if (dialog.exec() != QDialog::Accepted || !self)
            return path;
        typed = dialog.GetItemName().trimmed();
    }
    QCoreApplication::processEvents();
    item = self && files_ ? files_->FindItem(path) : nullptr;
    if (!item || typed.isEmpty())
        return path;
    const QString newPath = parentPath + typed + QLatin1Char('\\');
    int status = fsNoReply;
    FoldersTree->setUpdatesEnabled(false);
    try {
        status = files_->RenameFolder(item, typed, true);
        // A folder the phone does not have is made under the new name.
        if (status == fsNotFound && self && files_) {
            TFileTreeItem *parent = files_->FindItem(parentPath);
            TFileTreeItem *made = parent ? files_->CreateFolder(parent, typed, true, status) : nullptr;
            if (!made)
                status = fsNotFound;
        }
    } catch (const std::exception &error) {
        CallLogger.Log(QStringLiteral("GalleryForm.RenameFolderItem - ") + QString::fromUtf8(error.what()));
    }
    if (!self)
        return path;
    FoldersTree->setUpdatesEnabled(true);
    if (const QString error = GalleryRenameDialogErrorText(status, true, oldName, typed, path); !error.isEmpty()) {
        ShowTreeError(error);
        return path;
    }
    if (status == fsDone)
        RefreshPhoneTree();
    return files_ && files_->FindItem(newPath) ? newPath : path;
}
