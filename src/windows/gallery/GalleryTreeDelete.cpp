// Deleting in the folder tree: one file or folder after its question, or
// several selected nodes with the progress window. A folder alone is emptied
// file by file under the small wait window, so a folder the phone refuses to
// remove whole still goes, and one already gone leaves the tree quietly.

#include "windows/gallery/GalleryUnit.h"
#include "ui_GalleryUnit.h"

#include "link/core/TraceLog.h"
#include "link/phone/DirList.h"
#include "link/phone/FileTree.h"
#include "link/phone/Phone.h"
#include "link/phone/n7650sys.h"
#include "services/files/n7650files.h"
#include "shell/ShellHost.h"
#include "shell/controls/WaitAnim.h"
#include "windows/gallery/GalleryCommands.h"
#include "windows/gallery/GalleryFolders.h"
#include "windows/gallery/GalleryTexts.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>
#include <QTreeView>

#include <exception>
#include <vector>

namespace {

// Serves the event queue for `ms`, as a wait window needs to paint.
void PauseServingEvents(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

QStringList TGalleryForm::SelectedFolderPaths() const
{
    QStringList paths;
    QModelIndexList rows = ui_->FoldersTree->selectionModel()->selectedIndexes();
    std::sort(rows.begin(), rows.end(), [this](const QModelIndex &a, const QModelIndex &b) {
        return ui_->FoldersTree->visualRect(a).top() < ui_->FoldersTree->visualRect(b).top();
    });
    for (const QModelIndex &index : rows) {
        const QString path = FoldersRows->PathAt(index);
        if (!path.isEmpty() && !paths.contains(path))
            paths << path;
    }
    return paths;
}

void TGalleryForm::DeleteItemClick()
{
    if (views_->Page() != gpFolderTree || Busy || !files_
        || !GalleryFolderMenuStates(FolderMenuSnapshot()).Delete.Enabled)
        return;
    // Drives, ROM and protected items are never deleted, whatever else the
    // selection holds.
    QStringList paths;
    for (const QString &path : SelectedFolderPaths())
        if (const TFileTreeItem *item = files_->FindItem(path);
            item && item->Entry() && item->GetKind() != tikDrive && files_->GetDriveKind(path) != dkROM
            && files_->CanModify(item))
            paths << path;
    if (paths.isEmpty())
        return;
    const QModelIndex first = FoldersRows->IndexOfPath(paths.first());
    const QModelIndex above = ui_->FoldersTree->indexAbove(first.siblingAtColumn(fcName));
    const QString focusAfter = FoldersRows->PathAt(above.isValid() ? above : first.parent());
    const QPointer<TGalleryForm> self(this);
    if (paths.size() == 1) {
        const bool folder = files_->FindItem(paths.first())->GetKind() != tikFile;
        // What the window never read would go unseen: the question counts
        // only what the folder is known to hold.
        const bool contentsKnown = !folder || ReadFolderBeforeDelete(paths.first());
        const TFileTreeItem *item = self && files_ ? files_->FindItem(paths.first()) : nullptr;
        if (!item)
            return;
        const int otherFiles = folder ? files_->CountFiles(item, 0, files_->CardVolumeId)
                                            - files_->CountFiles(item, FileModelKind(MediaKind), files_->CardVolumeId)
                                      : 0;
        const QString question = !folder        ? GalleryFormTexts::tr("Are you sure you want to delete the file?")
                                 : contentsKnown ? GalleryDeleteFolderQuestion(otherFiles)
                                                 : GalleryDeleteUnreadFolderQuestion();
        if (host_.ShowMessageBox(QMessageBox::Question, GalleryFormTexts::tr("Warning"), question,
                                 int(QMessageBox::Yes | QMessageBox::No) | (contentsKnown ? 0 : SafeDefaultButton))
                != QMessageBox::Yes
            || !self)
            return;
        if (folder)
            DeleteFolderItem(paths.first());
        else
            DeleteFileRow(paths.first());
    } else {
        if (host_.ShowMessageBox(QMessageBox::Question, GalleryFormTexts::tr("Warning"),
                                 GalleryFormTexts::tr("Are you sure you want to delete %1 items?").arg(paths.size()),
                                 QMessageBox::Yes | QMessageBox::No)
                != QMessageBox::Yes
            || !self)
            return;
        DeleteFileRows(paths);
    }
    if (!self || !files_)
        return;
    // The tree is built again from the file tree; the node before the
    // first deleted one takes the focus, or the node itself when it stayed.
    for (const QString &path : paths)
        CollapseEmptyFolder(ExtractParentFolder(path.endsWith(u'\\') ? path.chopped(1) : path));
    TFileTreeItem *stayed = files_->FindItem(paths.first());
    SetCurrentFolder(stayed ? stayed : files_->FindItem(focusAfter));
    FillTreeView();
    ui_->FoldersTree->setFocus();
}

bool TGalleryForm::ReadFolderBeforeDelete(const QString &path)
{
    TFileTreeItem *folder = files_ ? files_->FindItem(path) : nullptr;
    if (!folder)
        return false;
    // A folder read whole (and every folder below it) needs no listing.
    QList<const TFileTreeItem *> below{folder};
    bool whole = true;
    for (qsizetype at = 0; at < below.size() && whole; ++at) {
        whole = below.at(at)->IsRead;
        for (int i = 0; i < below.at(at)->GetChildCount(); ++i)
            if (below.at(at)->GetChild(i)->GetKind() != tikFile)
                below << below.at(at)->GetChild(i);
    }
    if (whole)
        return true;
    if (!IsPhoneConnected())
        return false;
    const QPointer<TGalleryForm> self(this);
    Busy = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool read = false;
    try {
        read = files_->ScanFolder(folder, true, false, 0, TReadTreeProgress(), true);
    } catch (const std::exception &error) {
        CallLogger.Log(QStringLiteral("GalleryForm.ReadFolderBeforeDelete - ") + QString::fromUtf8(error.what()));
    }
    QApplication::restoreOverrideCursor();
    if (!self)
        return false;
    Busy = false;
    FillTreeView();
    return read;
}

void TGalleryForm::CollapseEmptyFolder(const QString &path)
{
    TFileTreeItem *item = files_ ? files_->FindItem(path) : nullptr;
    if (item && item->GetKind() == tikFolder && item->GetChildCount() == 0 && item->Entry())
        item->Entry()->ViewMark = 0;
}

bool TGalleryForm::DeleteFolderItem(const QString &path)
{
    if (!files_ || !files_->System() || !IsPhoneConnected())
        return false;
    const QPointer<TGalleryForm> self(this);
    QString shown = path;
    if (shown.endsWith(u'\\'))
        shown.chop(1);
    Busy = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CreateWaitAnimForm();
    if (WaitAnimForm) {
        WaitAnimForm->SetWaitText(GalleryFormTexts::tr("Deleting item \"%1\"").arg(shown));
        WaitAnimForm->SetAnimationKind(1);
        TWaitAnimForm::ShowForm();
    }
    PauseServingEvents(DeleteFolderPauseMs);
    int status = fsNoReply;
    // The delete was sent: a missing answer then leaves the folder unsure.
    bool sent = false;
    // The item the phone would not delete, and its answer.
    QString refused;
    int refusal = fsDone;
    std::vector<TMobileFile> localCopies;
    // The phone may have gone during the pause: its system is asked anew.
    if (T7650System *system = self && files_ && files_->IsLinkOpen() ? files_->System() : nullptr) {
        sent = true;
        ui_->FoldersTree->setUpdatesEnabled(false);
        if (const TFileTreeItem *folder = files_->FindItem(path))
            localCopies = files_->LocalCopiesBelow(*folder);
        try {
            status = system->DeleteFolderRecursive(
                path, true, files_->Root(),
                [self, &refused, &refusal](const QString &name, qint32 answer, qint32, quint8, bool &cancel) {
                    if (answer > fsNotFound && answer != fsPathNotFound && answer != fsNoReply) {
                        refused = name;
                        refusal = answer;
                    }
                    if (self)
                        self->ShowDeleteProgress(name);
                    cancel = !self || (WaitAnimForm && WaitAnimForm->Cancelled);
                });
        } catch (const std::exception &error) {
            CallLogger.Log(QStringLiteral("GalleryForm.DeleteFolderItem - ") + QString::fromUtf8(error.what()));
        }
    }
    if (WaitAnimForm)
        WaitAnimForm->HideForm();
    QApplication::restoreOverrideCursor();
    if (!self)
        return false;
    ui_->FoldersTree->setUpdatesEnabled(true);
    Busy = false;
    // A path the phone no longer knows is as good as deleted.
    const bool deleted = status < 2 || status == fsPathNotFound;
    if (deleted && files_) {
        // A media folder the user made is no longer one of the kind's.
        files_->SpecialFolders().Delete(path);
        files_->DropLocalCopies(localCopies);
        if (TFileTreeItem *left = files_->FindItem(path); left && left->Parent())
            left->Parent()->DeleteChild(left->Parent()->IndexOfChild(left));
    }
    // The folder goes file by file: an answer lost on the way leaves any of
    // them deleted or not, and a refusal or a cancel midway leaves those
    // before it deleted. The folder, every folder below it and its parent
    // are read again (now, when the link stayed; else at the next
    // connection), so the tree shows what the phone holds; until then the
    // local copies stay.
    const bool lost = sent && status == fsNoReply;
    if (sent && !deleted && files_) {
        if (const TFileTreeItem *folder = files_->FindItem(path)) {
            QStringList below{folder->GetPath()};
            for (int at = 0; at < below.size(); ++at)
                if (const TFileTreeItem *node = files_->FindItem(below.at(at)))
                    for (int i = 0; i < node->GetChildCount(); ++i)
                        if (node->GetChild(i)->GetKind() != tikFile)
                            below << node->GetChild(i)->GetPath();
            for (const QString &each : std::as_const(below))
                files_->ReadAgainAtConnection(each);
        }
        files_->ReadAgainAtConnection(ExtractParentFolder(shown));
        if (IsPhoneConnected())
            files_->ReadFoldersInDoubt();
        if (!self)
            return false;
    }
    if (files_)
        RefreshPhoneTree();
    if (!deleted && self)
        host_.ShowMessageBox(QMessageBox::Critical,
                             lost ? GalleryFolderDeleteLostText(shown)
                                  : GalleryFolderDeleteRefusedText(path, refused.isEmpty() ? path : refused,
                                                                   refused.isEmpty() ? status : refusal),
                             QMessageBox::Ok);
    return deleted;
}
