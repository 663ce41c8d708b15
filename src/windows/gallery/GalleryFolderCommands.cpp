// The Files page's folder commands. The window may go during the name
// dialog or any wait on the phone: each step after one checks it is still
// there.

#include "windows/gallery/GalleryFolderCommands.h"

#include "windows/gallery/GalleryCommands.h"
#include "windows/gallery/GalleryContext.h"
#include "windows/gallery/GalleryRows.h"

#include "link/core/TraceLog.h"
#include "link/phone/DirList.h"
#include "link/phone/FileTree.h"
#include "link/phone/NodeTree.h"
#include "link/phone/Phone.h"
#include "link/phone/n7650sys.h"
#include "services/files/n7650files.h"
#include "shell/NewFolderUnit.h"
#include "shell/ShellHost.h"
#include "windows/gallery/GalleryTexts.h"
#include "windows/gallery/GalleryTransfers.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <exception>

// Statuses 0 and 11 give an empty text: a folder made, or one already there, which
// NewFolderButtonClick handles with a question. For 18, 21 and 28 the reason is the whole message;
// others are put into a sentence with the path.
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
        // The phone's own reason where it gave one: a full drive, a folder
        // in use.
        return GalleryFormTexts::tr("Cannot create \"%1\": %2").arg(path, GalleryWriteReason(status, path));
    }
}

// The phone tree's node of the window's media kind; none for all kinds.
static TTreeNode *KindNode(const IPhone &phone, int mediaKind)
{
    const TPhoneNodes &nodes = phone.Nodes();
    return mediaKind == 0 ? nodes.ImagesNode : mediaKind == 1 ? nodes.SoundsNode : mediaKind == 2 ? nodes.VideosNode
                                                                                                    : nullptr;
}

// The context is kept by reference, so it has to live as long as the commands do.
TGalleryFolderCommands::TGalleryFolderCommands(IGalleryContext &context) : context_(context)
{
}

TFileTreeItem *TGalleryFolderCommands::NewFolderParent() const
{
    TFileManager *files = context_.Files();
    const int mediaKind = context_.ShownMediaKind();
    // Kind 3, all files, has no single folder kind to write to, so it gives no parent, and
    // NewFolderButtonClick stops on that.
    if (!files || mediaKind < 0 || mediaKind > 2)
        return nullptr;
    // The root names no drive: a new folder there goes where the Add
    // button writes, into the kind's folder of the phone memory.
    const QString path = context_.WriteTargetPath(dkPhoneMemory, FileModelKind(mediaKind));
    return path.isEmpty() ? nullptr : files->FindItem(path);
}

void TGalleryFolderCommands::NewFolderButtonClick()
{
    if (context_.IsBusy() || !context_.PhoneConnected() || !context_.Files())
        return;
    const QPointer<QWidget> window(context_.DialogParent());
    QString name;
    {
        TNewFolderForm dialog(window);
        dialog.edFolderName()->setText(GalleryFormTexts::tr("Folder"));
        dialog.edFolderName()->setFont(
            QFont(context_.Host().MainFont().family(), dialog.edFolderName()->font().pointSize()));
        // Set while the dialog is open, so a second click on the button returns at once.
        context_.SetBusy(true);
        const int answer = dialog.exec();
        // The window owns this command group, so once it is gone not even context_ may be used.
        // That is why the busy flag is cleared after the test.
        if (!window)
            return;
        context_.SetBusy(false);
        if (answer != QDialog::Accepted)
            return;
        // Spaces around the name are dropped; a name of spaces alone becomes empty and ends the
        // command without a message.
        name = dialog.edFolderName()->text().trimmed();
    }
    // Looked up after the dialog, as the folder shown and the tree may have changed while it was
    // open.
    TFileTreeItem *parent = NewFolderParent();
    if (name.isEmpty() || !parent)
        return;
    // No phone path is ever built from "..", "." or a name holding a
    // separator.
    if (const QString bad = GalleryBadNameText(name); !bad.isEmpty()) {
        context_.Host().ShowMessageBox(QMessageBox::Critical, bad, QMessageBox::Ok);
        return;
    }
    const int mediaKind = context_.ShownMediaKind();
    // No separator is put in between, so the parent's path has to end in one.
    const QString path = parent->GetPath() + name;
    // Stays 255 when CreateFolder throws, which the check below reports as a failure.
    int status = 255;
    TFileTreeItem *made = nullptr;
    try {
        made = context_.Files()->CreateFolder(parent, name, true, status);
    } catch (const std::exception &error) {
        CallLogger.Log(QStringLiteral("GalleryForm.NewFolderButtonClick - ") + QString::fromUtf8(error.what()));
    }
    if (!window || !context_.Files())
        return;
    // Made and already there both need an item to go on with. Without one they are reported as
    // 255, since their own statuses would give an empty message.
    if ((status != 0 && status != 11) || !made) {
        context_.Host().ShowMessageBox(QMessageBox::Critical,
                                       status == fsNoReply && !context_.PhoneConnected()
                                           ? GalleryCreateLostText(path)
                                           : GalleryCreateErrorText(status == 0 || status == 11 ? 255 : status, path),
                                       QMessageBox::Ok);
        return;
    }
    // Kept as text because the question and the reading below may replace tree items; the folder
    // is found again by this path.
    const QString madePath = made->GetPath();
    // The mask has one bit for the kind: images 1 << 1 = 2, melodies 4, videos 8. A folder that
    // already existed is added too, whatever the answer to the question.
    context_.Files()->SpecialFolders().Add(madePath, 1 << (mediaKind + 1));
    // Cancel skips just the reading; the folder is still selected at the end.
    if (status == 11
        && context_.Host().ShowMessageBox(
               QMessageBox::Critical,
               GalleryFormTexts::tr("Folder \"%1\" already exists. Do you wish to read the folder to get it's content?")
                   .arg(path),
               QMessageBox::Ok | QMessageBox::Cancel)
               == QMessageBox::Ok) {
        if (!window || !context_.Files())
            return;
        if (TFileTreeItem *folder = context_.Files()->FindItem(madePath)) {
            TGalleryTransferScope scope(context_.Host());
            context_.Files()->ReadTree(folder, mediaKind + 1, false, true, {});
        }
    }
    if (!window || !context_.Files() || !context_.Phone())
        return;
    // The tree is refreshed first, so that the new folder can have a node to select.
    context_.RefreshPhoneTree();
    context_.SelectInPhoneTree(context_.Files()->FindItem(madePath), KindNode(*context_.Phone(), mediaKind));
}

// The file tree's root has no parent, so there the button does nothing.
void TGalleryFolderCommands::UpButtonClick()
{
    const TFileTreeItem *current = context_.CurrentFolder();
    if (!current || !current->Parent() || !context_.Phone())
        return;
    TTreeNode *kindNode = KindNode(*context_.Phone(), context_.ShownMediaKind());
    // Above a drive is the root, which stands for the whole storage and is shown by the kind's own
    // node. Without such a node, as for all kinds, the view stays.
    if (current->GetKind() == tikDrive) {
        if (kindNode)
            context_.Host().SelectNodeLater(kindNode);
        return;
    }
    context_.SelectInPhoneTree(current->Parent(), kindNode);
}
