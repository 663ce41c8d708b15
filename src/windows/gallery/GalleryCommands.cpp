// The gallery's reading and adding commands: the Read button and the read
// menu over the grid and the list, and the Add button with its drop-down
// and the Insert key. Each hands the rows to the transfers, which find them
// again by path after every wait.

#include "windows/gallery/GalleryCommands.h"
#include "ui_GalleryUnit.h"
#include "windows/gallery/GalleryUnit.h"

#include "link/core/TraceLog.h"
#include "link/phone/FileTree.h"
#include "link/phone/Phone.h"
#include "link/phone/n7650sys.h"
#include "link/transport/BasicReader.h"
#include "services/files/n7650files.h"
#include "shell/MainIntf.h"
#include "shell/ShellHost.h"
#include "shell/controls/Wait2.h"
#include "windows/gallery/GalleryTexts.h"
#include "windows/gallery/GalleryTransfers.h"
#include "windows/gallery/panes/GalleryFilesGrid.h"
#include "windows/gallery/panes/GalleryFilesModel.h"
#include "windows/gallery/panes/GalleryFilesPane.h"
#include "windows/gallery/panes/GalleryThumbs.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QScopeGuard>
#include <QStackedWidget>

#include <exception>

namespace {

// The Files notebook's page that shows a listing's progress.
constexpr int ProcessPageIndex = 1;

} // namespace

QString GalleryAddedText(int fileModelKind, int written, int chosen)
{
    if (written <= 0)
        return {};
    const char *text = fileModelKind == pmkSounds   ? "%1 of %2 melodies added successfully"
                       : fileModelKind == pmkVideos ? "%1 of %2 videos added successfully"
                                                    : "%1 of %2 images added successfully.";
    return GalleryFormTexts::tr(text).arg(written).arg(chosen);
}

void TGalleryForm::ConnectCommands()
{
    // The table's rows run the commands; what is left is the window's own:
    // the overview's link, the open gestures and the read drop-down.
    connect(ui_->lbReadGallery, &QLabel::linkActivated, this, [this] { lbReadGalleryClick(); });
    ConnectOpenCommands();
    CreateReadMenu();
}

void TGalleryForm::ReadInfoItemClick()
{
    if (!IsPhoneConnected() || !files_ || Phone()->IsBusy() || Busy)
        return;
    TFileTreeItem *folder = CurrentFolder() ? CurrentFolder() : files_->Root();
    if (!folder)
        return;
    const QPointer<TGalleryForm> self(this);
    const int page = ui_->NBFiles->currentIndex();
    ui_->NBFiles->setCurrentIndex(ProcessPageIndex);
    Busy = true;
    bool ended = false;
    {
        TGalleryTransferScope scope(host_);
        try {
            ended = files_->ReadTree(folder, MediaKind + 1, false, true,
                                     [self](const QString &path, int folders, bool &cancel, int kind, int files) {
                                         if (self)
                                             self->ShowFolderScanProgress(path, folders, cancel, kind, files);
                                         else
                                             cancel = true;
                                     });
        } catch (const std::exception &error) {
            CallLogger.Log(QStringLiteral("GalleryForm.ReadInfoItemClick - ") + QString::fromUtf8(error.what()));
        }
        if (!self)
            return;
        Busy = false;
    }
    ui_->NBFiles->setCurrentIndex(page);
    if (!ended || !files_)
        return;
    RefreshPhoneTree();
    // The scan may have replaced every item: the view is built again from
    // the folder's path.
    if (FilesViewMode == 1)
        FillThumbnails(CurrentFolder());
    else
        FillFileList();
    UpdateStatusBar();
    UpdateActionTexts();
}

void TGalleryForm::RefreshPhoneTree()
{
    if (!Phone())
        return;
    host_.DisableTreeEvents();
    const auto enable = qScopeGuard([this] { host_.EnableTreeEvents(); });
    Phone()->UpdatePhoneTree();
    // The folder tree stands on the kind's node: moving the phone tree to
    // a folder would leave the tree for that folder's files.
    if (ShowMode != 1)
        SelectCurrentFolderInPhoneTree();
}

void TGalleryForm::ReadCurrentBodyItemClick()
{
    const int row = FocusedFileRow();
    if (row < 0)
        return;
    if (FilesViewMode == 1)
        ReadFileList({row});
    else if (FilesViewMode == 0)
        ReadCurrentFile({row});
}

void TGalleryForm::ReadRowBodies(bool all)
{
    if (FilesViewMode != 0 && FilesViewMode != 1)
        return;
    QList<int> rows;
    // "All" takes every row in either view, even with nothing selected.
    if (all) {
        for (int row = 0; row < FilesRows->RowCount(); ++row)
            rows << row;
    } else {
        QItemSelectionModel *selection =
            FilesViewMode == 0 ? ui_->FilesPane->Grid()->selectionModel() : ui_->ThumbsPane->List()->selectionModel();
        for (const QModelIndex &index : selection->selectedRows(gcName))
            rows << index.row();
        std::sort(rows.begin(), rows.end());
    }
    if (FilesViewMode == 0)
        ReadCurrentFile(rows);
    else
        ReadFileList(rows);
}

void TGalleryForm::AddButtonClick(int location)
{
    if (!IsPhoneConnected() || !files_ || Busy)
        return;
    const int kind = FileModelKind(MediaKind);
    TGalleryOpenDialog *dialog = MediaKind == 0   ? &OpenImageDialog
                                 : MediaKind == 1 ? &OpenMelodyDialog
                                 : MediaKind == 2 ? &OpenVideoDialog
                                                  : nullptr;
    const QPointer<TGalleryForm> self(this);
    if (dialog && dialog->Execute(this, host_.Services().FileDialog) && self) {
        const int chosen = int(dialog->Files.size());
        int written = 0;
        if (FilesViewMode == 1)
            written = WriteImagesToThumbnails(location, &dialog->Files);
        else if (kind == pmkImages)
            written = WriteImages(location);
        else
            written = WriteMediaFiles(location, kind);
        if (!self)
            return;
        if (const QString report = GalleryAddedText(kind, written, chosen); !report.isEmpty())
            host_.ShowMessageBox(QMessageBox::Information, report, QMessageBox::Ok);
    }
    if (self)
        RefreshMemoryCard();
}

void TGalleryForm::RefreshMemoryCard()
{
    if (!IsPhoneConnected() || !files_)
        return;
    T7650System *system = files_->System();
    if (system && system->Transport() && !system->Transport()->Busy)
        system->ScanMemoryCard(QChar(), true);
}

void TGalleryForm::lbReadGalleryClick()
{
    if (!IsPhoneConnected() || !files_ || Phone()->IsBusy() || Busy)
        return;
    const QPointer<TGalleryForm> self(this);
    Busy = true;
    CreateWaitForm();
    if (WaitForm2) {
        WaitForm2->SetCancelled(false);
        WaitForm2->BeginFolderScan();
    }
    {
        TGalleryTransferScope scope(host_);
        ShowWaitFormEx(true, false);
        try {
            for (int kind = pmkImages; kind <= pmkVideos; ++kind) {
                TFileTreeItem *root = files_ ? files_->Root() : nullptr;
                if (!root || (WaitForm2 && WaitForm2->Cancelled))
                    break;
                files_->ReadTree(root, kind, false, true,
                                 [self](const QString &path, int folders, bool &cancel, int kind, int files) {
                                     if (self)
                                         self->ShowScanProgress(path, folders, cancel, kind, files);
                                     else
                                         cancel = true;
                                 });
                if (!self)
                    return;
            }
        } catch (const std::exception &error) {
            CallLogger.Log(QStringLiteral("GalleryForm.lbReadGalleryClick - ") + QString::fromUtf8(error.what()));
        }
        if (WaitForm2)
            WaitForm2->StopFolderScan();
        // A cancelled listing reads no bodies.
        if (WaitForm2 && !WaitForm2->Cancelled && files_) {
            WaitForm2->ShowBarsPage();
            ReadUnreadOfKind(pmkImages);
            ReadUnreadOfKind(pmkSounds);
            ReadUnreadOfKind(pmkVideos);
            if (!self)
                return;
        }
    }
    Busy = false;
    if (files_) {
        RefreshPhoneTree();
        RefreshMemoryCard();
    }
    UpdateSummary();
    HideWaitForm();
}

void TGalleryForm::ReadUnreadOfKind(int fileModelKind)
{
    if (!files_ || (WaitForm2 && WaitForm2->Cancelled))
        return;
    const QList<TFileTreeItem *> items = fileModelKind == pmkImages   ? files_->GetImageFiles()
                                         : fileModelKind == pmkSounds ? files_->GetSoundFiles()
                                                                      : files_->GetVideoFiles();
    QStringList unread;
    for (const TFileTreeItem *item : items)
        if (const TMobileFile *file = item->Entry();
            file && (file->LocalPath.isEmpty() || !QFileInfo::exists(file->LocalPath)))
            unread << item->GetPath();
    if (!unread.isEmpty())
        ReadBodies(unread, fileModelKind, 2);
}
