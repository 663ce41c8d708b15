#include "windows/gallery/GalleryWallpaperCommands.h"

#include "link/media/WallpaperFiles.h"
#include "link/phone/FileTree.h"
#include "link/phone/n7650sys.h"
#include "link/transport/BasicReader.h"
#include "services/files/n7650files.h"
#include "shell/ShellHost.h"
#include "shell/controls/Wait2.h"
#include "windows/gallery/GalleryCommands.h"
#include "windows/gallery/GalleryContext.h"
#include "windows/gallery/GalleryRows.h"
#include "windows/gallery/GalleryTexts.h"
#include "windows/gallery/GalleryTransfers.h"
#include "windows/gallery/GalleryWriteReport.h"
#include "windows/gallery/panes/GalleryFilesModel.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace {

// The phone's folder of the wallpaper and operator-logo files.
const QString PhoneDataFolder = QStringLiteral("C:\\system\\Data\\");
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
    // An empty file would only take the phone's good one away.
    if (QFileInfo(localPath).size() == 0)
        return false;

    const QString name = QFileInfo(localPath).fileName();
    const QString target = PhoneDataFolder + name;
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

    // The phone's file is replaced as any upload replaces one: the old file
    // goes only once the new one has its name, and what a cut leaves is
    // settled at the next connection.
    TReplaceOutcome outcome = TReplaceOutcome::Kept;
    const int status = files->UploadFileTo(target, localPath, false, progress, &outcome);
    if (!self)
        return false;
    // Taken now: the phone may be back on a new link by the end of the rest
    // below, and the write's report is about the link it went over.
    const bool linkLost = !context_.PhoneConnected();
    const bool written = status == fsDone && outcome == TReplaceOutcome::Kept;
    if (written) {
        system->NotifyUploadDone(QString());
        if (WaitForm2)
            WaitForm2->SetFullPosition(1);
    }
    QEventLoop settle;
    QTimer::singleShot(SettleMs, &settle, &QEventLoop::quit);
    settle.exec();
    if (!self)
        return false;
    busy.reset();
    scope.reset();
    // A cancel is the user's own; anything else is told.
    if (!written && status != fsCancelled) {
        TGalleryWriteReport report;
        report.LinkLost = linkLost;
        report.Add(outcome, name);
        if (outcome == TReplaceOutcome::Kept)
            report.Failures << GalleryWriteFailureLine(status, name, target);
        else if (outcome == TReplaceOutcome::Pending && !report.LinkLost)
            report.PendingFailures << GalleryWriteFailureLine(status, name, target);
        report.LeftUnwritten = TGalleryWriteReport::NotWritten(outcome);
        context_.Host().ShowMessageBox(QMessageBox::Warning, report.Text(), QMessageBox::Ok);
    }
    return written && self;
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
