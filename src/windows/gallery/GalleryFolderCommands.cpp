// The Files page's folder commands: a new folder in the folder shown, and
// the step up to its parent, both through the phone tree, which rebuilds
// the window on the folder it selects.

#include "windows/gallery/GalleryCommands.h"
#include "windows/gallery/GalleryUnit.h"

#include "link/core/TraceLog.h"
#include "link/phone/DirList.h"
#include "link/phone/FileTree.h"
#include "link/phone/NodeTree.h"
#include "link/phone/Phone.h"
#include "services/files/n7650files.h"
#include "shell/PhoneTree.h"
#include "shell/ShellHost.h"
#include "windows/gallery/GalleryTexts.h"
#include "windows/gallery/GalleryTransfers.h"
#include "shell/NewFolderUnit.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QScopeGuard>

#include <exception>

QString GalleryCreateErrorText(int status, const QString &path)
{
    switch (status) {
    case 0:
    case 11:
        return {};
    case 18:
    case 21:
    case 28:
        return GalleryStatusReason(status, path);
    default:
        return GalleryFormTexts::tr("Cannot create \"%1\": %2").arg(path, GalleryFormTexts::tr("Unknown error."));
    }
}

// The phone tree's node of the window's media kind; none for all kinds.
static TTreeNode *KindNode(const IPhone &phone, int mediaKind)
{
    const TPhoneNodes &nodes = phone.Nodes();
    return mediaKind == 0 ? nodes.ImagesNode : mediaKind == 1 ? nodes.SoundsNode : mediaKind == 2 ? nodes.VideosNode
                                                                                                    : nullptr;
}

TFileTreeItem *TGalleryForm::NewFolderParent() const
{
    if (!files_ || MediaKind < 0 || MediaKind > 2)
        return nullptr;
    // The root names no drive: a new folder there goes where the Add
    // button writes, into the kind's folder of the phone memory.
    const QString path = WriteTargetPath(dkPhoneMemory, FileModelKind(MediaKind));
    return path.isEmpty() ? nullptr : files_->FindItem(path);
}

void TGalleryForm::NewFolderButtonClick()
{
    if (Busy || !IsPhoneConnected() || !files_)
        return;
    const QPointer<TGalleryForm> self(this);
    QString name;
    {
        TNewFolderForm dialog(this);
        dialog.edFolderName()->setText(tr("Folder"));
        dialog.edFolderName()->setFont(QFont(host_.MainFont().family(), dialog.edFolderName()->font().pointSize()));
        Busy = true;
        const int answer = dialog.exec();
        if (!self)
            return;
        Busy = false;
        if (answer != QDialog::Accepted)
            return;
        name = dialog.edFolderName()->text().trimmed();
    }
    TFileTreeItem *parent = NewFolderParent();
    if (name.isEmpty() || !parent)
        return;
    const QString path = parent->GetPath() + name;
    int status = 255;
    TFileTreeItem *made = nullptr;
    try {
        made = files_->CreateFolder(parent, name, true, status);
    } catch (const std::exception &error) {
        CallLogger.Log(QStringLiteral("GalleryForm.NewFolderButtonClick - ") + QString::fromUtf8(error.what()));
    }
    if (!self || !files_)
        return;
    if ((status != 0 && status != 11) || !made) {
        host_.ShowMessageBox(QMessageBox::Critical,
                             GalleryCreateErrorText(status == 0 || status == 11 ? 255 : status, path),
                             QMessageBox::Ok);
        return;
    }
    const QString madePath = made->GetPath();
    files_->SpecialFolders().Add(madePath, 1 << (MediaKind + 1));
    if (status == 11
        && host_.ShowMessageBox(
               QMessageBox::Critical,
               GalleryFormTexts::tr("Folder \"%1\" already exists. Do you wish to read the folder to get it's content?")
                   .arg(path),
               QMessageBox::Ok | QMessageBox::Cancel)
               == QMessageBox::Ok) {
        if (!self || !files_)
            return;
        if (TFileTreeItem *folder = files_->FindItem(madePath)) {
            TGalleryTransferScope scope(host_);
            files_->ReadTree(folder, MediaKind + 1, false, true, {});
        }
    }
    if (!self || !files_ || !Phone())
        return;
    RefreshPhoneTree();
    SelectInPhoneTree(files_->FindItem(madePath), KindNode(*Phone(), MediaKind));
}

void TGalleryForm::UpButtonClick()
{
    const TFileTreeItem *current = CurrentFolder();
    if (!current || !current->Parent() || !Phone())
        return;
    TTreeNode *kindNode = KindNode(*Phone(), MediaKind);
    if (current->GetKind() == tikDrive) {
        if (kindNode)
            host_.SelectNodeLater(kindNode);
        return;
    }
    SelectInPhoneTree(current->Parent(), kindNode);
}
