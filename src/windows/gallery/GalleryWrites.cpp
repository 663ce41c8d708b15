// Writing to the phone from the gallery: local files into a phone folder
// (the grid's and the thumbnail list's writers, with the low phone-memory
// question, and files dropped from the desktop on either view), and
// renaming a phone file or folder (the name keeps its extension, the rows
// follow the new path, the phone's refusals are told).

#include "windows/gallery/GalleryUnit.h"
#include "ui_GalleryUnit.h"

#include "link/core/TraceLog.h"
#include "link/media/MediaDetection.h"
#include "link/phone/FileTree.h"
#include "link/phone/Phone.h"
#include "link/phone/n7650sys.h"
#include "link/transport/BasicReader.h"
#include "services/files/n7650files.h"
#include "shell/PhoneTree.h"
#include "shell/ShellHost.h"
#include "shell/controls/ViewDrops.h"
#include "shell/controls/Wait2.h"
#include "windows/gallery/GalleryCommands.h"
#include "windows/gallery/GallerySection.h"
#include "windows/gallery/GalleryTexts.h"
#include "windows/gallery/GalleryTransfers.h"
#include "windows/gallery/GalleryWriteReport.h"
#include "windows/gallery/ReplaceForm.h"
#include "windows/gallery/panes/GalleryFilesGrid.h"
#include "windows/gallery/panes/GalleryFilesModel.h"
#include "windows/gallery/panes/GalleryFilesPane.h"
#include "windows/gallery/panes/GalleryThumbs.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QScopeGuard>
#include <QTreeView>
#include <QUrl>

#include <exception>
#include <optional>

namespace {

// Below this many KB free on drive C every image written to the phone
// memory is asked about.
constexpr quint64 LowPhoneMemoryKB = 200;

// The longest caption of an item the thumbnail writer adds.
constexpr int ThumbCaptionLength = 26;

// How often the view written into paints at the most.
constexpr int WritePaintIntervalMs = 100;

// Locations whose free space is the phone memory's.
bool InPhoneMemory(int location)
{
    return location == 1 || location == 4;
}

// Phone paths compare without case, as the phone's file server does.
int RowOfPath(const TGalleryFilesModel &rows, const QString &path)
{
    for (int row = 0; row < rows.RowCount(); ++row)
        if (rows.Row(row)->Path.compare(path, Qt::CaseInsensitive) == 0)
            return row;
    return -1;
}

} // namespace

QString TGalleryForm::AddButtonFolder() const
{
    return WriteTargetPath(addButtonLocation_, pmkImages);
}

void TGalleryForm::AddPictures(const QStringList &localFiles)
{
    if (views_->FilesView() == gfvThumbnails)
        WriteImagesToThumbnails(addButtonLocation_, &localFiles);
    else
        WriteImages(addButtonLocation_, &localFiles);
}

QString TGalleryForm::WriteTargetPath(int location, int folderKind) const
{
    if (const TFileTreeItem *current = CurrentFolder(); current && current->GetKind() != tikRoot) {
        switch (current->GetKind()) {
        case tikDrive:
        case tikFolder:
            return current->GetPath();
        case tikFile:
            if (current->Parent())
                return current->Parent()->GetPath();
            break;
        default:
            break;
        }
    }
    return files_->GetStandardFolder(folderKind, location);
}

int TGalleryForm::WriteImages(int location, const QStringList *files)
{
    return WriteFiles(files ? *files : OpenImageDialog.Files, location, pmkImages, pmkImages, true, false);
}

int TGalleryForm::WriteImagesToThumbnails(int location, const QStringList *files)
{
    return WriteFiles(files ? *files : OpenImageDialog.Files, location, pmkImages, pmkImages, true, true);
}

int TGalleryForm::WriteMediaFiles(int location, int fileModelKind)
{
    const int kind = fileModelKind == pmkVideos ? pmkVideos : pmkSounds;
    const QStringList &files = kind == pmkVideos ? OpenVideoDialog.Files : OpenMelodyDialog.Files;
    return WriteFiles(files, location, kind, kind, false, false);
}

int TGalleryForm::WriteFiles(const QStringList &names, int location, int textKind, int folderKind,
                             bool imageWriter, bool toThumbnails)
{
    if (!IsPhoneConnected() || !files_)
        return 0;
    T7650System *system = files_->System();
    TBasicReader *link = system ? system->Transport() : nullptr;
    if (!link || link->Busy) {
        host_.ShowMessageBox(QMessageBox::Warning, GalleryFormTexts::tr("Phone is busy. Try again after a time."),
                             QMessageBox::Ok);
        return 0;
    }
    const int count = int(names.size());
    QString targetPath = WriteTargetPath(location, folderKind);
    if (count == 0 || targetPath.isEmpty())
        return 0;
    // The families' standard folders are spelled in small letters; the
    // phone's own spelling is what the user reads and the phone is sent.
    if (const TFileTreeItem *folder = files_->FindItem(targetPath))
        targetPath = folder->GetPath();

    const QPointer<TGalleryForm> self(this);
    std::optional<TGalleryTransferScope> scope;
    scope.emplace(host_, GalleryOverallText(gtoWrite, textKind, 1, count), count);
    std::optional<TBusyGuard> busy;
    busy.emplace(link);
    std::optional<TTransferPaintPacer> painting;
    painting.emplace(toThumbnails ? static_cast<QWidget *>(ui_->ThumbsPane->List())
                                  : static_cast<QWidget *>(ui_->FilesPane->Grid()),
                     WritePaintIntervalMs);
    if (toThumbnails)
        ui_->ThumbsPane->List()->clearSelection();
    const TFilePartProgress progress = [self, textKind](const QString &name, qint32 part, qint32 parts,
                                                        quint8 operation, bool &cancel) {
        if (self)
            self->ShowPartProgress(textKind, name, part, parts, operation, cancel);
        else
            cancel = true;
    };

    int written = 0;
    bool cancelled = false;
    bool replaceAll = false;
    TGalleryWriteReport report;
    QString lastPath;
    try {
        for (int i = 0; i < count; ++i) {
            if (imageWriter && InPhoneMemory(location)) {
                TVolumeInfo info;
                system = files_->System();
                const bool asked = system && system->GetVolumeInfo(QLatin1Char('C'), info);
                if (!self)
                    return 0;
                if (asked && info.FreeSpace / 1024 < LowPhoneMemoryKB
                    && host_.ShowMessageBox(
                           QMessageBox::Warning,
                           GalleryFormTexts::tr(
                               "Not enough phone memory space. Do you want to cancel writing process?"),
                           QMessageBox::Yes | QMessageBox::No)
                        == QMessageBox::Yes) {
                    cancelled = true;
                    break;
                }
                if (!self)
                    return 0;
                if (!files_)
                    break;
            }
            if (WaitForm2)
                WaitForm2->SetFullText(GalleryOverallText(gtoWrite, textKind, i + 1, count));
            const QString &local = names.at(i);
            const QString name = QFileInfo(local).fileName();
            // The folder is found again before every upload: a rescan may
            // have replaced it meanwhile.
            TFileTreeItem *target = files_->FindItem(targetPath);
            if (!target)
                break;
            int status = 0;
            TReplaceOutcome outcome = TReplaceOutcome::Kept;
            TFileTreeItem *item =
                files_->UploadFile(target, name, false, progress, status, local, replaceAll, &outcome);
            if (!self)
                return 0;
            if (files_ && status == fsAlreadyExists) {
                const int answer = AskReplaceUpload(targetPath + name, local, count == 1);
                if (!self)
                    return 0;
                if (answer == raCancel)
                    break;
                if (answer == raNo || !files_)
                    continue;
                replaceAll = answer == raYesToAll;
                target = files_->FindItem(targetPath);
                if (!target)
                    break;
                item = files_->UploadFile(target, name, false, progress, status, local, true, &outcome);
                if (!self)
                    return 0;
            }
            if (status == fsCancelled) {
                cancelled = true;
                break;
            }
            // The phone may have left during the wait, its files with it.
            const bool phoneGone = !files_;
            if (phoneGone && status == fsDone && outcome == TReplaceOutcome::Kept)
                outcome = TReplaceOutcome::Written;
            if (phoneGone || status != fsDone || !item || !item->Entry()) {
                report.Add(outcome, name);
                if (TGalleryWriteReport::HasName(outcome))
                    ++written;
                if (phoneGone || !IsPhoneConnected()) {
                    report.LinkLost = true;
                    report.LeftUnwritten = i + 1 < count || TGalleryWriteReport::NotWritten(outcome);
                    break;
                }
                if (outcome == TReplaceOutcome::Kept)
                    report.Failures << GalleryWriteFailureLine(status, name, targetPath);
                else if (outcome == TReplaceOutcome::Pending)
                    report.PendingFailures << GalleryWriteFailureLine(status, name, targetPath);
                continue;
            }
            TFileRec rec;
            rec.Take(*files_, *item);
            lastPath = rec.Path;
            if (toThumbnails)
                rec.Caption = QFileInfo(item->Entry()->GetName()).completeBaseName().left(ThumbCaptionLength);
            const int fileKind = files_->GetMediaKind(item);
            if (fileKind == pmkSounds)
                rec.SoundFormat = quint8(MelodyFormatIndex(item->Entry()->GetName()));
            if (fileKind == pmkSounds || fileKind == pmkVideos)
                LoadLocalBody(rec, item->Entry(), fileKind);
            // A file written over one of its name takes that file's row.
            int row = RowOfPath(*FilesRows, rec.Path);
            if (row >= 0) {
                *FilesRows->Row(row) = std::move(rec);
                FilesRows->RowChanged(row);
            } else {
                row = FilesRows->AppendRow(std::move(rec));
            }
            if (toThumbnails) {
                ui_->ThumbsPane->ShowArrived(row);
            } else {
                if (fileKind == pmkImages)
                    ui_->FilesPane->LoadRowPicture(row);
                ui_->FilesPane->Grid()->scrollTo(FilesRows->index(row, gcName));
            }
            ++written;
            if (WaitForm2)
                WaitForm2->SetFullPosition(i + 1);
            painting->Step();
        }
    } catch (const std::exception &error) {
        CallLogger.Log(QStringLiteral("GalleryForm.WriteFiles - ") + QString::fromUtf8(error.what()));
    }
    if (!self)
        return 0;
    // The busy phase and the link's flag end first: the rules below read
    // them, and the user reads what went wrong without the hourglass.
    painting.reset();
    busy.reset();
    scope.reset();
    if (const QString text = report.Text(); !text.isEmpty()) {
        host_.ShowMessageBox(QMessageBox::Warning, text, QMessageBox::Ok);
        if (!self)
            return 0;
    }
    if (cancelled)
        return 0;
    if (toThumbnails) {
        ui_->ThumbsPane->List()->setUpdatesEnabled(false);
        FilesRows->sort(gcName, Qt::AscendingOrder);
        ui_->ThumbsPane->List()->setUpdatesEnabled(true);
        ui_->ThumbsPane->List()->setFocus();
    } else {
        FileList->Sort();
        if (const int row = RowOfPath(*FilesRows, lastPath); row >= 0) {
            const QModelIndex index = FilesRows->index(row, gcName);
            ui_->FilesPane->Grid()->scrollTo(index);
            ui_->FilesPane->Grid()->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect
                                                                         | QItemSelectionModel::Rows);
        }
        ui_->FilesPane->Grid()->setFocus();
    }
    UpdateStatusBar();
    UpdateActionTexts();
    host_.Tree().viewport()->update();
    return written;
}

void TGalleryForm::RenamePhoneItem(TFileTreeItem *item, const QString &newName)
{
    if (!IsPhoneConnected() || !files_ || !item || Phone()->IsBusy() || Busy)
        return;
    const QPointer<TGalleryForm> self(this);
    QPointer<QWidget> view = views_->FilesView() == gfvThumbnails ? static_cast<QWidget *>(ui_->ThumbsPane->List())
                                                                  : static_cast<QWidget *>(ui_->FilesPane->Grid());
    Busy = true;
    view->setUpdatesEnabled(false);
    const auto end = qScopeGuard([&] {
        if (view)
            view->setUpdatesEnabled(true);
        if (self)
            Busy = false;
    });
    const TMobileFile *entry = item->Entry();
    if (!entry)
        return;
    const QString oldName = entry->GetName();
    const QString oldPath = entry->Path;
    const bool folder = entry->IsFolder;
    const QString name = AdjustRenameTarget(newName, oldName);
    if (name.isEmpty())
        return;
    int status = 255;
    try {
        status = folder ? files_->RenameFolder(item, name, true) : files_->RenameFile(item, name, true);
    } catch (const std::exception &error) {
        CallLogger.Log(QStringLiteral("GalleryForm.RenameItem - ") + QString::fromUtf8(error.what()));
    }
    if (!self)
        return;
    // The link went with the answer: the phone may have renamed it, and
    // only the listing of the next connection can say (the file service
    // reads the folder again then).
    const bool lost = status == fsNoReply && !IsPhoneConnected();
    // A file the phone no longer has left the file tree: its row goes too.
    const bool gone = !folder && status == fsNotFound;
    if (gone)
        for (int row = FilesRows->RowCount() - 1; row >= 0; --row)
            if (FilesRows->Row(row)->Path.compare(oldPath, Qt::CaseInsensitive) == 0)
                FilesRows->RemoveRow(row);
    const QString error = lost   ? GalleryRenameLostText(oldName, name)
                          : gone ? GalleryRenameGoneText(oldName)
                                 : RenameErrorText(status, oldName, oldPath);
    if (!error.isEmpty()) {
        ui_->FoldersTree->setUpdatesEnabled(false);
        host_.ShowMessageBox(QMessageBox::Critical, error, QMessageBox::Ok);
        if (self)
            ui_->FoldersTree->setUpdatesEnabled(true);
        return;
    }
    // The rows name their files by path: they follow the new one, a
    // folder's rows with all below it.
    const QString newPath = ExtractParentFolder(folder ? oldPath.chopped(1) : oldPath) + name
                            + (folder ? QStringLiteral("\\") : QString());
    for (int row = 0; row < FilesRows->RowCount(); ++row) {
        TFileRec *rec = FilesRows->Row(row);
        if (rec->Path.compare(oldPath, Qt::CaseInsensitive) == 0
            || (folder && rec->Path.startsWith(oldPath, Qt::CaseInsensitive))) {
            rec->Path = newPath + rec->Path.mid(oldPath.size());
            FilesRows->RowChanged(row);
        }
    }
    if (views_->Page() == gpFolderTree)
        FillTreeView();
    ui_->FoldersTree->viewport()->update();
}

// ---- files dropped from the desktop on the grid or the list ----

QStringList GalleryDroppedFiles(const QList<QUrl> &urls, int mediaKind)
{
    QStringList files;
    for (const QUrl &url : urls) {
        if (!url.isLocalFile())
            continue;
        const QFileInfo file(url.toLocalFile());
        // Links are followed to what they name; folders, devices and pipes
        // are no files to copy.
        if (!file.exists() || !QFileInfo(file.canonicalFilePath()).isFile())
            continue;
        if (int(GetMediaKind(file.fileName())) == mediaKind)
            files << file.absoluteFilePath();
    }
    return files;
}

void TGalleryForm::InstallDragAndDrop()
{
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(ui_->FilesPane->Grid()),
                                    static_cast<QAbstractItemView *>(ui_->ThumbsPane->List())}) {
        // Whether a drop is taken is decided drop by drop. Drags of the
        // window's own views are the phone tree's business; files from the
        // desktop are copied, the desktop keeps them.
        view->viewport()->setAcceptDrops(true);
        TViewDrops::Install(view->viewport(),
                            {
                                .Takes = [this, view](const QObject *source, const QMimeData *data) {
                                    return !source && data && data->hasUrls() && DesktopDropOpen(view);
                                },
                                .Over = [](const QObject *, const QMimeData *, const QPoint &) { return true; },
                                .Drop = [this](const QObject *, const QMimeData *data, const QPoint &) {
                                    DropDesktopFiles(data->urls());
                                    return true;
                                },
                                .Action = Qt::CopyAction,
                            });
    }
    // A drag of the grid starts on a writable file of a connected phone,
    // without Ctrl.
    ui_->FilesPane->MayDrag = [this](int row) {
        return GalleryDragAllowed(FilesRows->ItemAt(row), IsPhoneConnected(),
                                  QGuiApplication::queryKeyboardModifiers());
    };
    connect(ui_->FilesPane, &TGalleryFilesPane::DragStarted, this, &TGalleryForm::FilesGridDrag);
    connect(ui_->ThumbsPane, &TGalleryThumbsPane::DragStarted, this, &TGalleryForm::ThumbsListDrag);
    InstallFolderTreeDragAndDrop();
}

bool TGalleryForm::DesktopDropOpen(const QWidget *view) const
{
    const TFileTreeItem *folder = CurrentFolder();
    return IsPhoneConnected() && !Busy
           && (view == ui_->FilesPane->Grid() || (folder && !folder->GetPath().isEmpty()));
}

void TGalleryForm::DropDesktopFiles(const QList<QUrl> &urls)
{
    const QStringList files = GalleryDroppedFiles(urls, MediaKind);
    if (files.isEmpty())
        return;
    const int kind = FileModelKind(MediaKind);
    // Each kind goes through its own writer to where the Add button writes.
    if (kind == pmkImages)
        views_->FilesView() == gfvThumbnails ? WriteImagesToThumbnails(addButtonLocation_, &files)
                                             : WriteImages(addButtonLocation_, &files);
    else if (kind == pmkSounds || kind == pmkVideos)
        WriteFiles(files, addButtonLocation_, kind, kind, false, views_->FilesView() == gfvThumbnails);
}
