// Setting a read picture as the phone's wallpaper or operator logo.

#include "windows/gallery/GalleryWallpaper.h"

#include "link/core/TraceLog.h"
#include "link/media/MbmWriter.h"
#include "link/media/PictureFiles.h"
#include "link/phone/FileTree.h"
#include "link/phone/n7650sys.h"
#include "link/transport/BasicReader.h"
#include "platform/ProgramDir.h"
#include "services/files/n7650files.h"
#include "shell/ShellHost.h"
#include "shell/controls/Wait2.h"
#include "windows/gallery/GalleryCommands.h"
#include "windows/gallery/GalleryFilesModel.h"
#include "windows/gallery/GalleryRows.h"
#include "windows/gallery/GalleryTexts.h"
#include "windows/gallery/GalleryTransfers.h"
#include "windows/gallery/GalleryUnit.h"

#include <QDir>
#include <QPointer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>

#include <optional>

namespace {

// The phone's folder of the wallpaper and operator-logo files.
const QString PhoneDataFolder = QStringLiteral("C:\\system\\Data\\");
// The new file is uploaded under this suffix first, so that the phone keeps
// its old one until the new one is whole.
const QString UploadSuffix = QStringLiteral(".new");
// The phone reads the new file only after a short rest of the link.
constexpr int SettleMs = 200;

} // namespace

// Fits a picture to the phone's size without ever enlarging one that already fits. For a size of
// 100 by 50, an 80 by 40 picture is returned as it is, while one of 200 by 50 is squeezed to
// exactly 100 by 50, its proportions not kept.
QImage PrepareWallpaperBitmap(const QImage &picture, const QSize &size)
{
    if (picture.isNull())
        return {};
    if (picture.width() <= size.width() && picture.height() <= size.height())
        return picture;
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Turns a local picture into an MBM file in the program's Data folder and returns its path. Any
// failure gives an empty string, which callers take as the sign to stop; only a failure to make
// the folder or write the file is logged.
QString MakeWallpaperData(const QString &picturePath, const QSize &size, const QString &fileName)
{
    if (picturePath.isEmpty() || !QFileInfo::exists(picturePath))
        return {};
    QImage picture;
    if (!LoadBitmapFromFile(picture, picturePath))
        return {};
    const QImage bitmap = PrepareWallpaperBitmap(picture, size);
    const QString folder = Zandrel::ProgramPath(QStringLiteral("Data"));
    QString error;
    const QString path = QDir(folder).filePath(fileName);
    // The folder is made first, and the write is not tried without it; in that case the logged
    // error text is empty. The same bitmap is passed twice, so the file gets two equal pictures.
    if (!QDir().mkpath(folder) || !WriteMbmColor16(path, {bitmap, bitmap}, &error)) {
        CallLogger.Log(QStringLiteral("GalleryForm.MakeWallpaperData - ") + path + QStringLiteral(": ") + error);
        return {};
    }
    return path;
}

QString TGalleryForm::MakeWallpaperMBM(const QString &picturePath)
{
    // The file name chosen here is also the name on the phone, because WriteWallpaperFile builds
    // its target from the local file's name.
    return MakeWallpaperData(picturePath, WallpaperSize, QString::fromLatin1(WallpaperFileName));
}

QString TGalleryForm::MakeOperatorLogo(const QString &picturePath)
{
    return MakeWallpaperData(picturePath, OperatorLogoSize, QString::fromLatin1(OperatorLogoFileName));
}

// Sends the converted file to the phone's data folder and returns true only if it got its final
// name there and the form still exists. A missing file, phone or service gives false without a
// message; a busy link is told to the user.
bool TGalleryForm::WriteWallpaperFile(const QString &localPath)
{
    if (localPath.isEmpty() || !QFileInfo::exists(localPath) || !IsPhoneConnected() || !files_)
        return false;
    T7650System *system = files_->System();
    TBasicReader *link = system ? system->Transport() : nullptr;
    if (!link || link->Busy) {
        host_.ShowMessageBox(QMessageBox::Warning, GalleryFormTexts::tr("Phone is busy. Try again after a time."),
                             QMessageBox::Ok);
        return false;
    }
    QFile local(localPath);
    const QByteArray bytes = local.open(QIODevice::ReadOnly) ? local.readAll() : QByteArray();
    // An empty file would only take the phone's good one away.
    if (bytes.isEmpty())
        return false;

    const QString name = QFileInfo(localPath).fileName();
    const QString target = PhoneDataFolder + name;
    const QString upload = target + UploadSuffix;
    // The form can be destroyed while events are handled during the transfer or the rest after it.
    // This pointer then turns null, and members must not be touched until it has been tested.
    const QPointer<TGalleryForm> self(this);
    // Held in optionals so that both can be ended before the message box, while an early return
    // still ends them through their destructors.
    std::optional<TGalleryTransferScope> scope;
    scope.emplace(host_, GalleryFormTexts::tr("Writing wallpaper image..."), 1);
    std::optional<TBusyGuard> busy;
    busy.emplace(link);
    // Holds the guarded pointer by value; once the form is gone, it asks for the transfer to be
    // cancelled instead of calling into it.
    const TFilePartProgress progress = [self](const QString &file, qint32 part, qint32 parts, quint8 operation,
                                              bool &cancel) {
        if (self)
            self->ShowPartProgress(pmkImages, file, part, parts, operation, cancel);
        else
            cancel = true;
    };

    int status = fsDone;
    // The old file went before the new one failed to take its place.
    bool oldGone = false;
    if (!system->FolderExists(PhoneDataFolder)) {
        status = system->CreateFolder(PhoneDataFolder);
        // A folder that exists by now is as good as one just created, so this answer does not stop
        // the upload.
        if (status == fsAlreadyExists)
            status = fsDone;
    }
    if (!self)
        return false;
    if (status == fsDone) {
        // For a local file named a.mbm this uploads a.mbm.new, so a transfer that breaks off does
        // not touch a.mbm. What it leaves under the suffix is deleted below.
        status = system->UploadFile(upload, bytes, false, progress);
        if (status != fsDone) {
            system->DeleteFile(upload);
        } else {
            // Only a whole new file takes the old one's place.
            system->DeleteFile(target);
            status = system->RenameFile(upload, target);
            oldGone = status != fsDone;
            if (status == fsDone) {
                system->NotifyUploadDone(QString());
                if (WaitForm2)
                    WaitForm2->SetFullPosition(1);
            }
        }
    }
    // A local event loop waits out the 200 ms while the window goes on handling events, which is
    // why the form is tested again straight after it. The rest is taken after a failure too.
    QEventLoop settle;
    QTimer::singleShot(SettleMs, &settle, &QEventLoop::quit);
    settle.exec();
    if (!self)
        return false;
    // The link is released and the progress display ended before any message box, so neither lasts
    // until the user answers.
    busy.reset();
    scope.reset();
    // A cancel is the user's own; anything else is told.
    if (status != fsDone && status != fsCancelled) {
        const bool linkLost = !IsPhoneConnected();
        QString text = GalleryWriteFailuresText({GalleryWriteFailureLine(status, name, target)}, linkLost);
        // Drops the last line of the text: "a\nb\nc" becomes "a\nb".
        if (oldGone)
            text = text.section(u'\n', 0, -2);
        host_.ShowMessageBox(QMessageBox::Warning, text, QMessageBox::Ok);
    }
    return status == fsDone && self;
}

// Runs the whole chain for the focused row: local copy, conversion, write, message. Each step ends
// the command quietly when it has no result; WriteWallpaperFile has by then told the user what it
// reports itself.
void TGalleryForm::SetPhoneWallpaper(bool operatorLogo)
{
    const int row = FocusedFileRow();
    const TFileRec *rec = row >= 0 ? FilesRows->Row(row) : nullptr;
    // The row may outlast its file in the tree, so both are needed before anything is read.
    if (!rec || !RowFile(files_, *rec))
        return;
    const QString local = LocalCopyOf(rec->Path);
    if (local.isEmpty())
        return;
    const QString converted = operatorLogo ? MakeOperatorLogo(local) : MakeWallpaperMBM(local);
    if (converted.isEmpty())
        return;
    const QPointer<TGalleryForm> self(this);
    // The write handles events, so the form is tested before host_ is used. The row's record is
    // not used after this point either; the name below comes from the converted file.
    if (!WriteWallpaperFile(converted) || !self)
        return;
    const QString name = QFileInfo(converted).fileName();
    const QString text = operatorLogo
        ? GalleryFormTexts::tr("%1 was set successfully as a operator logo! Note, you should restart your phone "
                               "to see new wallpaper.")
        : GalleryFormTexts::tr("%1 was set successfully as a wallpaper!");
    host_.ShowMessageBox(QMessageBox::Information, text.arg(name), QMessageBox::Ok);
}

void TGalleryForm::WallpaperItemClick()
{
    SetPhoneWallpaper(false);
}

void TGalleryForm::OperatorLogoItemClick()
{
    SetPhoneWallpaper(true);
}
