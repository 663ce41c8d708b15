/*
 * Carries out the gallery's sharing commands through the context interface, which supplies the
 * rows, the selection, the file manager and the host. Copy and e-mail start from a row's phone
 * path and go on only when GalleryLocalCopy names a local file for it. Paste runs the other way:
 * the clipboard image is saved to a temporary folder and its path handed to AddPictures. A command
 * that lacks something it needs returns without a message.
 */
#include "windows/gallery/GalleryShareCommands.h"

#include "link/core/TraceLog.h"
#include "link/media/PictureFiles.h"
#include "link/phone/FileTree.h"
#include "services/files/n7650files.h"
#include "shell/AFQuickMail.h"
#include "shell/DesktopHandoff.h"
#include "shell/MainIntf.h"
#include "shell/SharedDialogs.h"
#include "shell/ShellHost.h"
#include "windows/gallery/GalleryContext.h"
#include "windows/gallery/GalleryRows.h"
#include "windows/gallery/panes/GalleryFilesModel.h"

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

// "Picture.jpg", or "Picture (n).jpg" with the first n the folder does not
// hold yet.
QString UniquePictureName(const TFileTreeItem *folder)
{
    // A null folder counts as empty, so the first name is free. Case is ignored: "picture.JPG" in
    // the folder blocks "Picture.jpg".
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
    // With "Picture.jpg" and "Picture (1).jpg" taken, the loop tests both and stops at "Picture
    // (2).jpg".
    for (int n = 1; taken(name); ++n)
        name = QStringLiteral("Picture (%1).jpg").arg(n);
    return name;
}

} // namespace

TGalleryShareCommands::TGalleryShareCommands(IGalleryContext &context) : context_(context)
{
}

void TGalleryShareCommands::CopyButtonClick()
{
    try {
        const int row = context_.FocusedFileRow();
        const TFileRec *rec = row >= 0 ? context_.FileRows().Row(row) : nullptr;
        if (!rec || rec->Picture.isNull())
            return;
        // The row's picture is the view's small copy; the clipboard gets the
        // whole one.
        QImage picture;
        if (const QString local = GalleryLocalCopy(context_.Files(), rec->Path);
            !local.isEmpty() && LoadBitmapFromFile(picture, local))
            QGuiApplication::clipboard()->setImage(picture);
    } catch (const std::exception &error) {
        CallLogger.Log(QStringLiteral("GalleryForm.CopyButtonClick - ") + QString::fromUtf8(error.what()));
    }
}

void TGalleryShareCommands::PasteButtonClick()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    TFileManager *files = context_.Files();
    if (!data || !data->hasImage() || !files)
        return;
    const QImage picture = qvariant_cast<QImage>(data->imageData());
    if (picture.isNull())
        return;
    // The folder the Add button's writer fills.
    const TFileTreeItem *folder = files->FindItem(context_.AddButtonFolder());
    // The directory and the picture in it are deleted when this method ends, so AddPictures has to
    // be done with the file by the time it returns.
    QTemporaryDir dir;
    const QString local = dir.filePath(UniquePictureName(folder));
    if (!dir.isValid() || !SaveGraphicToFile(picture, local))
        return;
    context_.AddPictures({local});
}

void TGalleryShareCommands::EmailItemClick()
{
    TAFQuickMail *mailer = context_.Host().QuickMailer();
    if (!mailer)
        return;
    QList<int> rows = context_.SelectedRows();
    // The selection may come in any order; ascending row numbers put the attachments in the order
    // of the view.
    std::sort(rows.begin(), rows.end());
    QStringList attachments;
    for (int row : std::as_const(rows))
        if (const TFileRec *rec = context_.FileRows().Row(row))
            if (const QString local = GalleryLocalCopy(context_.Files(), rec->Path); !local.isEmpty())
                attachments << local;
    if (attachments.isEmpty())
        return;
    // The mailer is the host's and not made here, so whatever its fields still hold is cleared
    // before the attachments go in.
    mailer->ToEmail.clear();
    mailer->ToCCEmail.clear();
    mailer->ToBCCEmail.clear();
    mailer->TextToSend.clear();
    mailer->Subject.clear();
    mailer->FileNames = attachments;
    mailer->Send();
}

void TGalleryShareCommands::HelpButtonClick()
{
    // The hook is a static that may be unset; the button then does nothing.
    if (TWMessageForm::HelpHook)
        TWMessageForm::HelpHook(context_.DialogParent(), GalleryHelpContext);
}

void TGalleryShareCommands::SupportButtonClick()
{
    OpenURL(SupportUrlOf(context_.Host().Services()));
}
