// Opening a file of the Files page (Enter, double click, "Preview"): a read
// picture in the full-window preview, an unread one read first, a melody
// or video played; the preview panel's read button and link; and adding
// files from the folder tree's menu.

#include "windows/gallery/GalleryCommands.h"
#include "ui_GalleryUnit.h"
#include "windows/gallery/GalleryUnit.h"

#include "link/phone/FileTree.h"
#include "link/phone/Phone.h"
#include "services/files/n7650files.h"
#include "shell/MainIntf.h"
#include "shell/ShellHost.h"
#include "windows/gallery/GalleryRows.h"
#include "windows/gallery/Preview.h"
#include "windows/gallery/panes/GalleryFilesGrid.h"
#include "windows/gallery/panes/GalleryFilesModel.h"
#include "windows/gallery/panes/GalleryFilesPane.h"
#include "windows/gallery/panes/GalleryPreviewPane.h"
#include "windows/gallery/panes/GalleryThumbs.h"

#include <QAction>
#include <QFileInfo>
#include <QImageReader>
#include <QMessageBox>

void TGalleryForm::ConnectOpenCommands()
{
    // A double click on either viewer opens what it shows.
    connect(ui_->PreviewPane, &TGalleryPreviewPane::OpenRequested, this, [this] {
        // Each page has a focus of its own, so the page shown decides whether the tree's node or
        // the file row is opened.
        if (ShowMode == 1)
            FoldersTreeDblClick(FocusedFolderNode());
        else
            OpenItem(FocusedFileRow());
    });
    connect(ui_->PreviewPane, &TGalleryPreviewPane::ReadFileRequested, this, &TGalleryForm::btnReadFileClick);
}

// Serves the double click and Enter of both file views as well as the preview panel. While another
// command runs, or when the row has no record, the request is ignored.
void TGalleryForm::OpenItem(int row)
{
    const TFileRec *rec = FilesRows->Row(row);
    if (!rec || Busy)
        return;
    if (MediaKind == 0) {
        const TFileTreeItem *item = files_ ? files_->FindItem(rec->Path) : nullptr;
        const TMobileFile *file = item ? item->Entry() : nullptr;
        // A recorded local copy may have been deleted from the disk since; the picture is then
        // read from the phone again instead of being opened.
        if (!file || file->LocalPath.isEmpty() || !QFileInfo::exists(file->LocalPath))
            ReadCurrentBodyItemClick();
        else
            OpenPicture(rec->Path);
        return;
    }
    // Melodies and videos play only while the Play button is enabled, so opening a row obeys the
    // same condition as the button.
    if ((MediaKind == 1 || MediaKind == 2) && Action("PlayButton")->isEnabled())
        PlayItemClick();
}

void TGalleryForm::PreviewItemClick()
{
    const int row = FocusedFileRow();
    const TFileRec *rec = FilesRows->Row(row);
    // Checks for a local copy first, because OpenItem on an unread picture would start reading it
    // from the phone.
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
    // Only a size known to be zero is refused. A format that does not tell its size gives an
    // invalid QSize and passes.
    if (const QSize size = reader.size(); size.isValid() && (size.width() == 0 || size.height() == 0))
        return;
    // The preview is modal and lives for this one look.
    const QPointer<TGalleryForm> self(this);
    TPreviewForm preview(this);
    // The dialog lives on the stack, so the pointer is good only until this method returns. It
    // must be set before ShowInPreview, which writes through it.
    Preview = &preview;
    preview.OnNavigate = [self](int code) {
        if (self)
            self->NavigatePreview(code);
    };
    ShowInPreview(file);
    // Runs its own event loop, in which OnNavigate brings the steps back to NavigatePreview until
    // the dialog closes.
    preview.exec();
    if (self)
        Preview = nullptr;
}

void TGalleryForm::AddFilesItemClick()
{
    TFileTreeItem *folder = CurrentFolder();
    if (!folder || !files_ || !IsPhoneConnected() || Busy)
        return;
    // The drive is taken before the dialog opens, and the folder pointer is not used after it.
    const int location = files_->GetDriveKind(folder->GetPath());
    const int kind = FileModelKind(MediaKind);
    // A media kind outside 0 to 2 has no dialog, and the adding is skipped.
    TGalleryOpenDialog *dialog = MediaKind == 0   ? &OpenImageDialog
                                 : MediaKind == 1 ? &OpenMelodyDialog
                                 : MediaKind == 2 ? &OpenVideoDialog
                                                  : nullptr;
    const QPointer<TGalleryForm> self(this);
    if (dialog && dialog->Execute(this, host_.Services().FileDialog) && self && FilesViewMode == 0) {
        // Compared with the number written to word the report, for example 3 written of 5 chosen.
        const int chosen = int(dialog->Files.size());
        const int written = kind == pmkImages ? WriteImages(location) : WriteMediaFiles(location, kind);
        if (!self)
            return;
        if (ShowMode == 1)
            FillTreeView();
        if (const QString report = GalleryAddedText(kind, written, chosen); !report.isEmpty())
            host_.ShowMessageBox(QMessageBox::Information, report, QMessageBox::Ok);
    }
    // Done after a cancel too, but not once the window is gone.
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
