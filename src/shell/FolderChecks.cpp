// FolderChecks: the drive kinds come from the mount table (QStorageInfo) and
// sysfs, the texts are the main window's.

#include "shell/FolderChecks.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryFile>

namespace {

// The context of this file's texts in the language files.
struct FolderCheckTexts
{
    Q_DECLARE_TR_FUNCTIONS(TMainForm)
};

// The block device's own "removable" flag, or its disk's for a partition.
bool DeviceRemovable(const QByteArray &device)
{
    // Network shares and memory file systems have a source that is no device node, such as
    // "server:/export", and so no flag to read.
    if (!device.startsWith("/dev/"))
        return false;
    // Links are resolved because sysfs knows only the kernel's name: a /dev/mapper link becomes
    // something like "dm-0".
    const QString name = QFileInfo(QString::fromLocal8Bit(device)).canonicalFilePath().section(QLatin1Char('/'), -1);
    if (name.isEmpty())
        return false;
    const QString block = QStringLiteral("/sys/class/block/") + name;
    // A partition has no flag of its own. For sda1 the first path is missing, and the second,
    // starting from the resolved folder ".../sda/sda1", reaches ".../sda/removable". The first
    // file that opens decides.
    for (const QString &flag : {block + QStringLiteral("/removable"),
                                QFileInfo(block).canonicalFilePath() + QStringLiteral("/../removable")}) {
        QFile file(flag);
        if (file.open(QIODevice::ReadOnly))
            return file.readAll().trimmed() == "1";
    }
    return false;
}

// The folder, or its nearest parent that exists: a missing folder still lies
// on some drive.
QString ExistingPart(const QString &folder)
{
    QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // With only /mnt present, "/mnt/a/b" is cut to "/mnt/a" and then to "/mnt". The test for "/"
    // guarantees that the loop ends.
    while (!QFileInfo(path).exists() && path != QLatin1String("/"))
        path = QFileInfo(path).absolutePath();
    return path;
}

} // namespace

// The file system type is looked at before the flag, so a disc in a removable drive is CdRom and
// not Removable. Types in neither list are sorted by the flag alone.
TDriveKind DriveKindOf(const QString &fileSystemType, bool removable)
{
    static const QStringList network{QStringLiteral("nfs"), QStringLiteral("nfs4"), QStringLiteral("cifs"),
                                     QStringLiteral("smb3"), QStringLiteral("fuse.sshfs")};
    static const QStringList cdRom{QStringLiteral("iso9660"), QStringLiteral("udf")};
    const QString type = fileSystemType.toLower();
    if (network.contains(type))
        return TDriveKind::Network;
    if (cdRom.contains(type))
        return TDriveKind::CdRom;
    return removable ? TDriveKind::Removable : TDriveKind::Fixed;
}

TDriveKind DriveKindOfFolder(const QString &folder)
{
    const QStorageInfo storage(ExistingPart(folder));
    // When no mounted volume can be determined, the folder is treated as lying on a fixed disk.
    if (!storage.isValid())
        return TDriveKind::Fixed;
    return DriveKindOf(QString::fromLatin1(storage.fileSystemType()), DeviceRemovable(storage.device()));
}

TFolderState ProbeFolder(const QString &folder)
{
    TFolderState state;
    state.Kind = DriveKindOfFolder(folder);
    const QFileInfo info(folder);
    // A folder that is there but cannot be listed or entered counts as not existing, since its
    // files could not be reached.
    state.Exists = info.isDir() && info.isReadable() && info.isExecutable();
    if (state.Exists) {
        // Creating a file is the real test of writing: it also fails on a read-only mount, which
        // permission bits do not show. QTemporaryFile deletes the probe when it goes out of scope.
        QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("~XXXXXX")));
        state.ReadOnly = !probe.open();
    } else {
        state.ReadOnly = true;
    }
    return state;
}

// Gives true when the action may go on. The folder's state is taken once at the start, then each
// purpose either passes, asks the user or reports an error. Questions return the user's answer;
// errors return false.
bool CheckFolder(const QString &folder, TFolderPurpose purpose, const TFolderCheckPrompts &prompts)
{
    const QString R = FolderCheckTexts::tr("This is a removable folder. ");
    const QString C = FolderCheckTexts::tr("This folder is on CD-Rom. ");
    const QString N = FolderCheckTexts::tr("This is a network folder. ");
    const QString U = FolderCheckTexts::tr("This folder is not avaliable now. ");
    const QString S = FolderCheckTexts::tr("Sometimes it may not be available. ");
    const QString RO = FolderCheckTexts::tr("This folder is readonly. ");

    const TFolderState state = prompts.Probe ? prompts.Probe(folder) : ProbeFolder(folder);
    // Without an Ask callback each question counts as answered with no.
    const auto ask = [&](const QString &text) { return prompts.Ask && prompts.Ask(text); };
    const auto fail = [&](const QString &text) {
        if (prompts.Error)
            prompts.Error(text);
        return false;
    };
    // What the kind adds at the start of a question; the fixed disk has none.
    const QString kindText = state.Kind == TDriveKind::CdRom     ? C
                             : state.Kind == TDriveKind::Network ? N
                             : state.Kind == TDriveKind::Fixed   ? QString()
                                                                 : R;

    switch (purpose) {
    case TFolderPurpose::Switch: {
        // A reachable folder on a fixed disk passes without a question, as || skips ask().
        if (state.Exists)
            return state.Kind == TDriveKind::Fixed
                || ask(kindText + FolderCheckTexts::tr("Continue switch active folder?"));
        switch (state.Kind) {
        case TDriveKind::CdRom:
            return fail(C + FolderCheckTexts::tr("Can't switch to it."));
        case TDriveKind::Removable:
            return fail(U);
        default:
            return fail(U + FolderCheckTexts::tr("Can't switch to it."));
        }
    }
    case TFolderPurpose::Add:
        // Neither Exists nor ReadOnly is looked at here: a missing folder on a fixed disk is
        // accepted silently.
        return state.Kind == TDriveKind::Fixed
            || ask(kindText + S + FolderCheckTexts::tr("Do you wish to add it to the base anyway?"));
    case TFolderPurpose::MakeWork:
        // A CD can never be the work folder. A fixed disk must pass both tests, with the missing
        // folder tested first because ProbeFolder marks it read-only as well. For the other kinds
        // the user's answer decides.
        switch (state.Kind) {
        case TDriveKind::CdRom:
            return fail(C + FolderCheckTexts::tr("Unable to set it as work folder."));
        case TDriveKind::Fixed:
            if (!state.Exists)
                return fail(U + FolderCheckTexts::tr("Unable to set it as work folder."));
            if (state.ReadOnly)
                return fail(RO + FolderCheckTexts::tr("Unable to set it as work folder."));
            return true;
        default:
            return ask(kindText + S + FolderCheckTexts::tr("Are you sure you want make it work folder?"));
        }
    case TFolderPurpose::LeaveUnsaved:
        // Here true means that leaving may go on, either because the folder can be written or
        // because the user accepts the loss.
        if (!state.Exists)
            return ask(U + FolderCheckTexts::tr("Can't save information. Exit without saving?"));
        if (state.ReadOnly)
            return ask(RO + FolderCheckTexts::tr("Can't save information. Exit without saving?"));
        return true;
    }
    return false;
}

QString ProposeFolderAlias(const QString &folder, const QString &mountRoot, TDriveKind kind, const QString &device)
{
    const QString path = QDir::cleanPath(folder);
    // The root has no last path part, so the general rule at the end would give an empty name.
    if (path == QLatin1String("/"))
        return QStringLiteral("Root");
    // Only the mount point itself is named after the share; folders below it keep their own name.
    // The colon becomes a slash so that "server:/export/media" gives "Net_media" and a bare
    // "server:" gives "Net_server".
    if (kind == TDriveKind::Network && path == QDir::cleanPath(mountRoot)) {
        const QString share = QString(device).replace(QLatin1Char(':'), QLatin1Char('/')).section(
            QLatin1Char('/'), -1, -1, QString::SectionSkipEmpty);
        if (!share.isEmpty())
            return QStringLiteral("Net_") + share;
    }
    return path.section(QLatin1Char('/'), -1, -1, QString::SectionSkipEmpty);
}

QString ProposeFolderAlias(const QString &folder)
{
    // Looked up through the nearest existing parent, so a folder that is currently missing can
    // still be given a name.
    const QStorageInfo storage(ExistingPart(folder));
    return ProposeFolderAlias(folder, storage.rootPath(), DriveKindOfFolder(folder),
                              QString::fromLocal8Bit(storage.device()));
}
