// Moving gallery files between phone folders: the drags out of the grid and
// the thumbnail list, the phone tree's drops from them, and the folder
// tree's own drops.

#include "windows/gallery/GallerySection.h"
#include "ui_GalleryUnit.h"

#include "link/core/DateTimeValue.h"
#include "link/core/TraceLog.h"
#include "link/phone/FileTree.h"
#include "link/phone/Phone.h"
#include "link/phone/n7650sys.h"
#include "link/transport/BasicReader.h"
#include "services/files/n7650files.h"
#include "shell/ShellHost.h"
#include "shell/controls/WaitAnim.h"
#include "windows/gallery/GalleryCommands.h"
#include "windows/gallery/GalleryFolders.h"
#include "windows/gallery/GalleryTexts.h"
#include "windows/gallery/GalleryTransfers.h"
#include "windows/gallery/GalleryUnit.h"
#include "windows/gallery/ReplaceForm.h"
#include "windows/gallery/panes/GalleryFilesGrid.h"
#include "windows/gallery/panes/GalleryFilesModel.h"
#include "windows/gallery/panes/GalleryFilesPane.h"
#include "windows/gallery/panes/GalleryThumbs.h"

#include <QCoreApplication>
#include <QDrag>
#include <QFileInfo>
#include <QHash>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QUrl>

#include <exception>

bool GalleryDragAllowed(const TFileTreeItem *item, bool connected, Qt::KeyboardModifiers modifiers)
{
    if (!item || !connected || (modifiers & Qt::ControlModifier))
        return false;
    const QList<TFileTreeItem *> one{const_cast<TFileTreeItem *>(item)};
    return IGallerySection::HasWritableFiles(&one);
}

bool GalleryDropTargetAllowed(const TFileTreeItem *target, int driveKind, bool phoneHasMemoryCard)
{
    if (!target || (target->GetKind() != tikDrive && target->GetKind() != tikFolder))
        return false;
    return driveKind != dkROM && (driveKind != dkMemoryCard || phoneHasMemoryCard);
}

namespace {

// The phone tree knows the grid's and the list's drags by their source;
// the data only has to say that it is no desktop file.
const QString GalleryDragFormat = QStringLiteral("application/x-zandrel-gallery-files");

// How often the view of a move paints at the most.
constexpr int MovePaintIntervalMs = 100;

// Busy for the length of a move, cleared on every exit, also when the
// window went during a wait.
class TGalleryMoveBusy
{
public:
    explicit TGalleryMoveBusy(TGalleryForm &form) : form_(&form) { form.Busy = true; }
    ~TGalleryMoveBusy()
    {
        if (form_)
            form_->Busy = false;
    }
    TGalleryMoveBusy(const TGalleryMoveBusy &) = delete;
    TGalleryMoveBusy &operator=(const TGalleryMoveBusy &) = delete;

private:
    QPointer<TGalleryForm> form_;
};

void ShowMoveText(const QString &text)
{
    if (!WaitAnimForm || !WaitAnimForm->isVisible())
        TWaitAnimForm::ShowForm();
    if (WaitAnimForm)
        WaitAnimForm->SetWaitText(text);
}

TReplaceFileFacts ReplaceFactsOf(const TFileTreeItem *item)
{
    TReplaceFileFacts facts;
    if (const TMobileFile *file = item ? item->Entry() : nullptr) {
        facts.Name = file->GetName();
        facts.Size = qint64(file->Size);
        facts.Date = file->Date;
    }
    return facts;
}

} // namespace

QObject *TGalleryForm::GridSource() const
{
    return ui_->FilesPane->Grid();
}

QObject *TGalleryForm::ListSource() const
{
    return ui_->ThumbsPane->List();
}

bool TGalleryForm::FileMoveRunning() const
{
    return Busy;
}

QList<TFileTreeItem *> TGalleryForm::SelectedItems(const QObject *source) const
{
    QList<TFileTreeItem *> items;
    if (!source || (source != ui_->FilesPane->Grid() && source != ui_->ThumbsPane->List()))
        return items;
    const QModelIndexList indexes = source == ui_->ThumbsPane->List()
                                        ? ui_->ThumbsPane->List()->selectionModel()->selectedIndexes()
                                        : ui_->FilesPane->Grid()->selectionModel()->selectedRows();
    for (const QModelIndex &index : indexes)
        if (TFileTreeItem *item = FilesRows->ItemAt(index.row()))
            items.append(item);
    return items;
}

void TGalleryForm::MoveFilesToFolder(const QList<TFileTreeItem *> &items, TFileTreeItem *target)
{
    MoveItems(items, target, gmvGrid);
}

void TGalleryForm::MoveThumbsToFolder(const QList<TFileTreeItem *> &items, TFileTreeItem *target)
{
    MoveItems(items, target, gmvThumbs);
}

int TGalleryForm::AskReplace(const QString &existingPath, const QString &movedPath, bool single)
{
    if (AskReplaceHook)
        return AskReplaceHook(existingPath, movedPath, single);
    TConfirmReplaceForm question(this);
    question.SetFiles(ReplaceFactsOf(files_ ? files_->FindItem(existingPath) : nullptr),
                      ReplaceFactsOf(files_ ? files_->FindItem(movedPath) : nullptr));
    question.SetSingleFile(single);
    return question.exec();
}

int TGalleryForm::AskReplaceUpload(const QString &existingPath, const QString &localPath, bool single)
{
    if (AskReplaceHook)
        return AskReplaceHook(existingPath, localPath, single);
    const QFileInfo local(localPath);
    TReplaceFileFacts written;
    written.Name = local.fileName();
    written.Size = local.size();
    written.Date = EncodeDateTime(local.lastModified());
    TConfirmReplaceForm question(this);
    question.SetFiles(ReplaceFactsOf(files_ ? files_->FindItem(existingPath) : nullptr), written);
    question.SetSingleFile(single);
    return question.exec();
}

void TGalleryForm::MoveItems(const QList<TFileTreeItem *> &items, TFileTreeItem *target, TGalleryMoveView view)
{
    if (items.isEmpty() || !target || !IsPhoneConnected() || !files_ || Phone()->IsBusy() || Busy)
        return;
    T7650System *system = files_->System();
    TBasicReader *link = system ? system->Transport() : nullptr;
    if (!link)
        return;
    // Paths only from here on: any wait may rebuild the tree. A file that
    // lies in the target already stays as it is.
    const QString targetPath = target->GetPath();
    QStringList paths;
    for (const TFileTreeItem *item : items)
        if (item && !(item->Parent() && SamePath(item->Parent()->GetPath(), targetPath)))
            paths << item->GetPath();
    if (paths.isEmpty())
        return;
    const QPointer<TGalleryForm> self(this);
    QWidget *shown = view == gmvThumbs ? static_cast<QWidget *>(ui_->ThumbsPane->List())
                     : view == gmvGrid ? static_cast<QWidget *>(ui_->FilesPane->Grid())
                                       : static_cast<QWidget *>(ui_->FoldersTree);
    bool anyMoved = false;
    // Old path to new path of every file moved; the rows follow at the end,
    // in one change of the model.
    QHash<QString, QString> movedPaths;
    // Each file that did not go as asked, told at the end.
    QStringList failures;
    bool linkLost = false;
    {
        const TGalleryMoveBusy busy(*this);
        const TGalleryTransferScope scope(host_);
        const TBusyGuard linkBusy(link);
        // The view changes inside one update, painted now and then.
        TTransferPaintPacer painting(shown, MovePaintIntervalMs);
        ShowMoveText(GalleryFormTexts::tr("Moving files to \"%1\" folder").arg(targetPath));
        bool yesToAll = false;
        for (const QString &path : std::as_const(paths)) {
            ShowMoveText(GalleryFormTexts::tr("Moving item \"%1\"").arg(path));
            if (WaitAnimForm && WaitAnimForm->Cancelled)
                break;
            QCoreApplication::processEvents();
            if (!self)
                return;
            if (!files_ || !IsPhoneConnected()) {
                linkLost = true;
                break;
            }
            TFileTreeItem *item = files_->FindItem(path);
            TFileTreeItem *folder = files_->FindItem(targetPath);
            if (!item || !folder)
                continue;
            int status = 0;
            TFileTreeItem *moved = nullptr;
            TReplaceOutcome outcome = TReplaceOutcome::Kept;
            // Across drives the phone copies, and deletes the source only
            // once the copy is known to be there.
            const bool acrossDrives = path.at(0).toUpper() != targetPath.at(0).toUpper();
            try {
                moved = files_->MoveFile(item, folder, false, {}, false, status, outcome);
                if (!self)
                    return;
                if (status == fsAlreadyExists && files_) {
                    const QString existing = folder->GetPath() + item->Entry()->GetName();
                    const int answer = yesToAll ? raYes : AskReplace(existing, path, paths.size() == 1);
                    if (!self)
                        return;
                    if (answer == raCancel)
                        break;
                    if (answer == raNo || !files_)
                        continue;
                    yesToAll = yesToAll || answer == raYesToAll;
                    item = files_->FindItem(path);
                    folder = files_->FindItem(targetPath);
                    if (!item || !folder)
                        continue;
                    moved = files_->MoveFile(item, folder, true, {}, false, status, outcome);
                    if (!self)
                        return;
                }
            } catch (const std::exception &error) {
                CallLogger.Log(QStringLiteral("GalleryForm.MoveItems - ") + QString::fromUtf8(error.what()));
                continue;
            }
            const QString name = path.section(QLatin1Char('\\'), -1);
            if (moved && status == fsNoReply && !IsPhoneConnected()) {
                // The phone may have deleted the source with the answer
                // lost: never told as staying, which would invite a delete
                // of the only copy.
                failures << GalleryMoveSourceLostText(name, targetPath);
                anyMoved = true;
                linkLost = true;
                break;
            }
            if (!moved && outcome != TReplaceOutcome::Kept) {
                // The phone's answer was lost once the file was on its way:
                // it may be in the target, over a file of its name there.
                const bool over = outcome == TReplaceOutcome::Pending || outcome == TReplaceOutcome::MayBeReplaced
                    || outcome == TReplaceOutcome::Replaced;
                failures << GalleryMoveLostText(name, targetPath, over, acrossDrives);
                anyMoved = true;
                if (!files_ || !IsPhoneConnected()) {
                    linkLost = true;
                    break;
                }
                continue;
            }
            if (moved && status != fsDone) {
                // The file reached the target; the phone kept its source.
                failures << GalleryMoveSourceStaysLine(status, name, targetPath);
                anyMoved = true;
                continue;
            }
            if (status != fsDone || !moved) {
                // A file of that name the user chose to keep is no failure.
                if (status == fsAlreadyExists)
                    continue;
                if (!files_ || !IsPhoneConnected()) {
                    linkLost = true;
                    break;
                }
                failures << GalleryMoveFailureLine(status, name, targetPath);
                continue;
            }
            anyMoved = true;
            movedPaths.insert(path, moved->GetPath());
            painting.Step();
        }
        if (view != gmvFolderTree && !movedPaths.isEmpty())
            MovedRows(movedPaths, view);
        if (WaitAnimForm)
            WaitAnimForm->HideForm();
    }
    if (linkLost)
        failures.prepend(GalleryFormTexts::tr("Connection lost. The files not moved stay where they were."));
    if (!failures.isEmpty()) {
        host_.ShowMessageBox(QMessageBox::Warning, failures.join(u'\n'), QMessageBox::Ok);
        if (!self)
            return;
    }
    if (view == gmvFolderTree) {
        if (anyMoved)
            FillFoldersTree(FileModelKind(MediaKind));
        // The folder the first file came from is shown closed once empty.
        const QString firstFolder = paths.constFirst().left(paths.constFirst().lastIndexOf(QLatin1Char('\\')) + 1);
        if (const QModelIndex emptied = FoldersRows->IndexOfPath(firstFolder);
            emptied.isValid() && !FoldersRows->hasChildren(emptied))
            ui_->FoldersTree->collapse(emptied);
        if (files_)
            SelectFolderNode(files_->FindItem(targetPath));
        // A card may have come or gone while the link was held.
        RefreshMemoryCard();
        if (!self)
            return;
    }
    if (shown) {
        shown->setFocus();
        shown->update();
    }
    UpdateStatusBar();
    UpdateActionTexts();
}

void TGalleryForm::MovedRows(const QHash<QString, QString> &movedPaths, TGalleryMoveView view)
{
    const TFileTreeItem *current = CurrentFolder();
    const QString currentPath = current ? current->GetPath() : QString();
    QVector<TFileRec> rows;
    rows.reserve(FilesRows->RowCount());
    QList<int> changed;
    for (int row = 0; row < FilesRows->RowCount(); ++row) {
        TFileRec rec = *FilesRows->Row(row);
        const auto moved = movedPaths.constFind(rec.Path);
        if (moved != movedPaths.cend()) {
            // A row stays while the view still shows the file's new folder
            // (the whole storage, or a folder above it).
            if (!moved->contains(currentPath, Qt::CaseInsensitive))
                continue;
            rec.Path = *moved;
            rec.VolumeId = 0;
            if (const TFileTreeItem *item = files_ ? files_->FindItem(*moved) : nullptr)
                rec.Take(*files_, *item);
            changed << int(rows.size());
        }
        rows.append(std::move(rec));
    }
    FilesRows->SetRows(std::move(rows));
    if (view == gmvThumbs)
        for (int row : std::as_const(changed))
            ui_->ThumbsPane->UpdateTile(row, false);
}

// ---- drags out of the grid and the list ----

void TGalleryForm::FilesGridDrag()
{
    auto *data = new QMimeData;
    data->setData(GalleryDragFormat, QByteArray());
    RunViewDrag(ui_->FilesPane->Grid(), data, Qt::MoveAction);
}
void TGalleryForm::RunViewDrag(QWidget *source, QMimeData *data, Qt::DropAction action)
{
    if (RunDrag) {
        RunDrag(data, action);
        delete data;
        return;
    }
    auto *drag = new QDrag(source);
    drag->setMimeData(data);
    drag->exec(action, action);
}
void TGalleryForm::ThumbsListDrag(Qt::MouseButtons buttons)
{
    auto *data = new QMimeData;
    Qt::DropAction action = Qt::MoveAction;
    if (buttons == Qt::LeftButton) {
        // To the phone tree, which moves the selected files.
        data->setData(GalleryDragFormat, QByteArray());
    } else if (buttons == Qt::RightButton) {
        // The local copies to other programs, as copies.
        const QStringList files = ui_->ThumbsPane->SelectedLocalCopies();
        if (files.isEmpty()) {
            delete data;
            return;
        }
        QList<QUrl> urls;
        for (const QString &file : files)
            urls << QUrl::fromLocalFile(file);
        data->setUrls(urls);
        action = Qt::CopyAction;
    } else {
        delete data;
        return;
    }
    RunViewDrag(ui_->ThumbsPane->List(), data, action);
}
