// Reading a folder's listing from the folder tree, and the progress of
// folder scans: in the folder tree the kind's information page, elsewhere
// the progress window's counters.

#include "windows/gallery/GalleryUnit.h"

#include "link/core/TraceLog.h"
#include "link/phone/FileTree.h"
#include "link/phone/Phone.h"
#include "services/files/n7650files.h"
#include "shell/controls/Wait2.h"
#include "windows/gallery/GalleryFolders.h"
#include "windows/gallery/GalleryTransfers.h"

#include <QCoreApplication>
#include <QLabel>
#include <QScopeGuard>
#include <QStackedWidget>

#include <exception>

namespace {

// The information page's controls of file-model kind 1 to 3.
struct TKindInfoNames
{
    const char *Pages;
    const char *Animation;
    const char *DirName;
    const char *DirsCount;
    const char *FilesCount;
};

constexpr TKindInfoNames KindInfoNames[3] = {
    {"NBImagesInfo", "GIFAnimatorImages", "lbImageDirName", "lbImageDirsCount", "lbImageFilesCount"},
    {"NBMelodiesInfo", "GIFAnimatorMelodies", "lbMelodyDirName", "lbMelodyDirsCount", "lbMelodyFilesCount"},
    {"NBVideosInfo", "GIFAnimatorVideos", "lbVideoDirName", "lbVideoDirsCount", "lbVideoFilesCount"},
};

const TKindInfoNames &KindInfo(int fileModelKind)
{
    return KindInfoNames[fileModelKind >= 1 && fileModelKind <= 3 ? fileModelKind - 1 : 0];
}

} // namespace

void TGalleryForm::ShowScanProgress(const QString &path, int folders, bool &cancel, int fileModelKind, int files)
{
    if (ShowMode == 1) {
        const TKindInfoNames &names = KindInfo(fileModelKind);
        if (QLabel *label = Label(names.DirName))
            label->setText(path);
        if (QLabel *label = Label(names.DirsCount))
            label->setNum(folders);
        if (QLabel *label = Label(names.FilesCount))
            label->setNum(files);
    } else if (ShowMode == 0 && WaitForm2) {
        WaitForm2->ShowFolderScan(path, folders, files);
    }
    QCoreApplication::processEvents();
    cancel = WaitForm2 && WaitForm2->Cancelled;
}

void TGalleryForm::ShowFolderScanProgress(const QString &path, int folders, bool &cancel, int fileModelKind,
                                          int files)
{
    Q_UNUSED(fileModelKind);
    if (QLabel *label = Label("lbDirName"))
        label->setText(path);
    if (QLabel *label = Label("lbDirsCount"))
        label->setNum(folders);
    if (QLabel *label = Label("lbFilesCount"))
        label->setNum(files);
    cancel = false;
}

void TGalleryForm::ReadFolderInfo(const QModelIndex &node, int fileModelKind)
{
    if (node.isValid())
        ReadListingOf(FoldersRows->PathAt(node), fileModelKind);
}

void TGalleryForm::ReadListingOf(const QString &path, int fileModelKind)
{
    if (!IsPhoneConnected() || !files_ || Phone()->IsBusy() || Busy)
        return;
    TFileTreeItem *item = path.isEmpty() ? files_->Root() : files_->FindItem(path);
    if (!item)
        return;
    const TKindInfoNames &names = KindInfo(fileModelKind);
    auto *pages = findChild<QStackedWidget *>(QString::fromLatin1(names.Pages));
    auto *animation = findChild<TProgressAnimation *>(QString::fromLatin1(names.Animation));
    if (pages)
        pages->setCurrentIndex(1);
    if (animation)
        animation->Start();
    // No progress window shows here, so a cancel left by an earlier
    // operation must not end this one.
    if (WaitForm2 && !WaitForm2->isVisible())
        WaitForm2->SetCancelled(false);

    const QPointer<TGalleryForm> self(this);
    const QPointer<QStackedWidget> infoPages(pages);
    const QPointer<TProgressAnimation> infoAnimation(animation);
    Busy = true;
    TGalleryTransferScope scope(host_);
    bool ended = false;
    const auto end = qScopeGuard([&] {
        if (!self)
            return;
        Busy = false;
        FillTreeView();
        if (infoAnimation)
            infoAnimation->Stop();
        if (infoPages) {
            infoPages->setCurrentIndex(0);
            infoPages->update();
        }
        if (ended && Phone())
            Phone()->UpdatePhoneTree();
    });
    try {
        files_->ReadTree(item, fileModelKind, false, true,
                         [self](const QString &path, int folders, bool &cancel, int kind, int files) {
                             if (self)
                                 self->ShowScanProgress(path, folders, cancel, kind, files);
                             else
                                 cancel = true;
                         });
        ended = true;
    } catch (const std::exception &error) {
        CallLogger.Log(QStringLiteral("GalleryForm.ReadFolderInfo - ") + QString::fromUtf8(error.what()));
    }
}
