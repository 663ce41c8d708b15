// Reading from the phone: file bodies into the phone's cache (the grid's
// rows, the thumbnail list's rows, the folder tree's nodes, "Read All
// Gallery"), folder listings from the folder tree, and the progress the
// file service reports meanwhile (a transfer's parts, a delete's item, a
// folder scan's counters).

#include "windows/gallery/GalleryUnit.h"
#include "ui_GalleryUnit.h"

#include "link/core/TraceLog.h"
#include "link/phone/FileTree.h"
#include "link/phone/Phone.h"
#include "link/phone/n7650sys.h"
#include "services/files/n7650files.h"
#include "shell/ShellHost.h"
#include "shell/controls/Wait2.h"
#include "shell/controls/WaitAnim.h"
#include "windows/gallery/GalleryCommands.h"
#include "windows/gallery/GalleryFolders.h"
#include "windows/gallery/GalleryTexts.h"
#include "windows/gallery/GalleryTransfers.h"
#include "windows/gallery/panes/GalleryFilesGrid.h"
#include "windows/gallery/panes/GalleryFilesModel.h"
#include "windows/gallery/panes/GalleryFilesPane.h"
#include "windows/gallery/panes/GalleryThumbs.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTreeView>

#include <exception>
#include <optional>

namespace {

// A folder scan's progress in the window while it is there; a window gone
// cancels the scan.
TReadTreeProgress ScanProgressOf(const QPointer<TGalleryForm> &self)
{
    // The pointer is captured by value and tested on each call, because the form's own handler
    // runs the event loop and the window may go between two calls.
    return [self](const QString &path, int folders, bool &cancel, int kind, int files) {
        if (self)
            self->ShowScanProgress(path, folders, cancel, kind, files);
        else
            cancel = true;
    };
}

// Where the read entries are shown.
enum class TReadTarget { Grid = 0, Thumbs = 1, Tree = 2 };

// How often the view being read into paints at the most.
constexpr int TransferPaintIntervalMs = 100;

// Compares paths exactly and returns the first match or -1. ReadBodies looks a row up again after
// a download, since a row number from before the wait may by then belong to another file.
int FileRowOfPath(const TGalleryFilesModel &rows, const QString &path)
{
    for (int row = 0; row < rows.RowCount(); ++row)
        if (rows.Row(row)->Path == path)
            return row;
    return -1;
}

} // namespace

// The steps every read shares; `paths` are the entries' phone paths, taken
// before the first wait.
void TGalleryForm::ReadBodies(const QStringList &paths, int kind, int readTarget)
{
    // A download runs the event loop through its progress callback, so the form can be destroyed
    // inside it. After each download or message box this pointer is tested before a member is
    // touched.
    const QPointer<TGalleryForm> self(this);
    const auto target = TReadTarget(readTarget);
    const int count = int(paths.size());
    // The reads of the lists start on the window's first page; the tree's
    // keeps the page it has.
    CreateWaitForm();
    if (target != TReadTarget::Tree && WaitForm2)
        WaitForm2->ShowBarsPage();
    // Held in an optional so that it can be ended by hand before the closing messages and button
    // updates, not only when the method returns.
    std::optional<TGalleryTransferScope> scope;
    scope.emplace(host_, GalleryOverallText(gtoRead, kind, 1, count), count);
    // The view chosen here is the one repainted during the read, and it takes the focus at the
    // end.
    QWidget *view = target == TReadTarget::Grid     ? static_cast<QWidget *>(ui_->FilesPane->Grid())
                    : target == TReadTarget::Thumbs ? static_cast<QWidget *>(ui_->ThumbsPane->List())
                                                    : static_cast<QWidget *>(ui_->FoldersTree);
    std::optional<TTransferPaintPacer> painting;
    painting.emplace(view, TransferPaintIntervalMs);
    const TFilePartProgress progress = [self, kind](const QString &name, qint32 part, qint32 parts, quint8 op,
                                                    bool &cancel) {
        if (self)
            self->ShowPartProgress(kind, name, part, parts, op, cancel);
        else
            cancel = true;
    };
    bool linkLost = false;
    // The files the phone would not give, each with its reason.
    QStringList refusals;
    try {
        for (int i = 0; i < count; ++i) {
            if (WaitForm2)
                WaitForm2->SetFullText(GalleryOverallText(gtoRead, kind, i + 1, count));
            // Fetched anew for each entry, because the file service can go away during a wait. An
            // entry that has left the tree is passed over, and the overall bar catches up at the
            // next file done: with entries 2 and 3 of 5 skipped it goes from 1 to 4.
            TFileManager *files = files_;
            TFileTreeItem *item = files ? ItemOfPath(paths[i]) : nullptr;
            if (!item || !item->Entry())
                continue;
            // The lists skip a row that was removed or already holds its data. HasLocalData counts
            // kinds from the media kind, one below the file model kind, hence kind - 1. The tree
            // has no such test and reads what it is given.
            if (target != TReadTarget::Tree) {
                const int row = FileRowOfPath(*FilesRows, paths[i]);
                if (row < 0 || HasLocalData(*FilesRows->Row(row), item->Entry(), kind - 1))
                    continue;
            }
            int status = 0;
            const bool read = files->DownloadFile(item, status, false, progress);
            if (!self)
                return;
            // Tested before the result is used, so the cancelled file is neither listed as a
            // refusal nor shown in its row. Files read earlier stay.
            if (WaitForm2 && WaitForm2->Cancelled)
                break;
            // The phone may have left during the wait, its files with it.
            files = files_;
            if (!files || !IsPhoneConnected()) {
                // Remembered rather than told at once: the message waits until the painting and
                // transfer scopes have ended.
                linkLost = true;
                break;
            }
            // A refusal doesn't stop the loop; the next file is still tried, and the reasons are
            // shown together at the end.
            if (!read && status != fsCancelled)
                refusals << GalleryReadFailureLine(status, ExtractPhoneFileName(paths[i]), paths[i]);
            // The wait may have refilled the view or rescanned the tree.
            if (target == TReadTarget::Tree) {
                // The node is looked up by path because an index taken before the wait may no
                // longer be valid.
                const QModelIndex node = FoldersRows->IndexOfPath(paths[i]);
                if (node.isValid()) {
                    ui_->FoldersTree->scrollTo(node);
                    ui_->FoldersTree->viewport()->update();
                }
            } else if (const int row = FileRowOfPath(*FilesRows, paths[i]); row >= 0) {
                TFileRec *rec = FilesRows->Row(row);
                const TMobileFile *file = RowFile(files, *rec);
                // Sounds and videos keep their bytes in the row. Pictures are left to the pane
                // calls below.
                if (file && kind != pmkImages)
                    LoadLocalBody(*rec, file, kind);
                if (target == TReadTarget::Thumbs) {
                    ui_->ThumbsPane->ShowArrived(row);
                } else {
                    // The picture is loaded before RowChanged, so the repaint that follows finds
                    // it in place.
                    if (kind == pmkImages)
                        ui_->FilesPane->LoadRowPicture(row);
                    FilesRows->RowChanged(row);
                    ui_->FilesPane->Grid()->scrollTo(FilesRows->index(row, gcName));
                }
            }
            if (WaitForm2)
                WaitForm2->SetFullPosition(i + 1);
            painting->Step();
        }
    } catch (const std::exception &error) {
        // An exception ends the loop, not the method: the clean-up and updates below still run,
        // and the error itself goes only to the log.
        CallLogger.Log(QStringLiteral("GalleryForm.ReadFiles - ") + QString::fromUtf8(error.what()));
    }
    if (!self)
        return;
    // While the read ran, the focus handler held the preview back, and the focused picture may
    // have arrived since. It is therefore shown again here, for pictures read from the grid.
    if (target == TReadTarget::Grid && kind == pmkImages)
        ui_->PreviewPane->ShowRow(FocusedFileRow());
    // The rules read the busy phase: it ends before they run.
    painting.reset();
    scope.reset();
    // A lost link takes precedence: refusals gathered before it are not listed.
    if (linkLost) {
        host_.ShowMessageBox(QMessageBox::Warning,
                             GalleryFormTexts::tr("Connection lost. Data reading process incomplete.") + u'\n'
                                 + GalleryFormTexts::tr("The files read before were kept on the computer."),
                             QMessageBox::Ok);
        // The message box runs its own event loop, so the form is tested once more.
        if (!self)
            return;
    } else if (!refusals.isEmpty()) {
        host_.ShowMessageBox(QMessageBox::Warning,
                             refusals.join(u'\n') + u'\n'
                                 + GalleryFormTexts::tr("The files read before were kept on the computer."),
                             QMessageBox::Ok);
        if (!self)
            return;
    }
    UpdateActionTexts();
    // A file read has nothing more for the panel's "Read file" to do.
    UpdatePreviewButtons();
    view->setFocus();
}

// Nothing to do, or the user is told why not.
static bool MayRead(TGalleryForm &form, bool empty)
{
    // An empty choice or a missing connection ends quietly. This test also comes first so that
    // Phone() is asked only when a phone is connected.
    if (empty || !form.IsPhoneConnected() || !form.Files())
        return false;
    if (form.Phone()->IsBusy()) {
        form.Host().ShowMessageBox(QMessageBox::Critical,
                                   GalleryFormTexts::tr("The program is checking connection. Please repeat later."),
                                   QMessageBox::Ok);
        return false;
    }
    return true;
}

// Turns row numbers into paths, which stay usable when rows move during the read. Rows the model
// doesn't have are dropped, so the result can be shorter than the input.
static QStringList RowPaths(const TGalleryFilesModel &model, const QList<int> &rows)
{
    QStringList paths;
    for (int row : rows)
        if (const TFileRec *rec = model.Row(row))
            paths << rec->Path;
    return paths;
}

void TGalleryForm::ReadCurrentFile(const QList<int> &rows)
{
    // The media kind of the page decides the file kind for all the rows. ReadFileList differs only
    // in the view it names, which settles how an arrived file is shown.
    if (MayRead(*this, rows.isEmpty()))
        ReadBodies(RowPaths(*FilesRows, rows), FileModelKind(MediaKind), int(TReadTarget::Grid));
}

void TGalleryForm::ReadFileList(const QList<int> &rows)
{
    if (MayRead(*this, rows.isEmpty()))
        ReadBodies(RowPaths(*FilesRows, rows), FileModelKind(MediaKind), int(TReadTarget::Thumbs));
}

// All nodes are read as the kind of the first one, so the caller has to pass files of one kind. A
// folder in first place ends the method with nothing read.
void TGalleryForm::ReadFolderFiles(const QList<QModelIndex> &nodes)
{
    if (!MayRead(*this, nodes.isEmpty()))
        return;
    QStringList paths;
    for (const QModelIndex &node : nodes)
        paths << FoldersRows->PathAt(node);
    // The kind is the first node's; without a file there it reads nothing.
    TFileTreeItem *first = files_->FindItem(paths.first());
    if (!first || !first->Entry() || first->Entry()->IsFolder)
        return;
    ReadBodies(paths, files_->GetMediaKind(first), int(TReadTarget::Tree));
}

void TGalleryForm::ShowScanProgress(const QString &path, int folders, bool &cancel, int fileModelKind, int files)
{
    // The counters go to the folder pane or the progress window, depending on the page now open.
    // On other pages nothing is shown, but events still run and a cancel is still noticed.
    if (views_->Page() == gpFolderTree) {
        ui_->FolderPane->ShowScan(fileModelKind, path, folders, files);
    } else if (views_->Page() == gpOverview && WaitForm2) {
        WaitForm2->ShowFolderScan(path, folders, files);
    }
    QCoreApplication::processEvents();
    // Read after processEvents, because the click on Cancel is handled in there; read earlier, it
    // would be noticed one report late.
    cancel = WaitForm2 && WaitForm2->Cancelled;
}

// Fills labels found by name and skips those that don't exist. Unlike ShowScanProgress it runs no
// events and never asks for a cancel.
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

// An empty path means the root of the phone's tree. Busy is both tested and set, since the scan
// runs the event loop and a second click could otherwise start another scan inside the first.
void TGalleryForm::ReadListingOf(const QString &path, int fileModelKind)
{
    if (!IsPhoneConnected() || !files_ || Phone()->IsBusy() || Busy)
        return;
    TFileTreeItem *item = path.isEmpty() ? files_->Root() : files_->FindItem(path);
    if (!item)
        return;
    // Called only once the item is known, since a return between here and the guard below would
    // leave the scan begun without its EndScan.
    ui_->FolderPane->BeginScan(fileModelKind);
    // No progress window shows here, so a cancel left by an earlier
    // operation must not end this one.
    if (WaitForm2 && !WaitForm2->isVisible())
        WaitForm2->SetCancelled(false);

    const QPointer<TGalleryForm> self(this);
    Busy = true;
    TGalleryTransferScope scope(host_);
    bool ended = false;
    // Runs on a normal return and after an exception alike. Declared after the transfer scope, it
    // runs before that scope ends, so the tree is refilled while the transfer still counts as
    // open.
    const auto end = qScopeGuard([&] {
        if (!self)
            return;
        Busy = false;
        FillTreeView();
        ui_->FolderPane->EndScan(fileModelKind);
        // If ReadTree threw, ended is still false and the phone tree is not updated from a
        // half-read listing.
        if (ended && Phone())
            Phone()->UpdatePhoneTree();
    });
    try {
        files_->ReadTree(item, fileModelKind, false, true, ScanProgressOf(self));
        ended = true;
    } catch (const std::exception &error) {
        CallLogger.Log(QStringLiteral("GalleryForm.ReadFolderInfo - ") + QString::fromUtf8(error.what()));
    }
}

void TGalleryForm::ShowPartProgress(int fileModelKind, const QString &name, int part, int parts, int operation,
                                    bool &cancel)
{
    // Negative counts are made usable for the bar: part -1 of -1 becomes 0 of 1. A total of 0 is
    // passed on as it is.
    if (parts < 0)
        parts = 1;
    if (part < 0)
        part = 0;
    if (WaitForm2) {
        WaitForm2->SetCurrentRange(0, parts);
        WaitForm2->SetCurrentText(GalleryPartText(operation, fileModelKind, name, part, parts));
        WaitForm2->SetCurrentPosition(part);
    }
    // Lets the window repaint and take clicks during a transfer; the cancel flag is read only
    // afterwards so that a click just handled counts.
    QCoreApplication::processEvents();
    cancel = WaitForm2 && WaitForm2->Cancelled;
}

void TGalleryForm::ShowDeleteProgress(const QString &path)
{
    if (!WaitAnimForm)
        return;
    QString shown = path;
    if (shown.endsWith(u'\\'))
        shown.chop(1);
    WaitAnimForm->SetWaitText(GalleryFormTexts::tr("Deleting item \"%1\"").arg(shown));
    TWaitAnimForm::ShowForm();
    QCoreApplication::processEvents();
}

// Works in two passes under one Busy phase: first the listings of the three kinds, then the bodies
// of files without a local copy. The second pass depends on the first, which fills the tree it
// collects from.
void TGalleryForm::lbReadGalleryClick()
{
    if (!IsPhoneConnected() || !files_ || Phone()->IsBusy() || Busy)
        return;
    const QPointer<TGalleryForm> self(this);
    Busy = true;
    CreateWaitForm();
    if (WaitForm2) {
        // A cancel left from an earlier operation would otherwise stop the loop below at its first
        // test.
        WaitForm2->SetCancelled(false);
        WaitForm2->BeginFolderScan();
    }
    {
        TGalleryTransferScope scope(host_);
        ShowWaitFormEx(true, false);
        try {
            // Counts through the kinds, so their values must stay consecutive from pictures to
            // videos. The root is fetched again for each kind, as the file service may be gone
            // after a scan.
            for (int kind = pmkImages; kind <= pmkVideos; ++kind) {
                TFileTreeItem *root = files_ ? files_->Root() : nullptr;
                if (!root || (WaitForm2 && WaitForm2->Cancelled))
                    break;
                files_->ReadTree(root, kind, false, true, ScanProgressOf(self));
                if (!self)
                    return;
            }
        } catch (const std::exception &error) {
            CallLogger.Log(QStringLiteral("GalleryForm.lbReadGalleryClick - ") + QString::fromUtf8(error.what()));
        }
        // Reached after an exception too: the scan display is stopped, and unless the user
        // cancelled, the files already listed are still read.
        if (WaitForm2)
            WaitForm2->StopFolderScan();
        // A cancelled listing reads no bodies.
        if (WaitForm2 && !WaitForm2->Cancelled && files_) {
            // The page is switched here because ReadBodies leaves it alone when its target is the
            // tree.
            WaitForm2->ShowBarsPage();
            // Each call tests the cancel flag first, so a cancel during the pictures also skips
            // the sounds and videos.
            ReadUnreadOfKind(pmkImages);
            ReadUnreadOfKind(pmkSounds);
            ReadUnreadOfKind(pmkVideos);
            if (!self)
                return;
        }
    }
    Busy = false;
    // Tested again because the phone may have left during the reads; the summary and the wait
    // window are dealt with either way.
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
    // A file counts as unread when it has no local path or when the copy the path names is gone
    // from the disk, so a deleted copy is fetched again.
    for (const TFileTreeItem *item : items)
        if (const TMobileFile *file = item->Entry();
            file && (file->LocalPath.isEmpty() || !QFileInfo::exists(file->LocalPath)))
            unread << item->GetPath();
    // The 2 is TReadTarget::Tree, so the files need no row in the lists. An empty list is not
    // passed on, as ReadBodies would still open a transfer and move the focus.
    if (!unread.isEmpty())
        ReadBodies(unread, fileModelKind, 2);
}
