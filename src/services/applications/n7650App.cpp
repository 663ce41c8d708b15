/*
 * Ties the applications list to a phone link and to the cache folder: it hands the phone to the
 * file manager, loads and saves the two cache files, reports progress and downloads single files.
 * The link's state is asked of the file manager, not of phone_, which may be null while a link is
 * open. SaveToDisk relies on what an earlier LoadFromDisk left in spare_ and unreadAppsFile_: the
 * first goes back into the header, the second decides whether "Apps.dat" may be replaced.
 */
#include "services/applications/n7650App.h"

#include "services/applications/AppsFile.h"
#include "services/files/n7650files.h"

#include "link/phone/n7650sys.h"
#include "platform/AtomicFile.h"
#include "platform/RegularFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

const QString AppsFileName = QStringLiteral("Apps.dat");
const QString FilesListingName = QStringLiteral("amFiles.dat");

} // namespace

T7650AppMan::T7650AppMan(IPhone *phone)
    : fileManager_(std::make_unique<TFileManager>()), applications_(std::make_unique<TApplicationsList>())
{
    fileManager_->CreateThumbnails = false;
    SetPhone(phone);
}

T7650AppMan::~T7650AppMan() = default;

void T7650AppMan::SetPhone(IPhone *phone)
{
    phone_ = phone;
    // Without a phone the file manager is not called and keeps whatever it was given before.
    if (phone)
        fileManager_->SetPhone(phone);
}

void T7650AppMan::SetPhone(IFileManagerPhone *phone)
{
    // There is no IPhone to remember in this form, so Phone() gives null from here on.
    phone_ = nullptr;
    fileManager_->SetPhone(phone);
}

bool T7650AppMan::Connected() const
{
    return fileManager_->IsLinkOpen();
}

void T7650AppMan::LoadFromDisk(const QString &folder)
{
    const QDir dir(folder);
    fileManager_->LoadListing(dir.filePath(FilesListingName), true);
    const QString appsFile = dir.filePath(AppsFileName);
    QFile file(appsFile);
    if (!unreadAppsFile_.OpenForLoad(file))
        return;
    const TAppsFileRead read = ReadAppsFile(file, *applications_, &spare_);
    // Closed before the outcome is recorded: a file not read whole is to be set aside, and Windows
    // can refuse to move one that is still open.
    file.close();
    if (read == TAppsFileRead::Read)
        unreadAppsFile_.LoadedWhole(appsFile);
    else
        unreadAppsFile_.LoadedInPart(appsFile,
                                     read == TAppsFileRead::ForeignTag
                                         ? QCoreApplication::translate("Applications", "not an applications file")
                                         : QCoreApplication::translate("Applications", "damaged or cut short"));
}

bool T7650AppMan::SaveToDisk(const QString &folder, QString *error)
{
    const QDir dir(folder);
    // The two files are not saved as one step: when this one fails "Apps.dat" is not touched, but
    // a failure further down leaves the new listing beside the old applications.
    if (!fileManager_->SaveListing(dir.filePath(FilesListingName))) {
        if (error)
            *error = fileManager_->ListingError();
        return false;
    }
    if (!unreadAppsFile_.MayWrite(
            dir.filePath(AppsFileName),
            QCoreApplication::translate("Applications",
                                        "\"%1\" could not be read and is kept; the applications were not "
                                        "saved."),
            error))
        return false;
    if (!SaveAppsFile(dir.filePath(AppsFileName), *applications_, spare_)) {
        if (error)
            *error = QStringLiteral("Cannot write %1").arg(dir.filePath(AppsFileName));
        return false;
    }
    return true;
}

bool T7650AppMan::Report(int index, int count, const QString &text)
{
    if (!OnProgress)
        return true;
    bool cancel = false;
    try {
        // Index 3 of 12 at a scale of 200 gives 50. The product is taken in 64 bits so that a
        // large scale cannot overflow it, and a count of 0 gives position 0 instead of a division
        // by zero.
        const int position = count > 0 ? int(qint64(progressScale_) * index / count) : 0;
        OnProgress(position, text, cancel);
    } catch (...) {
        // A window's handler that fails ends the read as a cancel does.
        return false;
    }
    return !cancel;
}

bool T7650AppMan::DownloadToCache(const QString &phonePath, QString &localPath, const TFilePartProgress &callback)
{
    T7650System *system = fileManager_->System();
    const QString files = fileManager_->FilesFolder();
    if (!system || files.isEmpty() || phonePath.isEmpty())
        return false;
    // The phone is asked first, so a path it cannot describe ends the call before a folder is
    // made; the size found here goes along with the download.
    const std::unique_ptr<TMobileFile> entry = system->GetFileInfo(phonePath);
    if (!entry || !QDir().mkpath(files))
        return false;
    // The name comes from the phone: LocalCopyPath makes it one safe, free
    // name in the cache's "Files" folder.
    fileManager_->ListingBase = files;
    const QString target = fileManager_->LocalCopyPath(phonePath);
    const auto write = [&](QIODevice &device, QString *) {
        // Any status but dsDone counts as a failed write, so a cancelled or cut transfer is not
        // reported as saved.
        return system->DownloadFileToStream(&device, phonePath, false, callback, entry->Size) == dsDone;
    };
    if (Zandrel::SaveFileAtomically(target, write) != Zandrel::SaveResult::Saved)
        return false;
    localPath = target;
    return true;
}
