// Whole-phone archives: packing a phone folder into one cabinet and opening
// one back into a phone folder through a working folder.

#include "link/store/PhoneArchive.h"

#include "link/core/LocalFiles.h"
#include "link/core/TraceLog.h"
#include "link/store/UnfinishedLists.h"
#include "link/store/cabfiles.h"
#include "link/store/PhoneDataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

bool Fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// Every file below `folder` (sorted, so archives come out the same for the
// same folder); links are neither packed nor followed.
void AddFolderFiles(TCABFileContents &contents, const QString &folder, const QString &relPath)
{
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink())
            continue;
        if (entry.isDir()) {
            AddFolderFiles(contents, entry.filePath(), relPath + entry.fileName() + QLatin1Char('\\'));
        } else if (entry.isFile()) {
            TCABFileEntry &item = contents.Add();
            item.Name = entry.filePath();
            item.RelPath = relPath;
        }
    }
}

bool RenameFolder(const QString &from, const QString &to)
{
    return QDir().rename(from, to);
}

} // namespace

bool ExtractCabinetTo(const QString &cabinetPath, const QString &folder, QString *error)
{
    if (!CreateFolderPath(folder, error))
        return false;
    TCABFile cab;
    cab.SetCABFile(cabinetPath);
    cab.SetTargetPath(folder);
    if (!cab.Extract())
        return Fail(error, cab.LastError());
    SecureFolderTree(folder);
    return true;
}

bool PackPhoneFolder(const QString &folder, const QString &archivePath, QString *error)
{
    const QFileInfo info(folder);
    if (info.isSymLink() || !info.isDir())
        return Fail(error,
                    QCoreApplication::translate("PhoneArchive", "The phone folder \"%1\" does not exist").arg(folder));
    const QString archiveFolder = QFileInfo(archivePath).absolutePath();
    if (!QDir().mkpath(archiveFolder))
        return Fail(error,
                    QCoreApplication::translate("PhoneArchive", "Cannot create the folder \"%1\"").arg(archiveFolder));

    TCABFile cab;
    cab.SetCABFile(archivePath);
    cab.SetCompressionType(typNone);
    cab.SetLZXMemory(lzxLowest);
    cab.SetPrivateFile(true);
    AddFolderFiles(cab.CABFileContents(), info.absoluteFilePath(), QString());
    try {
        return cab.MakeCabinet();
    } catch (const ECABFileError &e) {
        CallLogger.Log(QStringLiteral("Phone archive not written: ") + e.Message());
        return Fail(error, e.Detail().isEmpty() ? e.Message() : e.Message() + QStringLiteral(": ") + e.Detail());
    }
}

// ---- TPhoneArchiveImport ----

TPhoneArchiveImport::~TPhoneArchiveImport()
{
    Discard();
}

bool TPhoneArchiveImport::Fail(const QString &why)
{
    error_ = why;
    Discard();
    return false;
}

bool TPhoneArchiveImport::Open(const QString &archivePath)
{
    Discard();
    info_ = TPhoneBasicInfo();
    error_.clear();
    installed_ = false;

    // A name the user chose that stands for no file is told for what it is:
    // a FIFO or a device is no archive, nor a folder.
    if (const QFileInfo archive(archivePath); !archive.exists())
        return Fail(QCoreApplication::translate("PhoneArchive", "The archive \"%1\" does not exist").arg(archivePath));
    else if (!archive.isFile())
        return Fail(
            QCoreApplication::translate("PhoneArchive", "The archive \"%1\" is not a regular file").arg(archivePath));
    const QString phones = SymbianPhonesFolder();
    QString why;
    if (!CreateFolderPath(phones, &why))
        return Fail(why);
    // Beside the phone folders, so that installing is a rename; the name is
    // no IMEI, so the phone list never takes it for a phone.
    QTemporaryDir work(phones + QStringLiteral("/.import-XXXXXX"));
    if (!work.isValid())
        return Fail(
            QCoreApplication::translate("PhoneArchive", "Cannot create a working folder in \"%1\"").arg(phones));
    work.setAutoRemove(false);
    work_ = work.path();

    if (!ExtractCabinetTo(archivePath, work_, &why))
        return Fail(why);
    const QString basicInfo = work_ + QLatin1Char('/') + QLatin1String(BasicInfoFileName);
    if (!QFileInfo(basicInfo).isFile())
        return Fail(QCoreApplication::translate("PhoneArchive", "The archive \"%1\" holds no \"%2\"")
                        .arg(archivePath, QLatin1String(BasicInfoFileName)));
    if (!info_.LoadFromFile(basicInfo, &why))
        return Fail(why);
    try {
        CheckIMEI(info_.IMEI);
    } catch (const EPhoneFolderError &e) {
        return Fail(QCoreApplication::translate("PhoneArchive", "The archive \"%1\" cannot be opened: %2")
                        .arg(archivePath, e.Message()));
    }
    // What a run before the archive left half-made is no longer known to be
    // on the phone as the list says: never settled from here.
    DropUnfinishedLists(work_);
    return true;
}

QString TPhoneArchiveImport::PhoneFolder() const
{
    return PhoneDataFolder::PathOf(info_.IMEI);
}

bool TPhoneArchiveImport::PhoneFolderExists() const
{
    const QString folder = PhoneFolder();
    if (folder.isEmpty())
        return false;
    const QFileInfo info(folder);
    return info.exists() || info.isSymLink();
}

bool TPhoneArchiveImport::Install(bool replace)
{
    if (work_.isEmpty() || installed_ || !IsValidIMEI(info_.IMEI)) {
        error_ = QCoreApplication::translate("PhoneArchive", "No archive is open");
        return false;
    }
    const QString target = PhoneFolder();
    QString setAside;
    if (PhoneFolderExists()) {
        if (!replace) {
            error_ = QCoreApplication::translate("PhoneArchive", "The phone %1 is kept already").arg(info_.IMEI);
            return false;
        }
        QTemporaryDir aside(SymbianPhonesFolder() + QStringLiteral("/.replaced-XXXXXX"));
        if (!aside.isValid()) {
            error_
                = QCoreApplication::translate("PhoneArchive", "Cannot set the phone folder \"%1\" aside").arg(target);
            return false;
        }
        aside.setAutoRemove(false);
        setAside = aside.path() + QLatin1Char('/') + info_.IMEI;
        if (!RenameFolder(target, setAside)) {
            QDir().rmdir(aside.path());
            error_
                = QCoreApplication::translate("PhoneArchive", "Cannot set the phone folder \"%1\" aside").arg(target);
            return false;
        }
    }
    if (!RenameFolder(work_, target)) {
        error_ = QCoreApplication::translate("PhoneArchive", "Cannot move the archive's files to \"%1\"").arg(target);
        if (!setAside.isEmpty()) {
            RenameFolder(setAside, target);
            QDir().rmdir(QFileInfo(setAside).path());
        }
        return false;
    }
    installed_ = true;
    work_.clear();
    if (!setAside.isEmpty()) {
        // The replaced phone's files go only now that the new ones are in place.
        const QString asideFolder = QFileInfo(setAside).path();
        if (!DeleteDirectory(asideFolder, true))
            CallLogger.Log(QStringLiteral("Replaced phone folder not fully removed: ") + asideFolder);
    }
    return true;
}

void TPhoneArchiveImport::Discard()
{
    if (!work_.isEmpty() && !installed_)
        DeleteDirectory(work_, true);
    work_.clear();
}
