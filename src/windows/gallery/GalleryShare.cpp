// Sharing read gallery files: the clipboard (copy and paste), e-mail, help
// and web support.

#include "windows/gallery/GalleryUnit.h"

#include "link/core/TraceLog.h"
#include "link/media/PictureFiles.h"
#include "link/phone/FileTree.h"
#include "services/files/n7650files.h"
#include "shell/AFQuickMail.h"
#include "shell/DesktopHandoff.h"
#include "shell/MainIntf.h"
#include "shell/SharedDialogs.h"
#include "shell/ShellHost.h"
#include "windows/gallery/GalleryFilesModel.h"
#include "windows/gallery/GalleryRows.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>

#include <algorithm>
#include <exception>

namespace {

constexpr int GalleryHelpContext = 44000;

// "Picture.jpg", or "Picture (n).jpg" with the first n the folder does not
// hold yet.
QString UniquePictureName(const TFileTreeItem *folder)
{
    // Names are compared without regard to case, so "PICTURE.JPG" also blocks "Picture.jpg".
    // Children without an entry are ignored, and with no folder every name counts as free.
    const auto taken = [folder](const QString &name) {
        if (!folder)
            return false;
        for (int i = 0; i < folder->GetChildCount(); ++i)
            if (const TFileTreeItem *child = folder->GetChild(i);
                child->Entry() && child->Entry()->GetName().compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    QString name = QStringLiteral("Picture.jpg");
    // With "Picture.jpg" and "Picture (1).jpg" in the folder the result is "Picture (2).jpg". The
    // loop ends because the folder has a finite number of children.
    for (int n = 1; taken(name); ++n)
        name = QStringLiteral("Picture (%1).jpg").arg(n);
    return name;
}

} // namespace

void TGalleryForm::CopyButtonClick()
{
    try {
        const int row = FocusedFileRow();
        const TFileRec *rec = row >= 0 ? FilesRows->Row(row) : nullptr;
        // With no focused row, or a row that has no picture, the clipboard keeps what it held.
        if (!rec || rec->Picture.isNull())
            return;
        // The row's picture is the view's small copy; the clipboard gets the
        // whole one.
        QImage picture;
        // The clipboard is changed only once the local copy has been decoded; the small picture is
        // not used in its place.
        if (const QString local = LocalCopyOf(rec->Path); !local.isEmpty() && LoadBitmapFromFile(picture, local))
            QGuiApplication::clipboard()->setImage(picture);
    } catch (const std::exception &error) {
        CallLogger.Log(QStringLiteral("GalleryForm.CopyButtonClick - ") + QString::fromUtf8(error.what()));
    }
}

void TGalleryForm::PasteButtonClick()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasImage() || !files_)
        return;
    const QImage picture = qvariant_cast<QImage>(data->imageData());
    // The clipboard may announce an image that does not convert to a QImage, which leaves a null
    // picture here.
    if (picture.isNull())
        return;
    // The folder the Add button's writer fills.
    const TFileTreeItem *folder = files_->FindItem(WriteTargetPath(addButtonLocation_, pmkImages));
    // The temporary folder and the picture in it are deleted when this method returns, so the
    // local path is good only during the writer calls below.
    QTemporaryDir dir;
    const QString local = dir.filePath(UniquePictureName(folder));
    if (!dir.isValid() || !SaveGraphicToFile(picture, local))
        return;
    const QStringList files{local};
    // The writer follows the view: 1 is the thumbnail list, anything else the details grid. Both
    // get the same location and the one-file list.
    if (FilesViewMode == 1)
        WriteImagesToThumbnails(addButtonLocation_, &files);
    else
        WriteImages(addButtonLocation_, &files);
}

void TGalleryForm::EmailItemClick()
{
    TAFQuickMail *mailer = host_.QuickMailer();
    if (!mailer)
        return;
    QList<int> rows = SelectedRows();
    // Sorting puts the attachments in the order of the rows in the view rather than in the order
    // the selection was given.
    std::sort(rows.begin(), rows.end());
    QStringList attachments;
    for (int row : std::as_const(rows))
        if (const TFileRec *rec = FilesRows->Row(row))
            if (const QString local = LocalCopyOf(rec->Path); !local.isEmpty())
                attachments << local;
    if (attachments.isEmpty())
        return;
    // The mailer comes from the host and is not made anew here, so addresses, text and subject are
    // emptied to keep anything from an earlier message out of this one.
    mailer->ToEmail.clear();
    mailer->ToCCEmail.clear();
    mailer->ToBCCEmail.clear();
    mailer->TextToSend.clear();
    mailer->Subject.clear();
    mailer->FileNames = attachments;
    mailer->Send();
}

void TGalleryForm::HelpButtonClick()
{
    // Help is shown through a hook that may not be set; the button then does nothing.
    if (TWMessageForm::HelpHook)
        TWMessageForm::HelpHook(this, GalleryHelpContext);
}

void TGalleryForm::SupportButtonClick()
{
    OpenURL(SupportUrlOf(host_.Services()));
}
