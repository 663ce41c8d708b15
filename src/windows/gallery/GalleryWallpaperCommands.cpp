#include "windows/gallery/GalleryWallpaperCommands.h"

#include "link/phone/FileTree.h"
#include "link/phone/n7650sys.h"
#include "link/transport/BasicReader.h"
#include "services/files/n7650files.h"
#include "shell/ShellHost.h"
#include "shell/controls/Wait2.h"
#include "windows/gallery/GalleryCommands.h"
#include "windows/gallery/GalleryContext.h"
#include "windows/gallery/GalleryFilesModel.h"
#include "windows/gallery/GalleryRows.h"
#include "windows/gallery/GalleryTexts.h"
#include "windows/gallery/GalleryTransfers.h"
#include "windows/gallery/GalleryWallpaper.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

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

TGalleryWallpaperCommands::TGalleryWallpaperCommands(IGalleryContext &context) : context_(context)
{
}

QString TGalleryWallpaperCommands::MakeWallpaperMBM(const QString &picturePath)
{
    return MakeWallpaperData(picturePath, WallpaperSize, QString::fromLatin1(WallpaperFileName));
}

QString TGalleryWallpaperCommands::MakeOperatorLogo(const QString &picturePath)
{
    return MakeWallpaperData(picturePath, OperatorLogoSize, QString::fromLatin1(OperatorLogoFileName));
}

bool TGalleryWallpaperCommands::WriteWallpaperFile(const QString &localPath)
{
    TFileManager *files = context_.Files();
    if (localPath.isEmpty() || !QFileInfo::exists(localPath) || !context_.PhoneConnected() || !files)
        return false;
    T7650System *system = files->System();
    TBasicReader *link = system ? system->Transport() : nullptr;
    if (!link || link->Busy) {
        context_.Host().ShowMessageBox(QMessageBox::Warning, GalleryFormTexts::tr("Phone is busy. Try again after a time."),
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
    const QPointer<QWidget> self(context_.DialogParent());
    std::optional<TGalleryTransferScope> scope;
    scope.emplace(context_.Host(), GalleryFormTexts::tr("Writing wallpaper image..."), 1);
    std::optional<TBusyGuard> busy;
    busy.emplace(link);
    // The window owns this command group: while the window is there, so is
    // the group.
    const TFilePartProgress progress = [self, this](const QString &file, qint32 part, qint32 parts,
                                                    quint8 operation, bool &cancel) {
        if (self)
            context_.ShowPartProgress(pmkImages, file, part, parts, operation, cancel);
        else
            cancel = true;
    };

    int status = fsDone;
    // The old file went before the new one failed to take its place.
    bool oldGone = false;
    if (!system->FolderExists(PhoneDataFolder)) {
        status = system->CreateFolder(PhoneDataFolder);
        if (status == fsAlreadyExists)
            status = fsDone;
    }
    if (!self)
        return false;
    if (status == fsDone) {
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
    QEventLoop settle;
    QTimer::singleShot(SettleMs, &settle, &QEventLoop::quit);
    settle.exec();
    if (!self)
        return false;
    busy.reset();
    scope.reset();
    // A cancel is the user's own; anything else is told.
    if (status != fsDone && status != fsCancelled) {
        const bool linkLost = !context_.PhoneConnected();
        QString text = GalleryWriteFailuresText({GalleryWriteFailureLine(status, name, target)}, linkLost);
        if (oldGone)
            text = text.section(u'\n', 0, -2);
        context_.Host().ShowMessageBox(QMessageBox::Warning, text, QMessageBox::Ok);
    }
    return status == fsDone && self;
}

void TGalleryWallpaperCommands::SetPhoneWallpaper(bool operatorLogo)
{
    const int row = context_.FocusedFileRow();
    const TFileRec *rec = row >= 0 ? context_.FileRows().Row(row) : nullptr;
    if (!rec || !RowFile(context_.Files(), *rec))
        return;
    const QString local = GalleryLocalCopy(context_.Files(), rec->Path);
    if (local.isEmpty())
        return;
    const QString converted = operatorLogo ? MakeOperatorLogo(local) : MakeWallpaperMBM(local);
    if (converted.isEmpty())
        return;
    const QPointer<QWidget> self(context_.DialogParent());
    if (!WriteWallpaperFile(converted) || !self)
        return;
    const QString name = QFileInfo(converted).fileName();
    const QString text = operatorLogo
        ? GalleryFormTexts::tr("%1 was set successfully as a operator logo! Note, you should restart your phone "
                               "to see new wallpaper.")
        : GalleryFormTexts::tr("%1 was set successfully as a wallpaper!");
    context_.Host().ShowMessageBox(QMessageBox::Information, text.arg(name), QMessageBox::Ok);
}

void TGalleryWallpaperCommands::WallpaperItemClick()
{
    SetPhoneWallpaper(false);
}

void TGalleryWallpaperCommands::OperatorLogoItemClick()
{
    SetPhoneWallpaper(true);
}
