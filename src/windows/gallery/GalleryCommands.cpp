// The gallery's commands on the Files page: the Read button and its
// drop-down over the grid and the list, the Add button with its drop-down
// and the Insert key, opening a row (a read picture in the full-window
// preview, an unread one read first) and playing a melody or video with the
// desktop's player. Each hands the rows to the transfers, which find them
// again by path after every wait; only the local copy is handed to the
// desktop, which opens it by content and never runs a file.

#include "windows/gallery/GalleryCommands.h"
#include "ui_GalleryUnit.h"
#include "windows/gallery/GalleryUnit.h"

#include "link/core/TraceLog.h"
#include "link/phone/FileTree.h"
#include "link/phone/Phone.h"
#include "link/phone/n7650sys.h"
#include "link/transport/BasicReader.h"
#include "services/files/n7650files.h"
#include "shell/DesktopHandoff.h"
#include "shell/MainIntf.h"
#include "shell/ShellHost.h"
#include "shell/controls/BarControls.h"
#include "shell/controls/SoundModule.h"
#include "shell/controls/Wait2.h"
#include "windows/gallery/GalleryRows.h"
#include "windows/gallery/GalleryTexts.h"
#include "windows/gallery/GalleryTransfers.h"
#include "windows/gallery/Preview.h"
#include "windows/gallery/panes/GalleryFilesGrid.h"
#include "windows/gallery/panes/GalleryFilesModel.h"
#include "windows/gallery/panes/GalleryFilesPane.h"
#include "windows/gallery/panes/GalleryThumbs.h"

#include <QAction>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QToolBar>

#include <exception>

namespace {

// The Files notebook's page that shows a listing's progress.
constexpr int ProcessPageIndex = 1;

// The open dialog of the window's kind; none for all kinds.
TGalleryOpenDialog *OpenDialogOfKind(TGalleryForm &form)
{
    switch (form.MediaKind) {
    case 0:
        return &form.OpenImageDialog;
    case 1:
        return &form.OpenMelodyDialog;
    case 2:
        return &form.OpenVideoDialog;
    default:
        return nullptr;
    }
}

} // namespace

QString GalleryAddedText(int fileModelKind, int written, int chosen)
{
    if (written <= 0)
        return {};
    const char *text = fileModelKind == pmkSounds
        ? QT_TRANSLATE_NOOP("TGalleryForm", "%1 of %2 melodies added successfully")
        : fileModelKind == pmkVideos ? QT_TRANSLATE_NOOP("TGalleryForm", "%1 of %2 videos added successfully")
                                     : QT_TRANSLATE_NOOP("TGalleryForm", "%1 of %2 images added successfully.");
    return GalleryFormTexts::tr(text).arg(written).arg(chosen);
}

void TGalleryForm::ConnectCommands()
{
    // The table's rows run the commands; what is left is the window's own:
    // the overview's link and the read drop-down.
    connect(ui_->lbReadGallery, &QLabel::linkActivated, this, [this] { lbReadGalleryClick(); });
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
    if (views_->FilesView() == gfvThumbnails)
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
    if (views_->Page() != gpFolderTree)
        SelectCurrentFolderInPhoneTree();
}

void TGalleryForm::ReadCurrentBodyItemClick()
{
    const int row = FocusedFileRow();
    if (row < 0)
        return;
    if (views_->FilesView() == gfvThumbnails)
        ReadFileList({row});
    else if (views_->FilesView() == gfvDetails)
        ReadCurrentFile({row});
}

void TGalleryForm::ReadRowBodies(bool all)
{
    if (views_->FilesView() != gfvDetails && views_->FilesView() != gfvThumbnails)
        return;
    QList<int> rows;
    // "All" takes every row in either view, even with nothing selected.
    if (all) {
        for (int row = 0; row < FilesRows->RowCount(); ++row)
            rows << row;
    } else {
        QItemSelectionModel *selection = views_->FilesView() == gfvDetails ? ui_->FilesPane->Grid()->selectionModel()
                                                                           : ui_->ThumbsPane->List()->selectionModel();
        for (const QModelIndex &index : selection->selectedRows(gcName))
            rows << index.row();
        std::sort(rows.begin(), rows.end());
    }
    if (views_->FilesView() == gfvDetails)
        ReadCurrentFile(rows);
    else
        ReadFileList(rows);
}

void TGalleryForm::AddButtonClick(int location)
{
    if (!IsPhoneConnected() || !files_ || Busy)
        return;
    const int kind = FileModelKind(MediaKind);
    TGalleryOpenDialog *dialog = OpenDialogOfKind(*this);
    const QPointer<TGalleryForm> self(this);
    if (dialog && dialog->Execute(this, host_.Services().FileDialog) && self) {
        const int chosen = int(dialog->Files.size());
        int written = 0;
        if (views_->FilesView() == gfvThumbnails)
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
    if (system && system->Transport() && !system->Transport()->Busy && system->ScanMemoryCard(QChar(), true))
        FollowCardInPhone();
}

void TGalleryForm::CreateReadMenu()
{
    ReadMenu = new QMenu(this);
    ReadMenu->setObjectName(QStringLiteral("ReadMenu"));
    ReadMenu->setAccessibleName(tr("Read"));
    for (const char *name : {"ReadButton", "ReadCurrentFileItem", "ReadSelectedFilesItem", "ReadAllFilesItem"})
        ReadMenu->addAction(Action(name));
    connect(ReadMenu, &QMenu::aboutToShow, this, &TGalleryForm::UpdateActionTexts);
    SetBarDropDown(FilesToolBar, Action("ReadButton"), ReadMenu);
}

void TGalleryForm::OpenItem(int row)
{
    const TFileRec *rec = FilesRows->Row(row);
    if (!rec || Busy)
        return;
    if (MediaKind == 0) {
        const TFileTreeItem *item = rec->Resolve(files_);
        const TMobileFile *file = item ? item->Entry() : nullptr;
        if (!file || file->LocalPath.isEmpty() || !QFileInfo::exists(file->LocalPath))
            ReadCurrentBodyItemClick();
        else
            OpenPicture(rec->Path);
        return;
    }
    if ((MediaKind == 1 || MediaKind == 2) && Action("PlayButton")->isEnabled())
        PlayItemClick();
}

void TGalleryForm::PreviewItemClick()
{
    const int row = FocusedFileRow();
    const TFileRec *rec = FilesRows->Row(row);
    if (rec && !LocalCopyOf(rec->Path).isEmpty())
        OpenItem(row);
}

void TGalleryForm::OpenPicture(const QString &path)
{
    const TFileTreeItem *item = files_ ? files_->FindItem(path) : nullptr;
    const TMobileFile *file = item ? item->Entry() : nullptr;
    if (!file || file->LocalPath.isEmpty())
        return;
    QImageReader reader(file->LocalPath);
    reader.setAutoTransform(true);
    if (const QSize size = reader.size(); size.isValid() && (size.width() == 0 || size.height() == 0))
        return;
    // The preview is modal and lives for this one look; its steps go
    // through the view on show.
    const QPointer<TGalleryForm> self(this);
    TPreviewForm preview(this);
    steps_->Attach(&preview);
    steps_->Show(*file);
    preview.exec();
    if (self)
        steps_->Attach(nullptr);
}

void TGalleryForm::AddFilesItemClick()
{
    TFileTreeItem *folder = CurrentFolder();
    if (!folder || !files_ || !IsPhoneConnected() || Busy)
        return;
    const int location = files_->GetDriveKind(folder->GetPath());
    const int kind = FileModelKind(MediaKind);
    TGalleryOpenDialog *dialog = OpenDialogOfKind(*this);
    const QPointer<TGalleryForm> self(this);
    if (dialog && dialog->Execute(this, host_.Services().FileDialog) && self && views_->FilesView() == gfvDetails) {
        const int chosen = int(dialog->Files.size());
        const int written = kind == pmkImages ? WriteImages(location) : WriteMediaFiles(location, kind);
        if (!self)
            return;
        if (views_->Page() == gpFolderTree)
            FillTreeView();
        if (const QString report = GalleryAddedText(kind, written, chosen); !report.isEmpty())
            host_.ShowMessageBox(QMessageBox::Information, report, QMessageBox::Ok);
    }
    if (self)
        RefreshMemoryCard();
}

void TGalleryForm::btnReadFileClick()
{
    if (SelectedFileRows().size() > 1)
        ReadRowBodies(false);
    else
        ReadCurrentBodyItemClick();
}

QString TGalleryForm::LocalCopyOf(const QString &path) const
{
    return GalleryLocalCopy(files_, path);
}

void TGalleryForm::PlayItemClick()
{
    const bool sound = HasSoundOutput ? HasSoundOutput() : ::HasSoundOutput();
    if (MediaKind == 1 && !sound) {
        host_.ShowMessageBox(QMessageBox::Warning, GalleryFormTexts::tr("No sound devices are present in the system!"),
                             QMessageBox::Ok);
        return;
    }
    const int row = FocusedFileRow();
    const TFileRec *rec = row >= 0 ? FilesRows->Row(row) : nullptr;
    if (!rec)
        return;
    const QString path = rec->Path;
    const QPointer<TGalleryForm> self(this);
    QString local = LocalCopyOf(path);
    if (local.isEmpty() && IsPhoneConnected()) {
        const char *question = MediaKind == 2
            ? QT_TRANSLATE_NOOP("TGalleryForm", "To playback the video you need read it from the phone. Proceed?")
            : QT_TRANSLATE_NOOP("TGalleryForm", "To playback the melody you need read it from the phone. Proceed?");
        if (host_.ShowMessageBox(QMessageBox::Question, GalleryFormTexts::tr(question),
                                 QMessageBox::Yes | QMessageBox::No)
            != QMessageBox::Yes)
            return;
        if (!self)
            return;
        // The focused file is read, whether or not it is selected: the
        // selection may not hold it, and asking again would loop.
        ReadCurrentBodyItemClick();
        if (!self)
            return;
        local = LocalCopyOf(path);
    }
    if (local.isEmpty())
        return;
    OpenLocalCopy(local);
    UpdateActionTexts();
}
