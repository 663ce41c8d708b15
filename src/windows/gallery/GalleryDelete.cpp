// Deleting files from the Files page, in Details and Thumbnails alike: one
// file with its question and its error box, or several with the progress
// window, where a refused file is left in place and the rest go on. Rows are
// taken by path before the first wait, so a rescan meanwhile only skips.

#include "windows/gallery/GalleryCommands.h"
#include "ui_GalleryUnit.h"
#include "windows/gallery/GalleryUnit.h"

#include "link/core/TraceLog.h"
#include "link/phone/FileTree.h"
#include "link/phone/Phone.h"
#include "link/phone/n7650sys.h"
#include "link/transport/BasicReader.h"
#include "services/files/n7650files.h"
#include "shell/ShellHost.h"
#include "shell/controls/Wait2.h"
#include "windows/gallery/GalleryTexts.h"
#include "windows/gallery/panes/GalleryFilesGrid.h"
#include "windows/gallery/panes/GalleryFilesModel.h"
#include "windows/gallery/panes/GalleryFilesPane.h"
#include "windows/gallery/panes/GalleryThumbs.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <exception>

namespace {

// The match is exact, case included, and the first row with the path wins; -1 means no row has it.
// Rows are looked up again after each delete because removing one shifts those below: with row 2
// gone, the old row 3 is row 2.
int DeleteRowOfPath(const TGalleryFilesModel &rows, const QString &path)
{
    for (int row = 0; row < rows.RowCount(); ++row)
        if (rows.Row(row)->Path == path)
            return row;
    return -1;
}

} // namespace

// Statuses outside the listed ones share the text for fsNoReply, so the 255 left by a delete that
// threw reads the same. The path is passed empty because the callers put it into their own
// sentence.
QString GalleryDeleteReason(int status)
{
    // A delete names no drive: only a locked file has its own reason.
    if (status < 2 || status == 14 || status == 22 || status == fsOtherCard)
        return GalleryStatusReason(status, QString());
    return GalleryStatusReason(fsNoReply, QString());
}

// A file on a ROM drive gets reason 21 whatever the phone answered, so the status counts only when
// onRom is false.
QString GalleryDeleteFailureLine(int status, const QString &path, bool onRom)
{
    // Both values go into one arg call, which fills the places in a single pass: a file name that
    // itself holds "%2" stays as it is. Two chained calls would replace it.
    return GalleryFormTexts::tr("Cannot delete \"%1\": %2")
        .arg(path, onRom ? GalleryStatusReason(21, path) : GalleryDeleteReason(status));
}

// An empty item, or one equal to the folder apart from case, means the folder itself was refused.
// Any other item means the delete stopped part way, and both names are told.
QString GalleryFolderDeleteRefusedText(const QString &folder, const QString &item, int status)
{
    if (item.isEmpty() || item.compare(folder, Qt::CaseInsensitive) == 0)
        return status == 14 || status == 22
            ? GalleryFormTexts::tr("Cannot delete \"%1\": %2").arg(folder, GalleryDeleteReason(status))
            : GalleryFormTexts::tr("Error deleting \"%1\". Unknown error.").arg(folder);
    return GalleryFormTexts::tr("The folder \"%1\" was deleted only in part: the phone would not delete \"%2\". %3")
        .arg(folder, item, GalleryDeleteReason(status));
}

// A count of zero or less leaves the plain question. Otherwise a second sentence follows, with its
// own wording for 1, so 3 gives "holds 3 other files".
QString GalleryDeleteFolderQuestion(int otherFiles)
{
    const QString question = GalleryFormTexts::tr("Are you sure you want to delete the folder?");
    if (otherFiles <= 0)
        return question;
    const QString others = otherFiles == 1
        ? GalleryFormTexts::tr("Besides the files shown here it holds 1 other file, which is deleted too.")
        : GalleryFormTexts::tr("Besides the files shown here it holds %1 other files, which are deleted too.")
              .arg(otherFiles);
    return question + u' ' + others;
}

QString GalleryDeleteUnreadFolderQuestion()
{
    return GalleryFormTexts::tr("Are you sure you want to delete the folder? What it holds could not be read from "
                                "the phone: every file in it is deleted too, also those not shown here.");
}

// The two counts drift apart when a file is refused: with the third of five refused, the text
// after it reads item 3 of 5, deleted 2. Before the first file it is shown with 0 for both.
QString GalleryDeleteProgressText(int processed, int count, int deleted)
{
    return GalleryFormTexts::tr("Deleting items...") + QStringLiteral("\r\n")
           + GalleryFormTexts::tr("Deleting item %1 of %2. Deleted: %3").arg(processed).arg(count).arg(deleted);
}

// Gives the selection of the view shown as row numbers in ascending order, leaving out rows that
// have no record.
QList<int> TGalleryForm::SelectedFileRows() const
{
    QList<int> rows;
    const QItemSelectionModel *selection = views_->FilesView() == gfvThumbnails
                                               ? ui_->ThumbsPane->List()->selectionModel()
                                               : ui_->FilesPane->Grid()->selectionModel();
    for (const QModelIndex &index : selection->selectedRows(gcName))
        if (FilesRows->Row(index.row()))
            rows << index.row();
    // The selection model promises no row order. Sorted, the first path handed to DeleteFileRows
    // is the topmost one, and the focus after the run is worked out from it.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TGalleryForm::DeleteButtonClick()
{
    if ((views_->FilesView() != gfvDetails && views_->FilesView() != gfvThumbnails) || Busy)
        return;
    const bool thumbs = views_->FilesView() == gfvThumbnails;
    // The pause lasts until the function returns, over the question and the delete alike. In
    // Details it gets null, as the thumbnail list is not the view shown.
    const TThumbLoaderPause pause(thumbs ? ui_->ThumbsPane : nullptr);
    const QList<int> rows = SelectedFileRows();
    if (rows.isEmpty())
        return;
    // Only the list deletes without a question, and only with Shift held.
    const bool quiet =
        thumbs && (deleteWithoutQuestion_ || (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier));
    const QString question = rows.size() == 1
                                 ? GalleryFormTexts::tr("Are you sure you want to delete the file?")
                                 : GalleryFormTexts::tr("Are you sure you want to delete %1 items?").arg(rows.size());
    if (!quiet
        && host_.ShowMessageBox(QMessageBox::Question, GalleryFormTexts::tr("Warning"), question,
                                QMessageBox::Yes | QMessageBox::No)
            != QMessageBox::Yes)
        return;
    QStringList paths;
    for (int row : rows)
        paths << FilesRows->Row(row)->Path;
    if (paths.size() == 1) {
        const int focused = FocusedFileRow();
        DeleteFileRow(focused >= 0 && FilesRows->Row(focused) ? FilesRows->Row(focused)->Path : paths.first());
    } else {
        DeleteFileRows(paths);
    }
    if (views_->FilesView() == gfvDetails && MediaKind == 0)
        ui_->PreviewPane->ShowRow(FocusedFileRow());
}

// Takes the rows of the model and ignores the selection. Shift does not skip the question here,
// and a single file also goes through the progress window.
void TGalleryForm::DeleteAllButtonClick()
{
    if ((views_->FilesView() != gfvDetails && views_->FilesView() != gfvThumbnails) || Busy)
        return;
    const bool thumbs = views_->FilesView() == gfvThumbnails;
    const TThumbLoaderPause pause(thumbs ? ui_->ThumbsPane : nullptr);
    // The paths are copied before the question opens, so rows that change while it is up do not
    // change what was asked about.
    QStringList paths;
    for (int row = 0; row < FilesRows->RowCount(); ++row)
        paths << FilesRows->Row(row)->Path;
    if (paths.isEmpty()
        || host_.ShowMessageBox(QMessageBox::Question, GalleryFormTexts::tr("Warning"),
                                GalleryFormTexts::tr("Are you sure you want to delete %1 items?").arg(paths.size()),
                                QMessageBox::Yes | QMessageBox::No)
               != QMessageBox::Yes)
        return;
    DeleteFileRows(paths);
}

// The link answers at once or the user hears why not.
static bool LinkFree(TGalleryForm &form)
{
    // A missing phone, system or transport leaves the link null, which is handled as a busy link:
    // the same message and false.
    T7650System *system = form.Files() ? form.Files()->System() : nullptr;
    TBasicReader *link = system ? system->Transport() : nullptr;
    if (link && !link->Busy)
        return true;
    form.Host().ShowMessageBox(QMessageBox::Warning, GalleryFormTexts::tr("Phone is busy. Try again after a time."),
                               QMessageBox::Ok);
    return false;
}

// May return null, which the callers take as nothing to delete. On the Files page the row's own
// record finds the item; a path whose row gives no record, and other pages, use the search through
// the file tree.
TFileTreeItem *TGalleryForm::ItemOfPath(const QString &path) const
{
    if (!files_)
        return nullptr;
    if (views_->Page() == gpFiles)
        if (const TFileRec *rec = FilesRows->Row(FilesRows->RowOfPath(path)))
            return rec->Resolve(files_);
    return files_->FindItem(path);
}

// True means the phone's answer counted as deleted. A folder, an unknown path or a missing phone
// returns false without a message; a busy link and a failed delete show one.
bool TGalleryForm::DeleteFileRow(const QString &path)
{
    if (!IsPhoneConnected() || !files_ || !LinkFree(*this))
        return false;
    TFileTreeItem *item = ItemOfPath(path);
    if (!item || !item->Entry() || item->Entry()->IsFolder)
        return false;
    const QPointer<TGalleryForm> self(this);
    Busy = true;
    // Stays 255 when DeleteFile throws, so an exception takes the same way as a refusal: row kept,
    // error box shown.
    int status = 255;
    try {
        status = files_->DeleteFile(item, true);
    } catch (const std::exception &error) {
        CallLogger.Log(QStringLiteral("GalleryForm.DeleteFileNode - ") + QString::fromUtf8(error.what()));
    }
    // Busy is a member, so the window has to be tested before the flag is cleared.
    if (!self)
        return false;
    Busy = false;
    const bool deleted = status < 2;
    // The row is looked up now, after the wait, since a rescan may have moved or dropped it. A
    // deleted file without a row needs no removal.
    if (const int row = DeleteRowOfPath(*FilesRows, path); deleted && row >= 0) {
        FilesRows->RemoveRow(row);
        // Focus goes to the row above: deleting row 3 focuses row 2, deleting row 0 focuses the
        // new row 0. With no rows left the result is -1, which FocusFileRow ignores.
        FocusFileRow(std::min(row > 0 ? row - 1 : 0, FilesRows->RowCount() - 1));
    }
    // The link went with the answer: the phone may have deleted it, and
    // only the listing of the next connection can say.
    // The rows shown are another card's: the card in the phone shows first.
    if (status == fsOtherCard)
        FollowCardInPhone();
    // The lost text needs both signs, no reply and a phone no longer connected. A missing answer
    // on a live connection is told as an ordinary failure.
    if (!deleted)
        host_.ShowMessageBox(QMessageBox::Critical,
                             status == fsNoReply && !IsPhoneConnected()
                                 ? GalleryDeleteLostText(path)
                                 : GalleryFormTexts::tr("Cannot delete \"%1\": %2").arg(path, GalleryDeleteReason(status)),
                             QMessageBox::Ok);
    // The box runs its own event loop, in which the window may close.
    if (!self)
        return false;
    AfterDelete();
    return deleted;
}

void TGalleryForm::DeleteFileRows(const QStringList &paths)
{
    if (paths.isEmpty() || !IsPhoneConnected() || !files_ || !LinkFree(*this))
        return;
    const QPointer<TGalleryForm> self(this);
    const int count = int(paths.size());
    // Taken before any row goes, because the first file's path may have no row afterwards. A -1
    // ends up as row 0 when the focus is set.
    const int firstRow = DeleteRowOfPath(*FilesRows, paths.first());
    CreateWaitForm();
    if (WaitForm2) {
        // Clears a cancel left from an earlier run, which would stop this one before its first
        // file.
        WaitForm2->SetCancelled(false);
        WaitForm2->SetFullRange(0, count);
        WaitForm2->SetFullText(GalleryDeleteProgressText(0, count, 0));
        WaitForm2->SetFullPosition(0);
    }
    ShowWaitFormEx(false, false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The loop lets events through, so another click can arrive during the run; both delete
    // buttons return at once while this is set.
    Busy = true;
    host_.BeginBusy(false);
    // The view paints once, at the end: painting it after every file would
    // cost more than the phone's delete.
    const QPointer<QWidget> view = views_->Page() == gpFolderTree ? static_cast<QWidget *>(ui_->FoldersTree)
                                   : views_->FilesView() == gfvThumbnails
                                       ? static_cast<QWidget *>(ui_->ThumbsPane->List())
                                       : static_cast<QWidget *>(ui_->FilesPane->Grid());
    view->setUpdatesEnabled(false);
    int processed = 0;
    int deleted = 0;
    QStringList lost;
    QStringList refused;
    bool linkLost = false;
    // One try holds the whole loop, so an exception ends the run instead of skipping a file. What
    // was refused or lost until then is still told below.
    try {
        for (const QString &path : paths) {
            // Cancel is looked at between files: a delete already sent is waited for and counted.
            if (WaitForm2 && WaitForm2->Cancelled)
                break;
            // A file gone meanwhile ends the run, as an item without a file.
            TFileTreeItem *item = ItemOfPath(path);
            if (!item || !item->Entry())
                break;
            // A link that went after the last answer takes no request: this
            // file's delete never leaves, and the file is not named as one
            // the phone may have deleted.
            if (!files_->IsLinkOpen()) {
                linkLost = true;
                break;
            }
            const int status =
                item->Entry()->IsFolder ? files_->DeleteFolder(item, true) : files_->DeleteFile(item, true);
            if (!self)
                return;
            // The row goes at once, found by path, as earlier removals have shifted the numbers.
            if (status < 2) {
                if (const int row = DeleteRowOfPath(*FilesRows, path); row >= 0)
                    FilesRows->RemoveRow(row);
                ++deleted;
            } else if (status == fsNoReply) {
                // The delete was sent and its answer lost: this one may be
                // gone already. The rest would only meet a closed link.
                lost << path;
                // An answer can be missing while the phone is still connected; then the run goes
                // on with the next file.
                if (!IsPhoneConnected())
                    break;
            } else if (status != fsPathNotFound) {
                // The phone said no: the file stays, and the user hears why.
                refused << GalleryDeleteFailureLine(status, path, files_ && files_->GetDriveKind(path) == dkROM);
            }
            // Counts refused files and those the phone no longer found, too. The latter are
            // neither counted as deleted nor told to the user.
            ++processed;
            if (WaitForm2) {
                WaitForm2->SetFullText(GalleryDeleteProgressText(processed, count, deleted));
                WaitForm2->SetFullPosition(deleted);
            }
            // Lets the progress window paint and its cancel arrive. The same events can close the
            // gallery, hence the test right after.
            QCoreApplication::processEvents();
            if (!self)
                return;
        }
    } catch (const std::exception &error) {
        CallLogger.Log(QStringLiteral("GalleryForm.DeleteSelected - ") + QString::fromUtf8(error.what()));
    }
    Busy = false;
    // The view is held in a QPointer of its own, as it may be gone when the loop ends.
    if (view)
        view->setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
    host_.EndBusy();
    HideWaitForm();
    // Focuses the row above the first path's old place, held within the rows left: from row 4 it
    // is row 3, but row 1 if two rows remain.
    FocusFileRow(std::min(firstRow > 0 ? firstRow - 1 : 0, FilesRows->RowCount() - 1));
    AfterDelete();
    // All failures go into one box: refusals first, then lost answers, then the closed link. A
    // cancelled run with no failures shows none.
    QStringList told = refused;
    for (const QString &path : std::as_const(lost))
        told << GalleryDeleteLostText(path);
    if (linkLost)
        told << GalleryFormTexts::tr("Connection lost. The files not deleted stay on the phone.");
    if (!told.isEmpty())
        host_.ShowMessageBox(QMessageBox::Critical, told.join(u'\n'), QMessageBox::Ok);
}

void TGalleryForm::FocusFileRow(int row)
{
    // The callers pass -1 when the last row has gone.
    if (row < 0)
        return;
    QAbstractItemView *view = views_->FilesView() == gfvThumbnails
                                  ? static_cast<QAbstractItemView *>(ui_->ThumbsPane->List())
                                  : static_cast<QAbstractItemView *>(ui_->FilesPane->Grid());
    // The whole row is selected along with the focus, because SelectedFileRows gets back just
    // those rows whose columns are all selected.
    const QModelIndex index = FilesRows->index(row, gcName);
    view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->scrollTo(index);
}

// Both delete routines end here, also when nothing was deleted.
void TGalleryForm::AfterDelete()
{
    RefreshPhoneTree();
    RefreshMemoryCard();
    UpdateStatusBar();
    UpdateActionTexts();
}
