// Reading a folder's listing from the folder tree, and the progress of
// folder scans: in the folder tree the folder pane's page of the kind,
// elsewhere the progress window's counters.

#include "windows/gallery/GalleryUnit.h"
#include "ui_GalleryUnit.h"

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

#include <exception>

// ShowMode 1 reports to the folder pane, 0 to the progress window if there is one; in other modes
// no counters are shown, but events still run and the cancel flag is still answered.
void TGalleryForm::ShowScanProgress(const QString &path, int folders, bool &cancel, int fileModelKind, int files)
{
    if (ShowMode == 1) {
        ui_->FolderPane->ShowScan(fileModelKind, path, folders, files);
    } else if (ShowMode == 0 && WaitForm2) {
        WaitForm2->ShowFolderScan(path, folders, files);
    }
    // Lets the window repaint and take clicks during the scan. The cancel flag is read afterwards,
    // so a cancel made in this very call stops the scan at once.
    QCoreApplication::processEvents();
    cancel = WaitForm2 && WaitForm2->Cancelled;
}

// Fills whichever of the three labels exist. It clears the cancel flag each time, so a scan
// reporting here is not stopped from this window.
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

// An invalid node must stop here, because its path would be empty and ReadListingOf takes an empty
// path for the root.
void TGalleryForm::ReadFolderInfo(const QModelIndex &node, int fileModelKind)
{
    if (node.isValid())
        ReadListingOf(FoldersRows->PathAt(node), fileModelKind);
}

void TGalleryForm::ReadListingOf(const QString &path, int fileModelKind)
{
    if (!IsPhoneConnected() || !files_ || Phone()->IsBusy() || Busy)
        return;
    // An empty path reads the whole phone; a path no longer in the tree reads nothing.
    TFileTreeItem *item = path.isEmpty() ? files_->Root() : files_->FindItem(path);
    if (!item)
        return;
    ui_->FolderPane->BeginScan(fileModelKind);
    // No progress window shows here, so a cancel left by an earlier
    // operation must not end this one.
    if (WaitForm2 && !WaitForm2->isVisible())
        WaitForm2->SetCancelled(false);

    // The progress calls run the event loop, so the form can be destroyed before ReadTree returns.
    // Whatever touches it afterwards asks this pointer first.
    const QPointer<TGalleryForm> self(this);
    Busy = true;
    TGalleryTransferScope scope(host_);
    bool ended = false;
    // Runs after success and after an exception alike, and before scope ends, as it is declared
    // later. Busy is dropped before the rows are filled again. The phone tree is refreshed only
    // when ReadTree returned without throwing.
    const auto end = qScopeGuard([&] {
        if (!self)
            return;
        Busy = false;
        FillTreeView();
        ui_->FolderPane->EndScan(fileModelKind);
        if (ended && Phone())
            Phone()->UpdatePhoneTree();
    });
    try {
        files_->ReadTree(item, fileModelKind, false, true,
                         [self](const QString &path, int folders, bool &cancel, int kind, int files) {
                             // With the form gone, the only thing left to do is to ask the scan to
                             // stop.
                             if (self)
                                 self->ShowScanProgress(path, folders, cancel, kind, files);
                             else
                                 cancel = true;
                         });
        ended = true;
    } catch (const std::exception &error) {
        // A failed read is only logged; the caller gets no error, and the guard still puts the
        // pane and the tree back in order.
        CallLogger.Log(QStringLiteral("GalleryForm.ReadFolderInfo - ") + QString::fromUtf8(error.what()));
    }
}
