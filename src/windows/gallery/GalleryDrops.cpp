// Drags out of the gallery's grid and thumbnail list, and files dropped on
// them from the desktop.

#include "windows/gallery/GallerySection.h"
#include "ui_GalleryUnit.h"

#include "link/media/MediaDetection.h"
#include "link/phone/FileTree.h"
#include "services/files/n7650files.h"
#include "windows/gallery/GalleryUnit.h"
#include "windows/gallery/panes/GalleryFilesGrid.h"
#include "windows/gallery/panes/GalleryFilesModel.h"
#include "windows/gallery/panes/GalleryFilesPane.h"
#include "windows/gallery/panes/GalleryThumbs.h"

#include <QDrag>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

namespace {

// The phone tree knows the grid's and the list's drags by their source;
// the data only has to say that it is no desktop file.
const QString GalleryDragFormat = QStringLiteral("application/x-zandrel-gallery-files");

// Hands the desktop drops on a view's viewport to the window.
class TGalleryDesktopDrops : public QObject
{
public:
    TGalleryDesktopDrops(TGalleryForm &form, QWidget *view) : QObject(view), form_(form), view_(view) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return form_.DesktopDropEvent(view_, static_cast<QDropEvent *>(event));
        default:
            return false;
        }
    }

private:
    TGalleryForm &form_;
    QWidget *view_;
};

} // namespace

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
        // Whether a drop is taken is decided drop by drop.
        view->viewport()->setAcceptDrops(true);
        view->viewport()->installEventFilter(new TGalleryDesktopDrops(*this, view));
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

bool TGalleryForm::DesktopDropEvent(QWidget *view, QDropEvent *event)
{
    // Drags of the window's own views are the phone tree's business.
    if (event->source() || !event->mimeData() || !event->mimeData()->hasUrls())
        return false;
    const TFileTreeItem *folder = CurrentFolder();
    const bool open =
        IsPhoneConnected() && !Busy
        && (view == ui_->FilesPane->Grid() || (folder && !folder->GetPath().isEmpty()));
    if (event->type() != QEvent::Drop) {
        if (!open)
            return false;
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return true;
    }
    event->acceptProposedAction();
    if (!open)
        return true;
    const QStringList files = GalleryDroppedFiles(event->mimeData()->urls(), MediaKind);
    if (files.isEmpty())
        return true;
    const int kind = FileModelKind(MediaKind);
    // Each kind goes through its own writer to where the Add button writes.
    if (kind == pmkImages)
        FilesViewMode == 1 ? WriteImagesToThumbnails(addButtonLocation_, &files)
                           : WriteImages(addButtonLocation_, &files);
    else if (kind == pmkSounds || kind == pmkVideos)
        WriteFiles(files, addButtonLocation_, kind, kind, false, FilesViewMode == 1);
    return true;
}
