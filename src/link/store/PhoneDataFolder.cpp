// Phone cache folders: their place, their file names, the phone folders of
// a directory, and moving or copying whole folders without losing a file.

#include "link/store/PhoneDataFolder.h"

#include "link/core/LocalFiles.h"
#include "link/core/TraceLog.h"
#include "platform/AtomicFile.h"
#include "platform/ProgramDir.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

constexpr QFileDevice::Permissions kFolderPermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kFilePermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

constexpr qint64 kCopyBlock = 256 * 1024;

// Keeps the first reason: a text already in `error` is not replaced, so CopyTree can carry on
// after a failure and still report what went wrong first. The caller's string must therefore be
// empty beforehand. The false answer lets a caller return the call itself.
bool FailFirst(QString *error, const QString &why)
{
    if (error && error->isEmpty())
        *error = why;
    return false;
}

// A text from outside, fit to be quoted in a message.
QString Printable(const QString &text)
{
    QString result = text.left(40);
    for (QChar &c : result) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char('?');
    }
    return text.size() > 40 ? result + QStringLiteral("...") : result;
}

QString Clean(const QString &path)
{
    // Made absolute first, then "." and ".." are resolved by text alone, so two spellings of one
    // path compare equal. Links are not resolved: a folder reached through a link counts as
    // another path.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool IsInside(const QString &path, const QString &folder)
{
    const QString f = Clean(folder);
    // The closing "/" keeps "/a/Phones2" from counting as inside "/a/Phones"; the root already
    // ends with one. A folder is not inside itself, which is why CheckSourceFolder also tests for
    // equality.
    return Clean(path).startsWith(f.endsWith(QLatin1Char('/')) ? f : f + QLatin1Char('/'));
}

QByteArray HashOfFile(const QString &fileName, bool *ok)
{
    QFile file(fileName);
    *ok = false;
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    *ok = true;
    return hash.result();
}

// Copies one file through a temporary file beside the target, then reads the
// target back and compares it with what was read from the source.
bool CopyVerified(const QString &source, const QString &target, QString *error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return FailFirst(error, QStringLiteral("Cannot read \"%1\": %2").arg(source, in.errorString()));
    const QFileInfo targetInfo(target);
    if (targetInfo.isSymLink() || targetInfo.isDir())
        return FailFirst(error,
                         QCoreApplication::translate("PhoneArchive", "\"%1\" is in the way of the copy").arg(target));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    bool readWhole = true;
    const auto write = [&](QIODevice &out, QString *reason) {
        qint64 copied = 0;
        while (true) {
            const QByteArray block = in.read(kCopyBlock);
            if (block.isEmpty())
                break;
            // Hashed as it passes through, so the comparison at the end is with the very bytes
            // handed to the writer and the source is not read twice.
            hash.addData(block);
            if (!Zandrel::WriteAllTo(out, block, reason))
                return false;
            copied += block.size();
        }
        // An empty block means the end or a read error, so both the error state and the byte count
        // are checked: a source of 1000 bytes that gave only 600 makes this answer false.
        // `readWhole` lets the code below blame the source instead of the target.
        readWhole = in.error() == QFileDevice::NoError && copied == in.size();
        return readWhole;
    };
    QString why;
    if (Zandrel::SaveFileAtomically(target, write, &why, kFilePermissions) != Zandrel::SaveResult::Saved) {
        if (!readWhole)
            return FailFirst(error, QStringLiteral("Cannot read \"%1\": %2").arg(source, in.errorString()));
        return FailFirst(error, QStringLiteral("Cannot write \"%1\": %2").arg(target, why));
    }

    const QDateTime modified = QFileInfo(source).lastModified();
    SetFileModified(target, modified);

    bool ok = false;
    const QByteArray written = HashOfFile(target, &ok);
    // A target that cannot be read back counts as different. CopyFolderTree relies on this answer
    // before it deletes the source.
    if (!ok || written != hash.result())
        return FailFirst(
            error,
            QCoreApplication::translate("PhoneArchive", "The copy \"%1\" differs from \"%2\"").arg(target, source));
    return true;
}

// Copies the tree below `source` into `target`; false when anything was not
// copied (a link included).
bool CopyTree(const QString &source, const QString &target, QString *error)
{
    bool ok = CreateFolderPath(target, error);
    if (!ok)
        return false;
    // Hidden and System bring in dot files, dangling links and special files. An entry missing
    // from this list would not make the copy fail, and CopyFolderTree would then go on to delete
    // the source with it.
    const QFileInfoList entries =
        QDir(source).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                   QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString to = target + QLatin1Char('/') + entry.fileName();
        if (entry.isSymLink()) {
            ok = FailFirst(error,
                           QCoreApplication::translate("PhoneArchive", "\"%1\" is a link and was not copied")
                               .arg(entry.filePath()));
        } else if (entry.isDir()) {
            // The call stands before `&& ok`; the other way round, the first failure would keep
            // every later entry from being copied.
            ok = CopyTree(entry.filePath(), to, error) && ok;
        } else if (entry.isFile()) {
            ok = CopyVerified(entry.filePath(), to, error) && ok;
        } else {
            ok = FailFirst(error,
                           QCoreApplication::translate("PhoneArchive", "\"%1\" is no file and was not copied")
                               .arg(entry.filePath()));
        }
    }
    return ok;
}

// Shared by the move and the plain copy, before either touches the disk. A target inside the
// source would not end: with "/p/1" copied to "/p/1/x", CopyTree makes "x" first, then finds it in
// the listing and goes on to "x/x". With equal paths, a move would finish by deleting its only
// copy.
bool CheckSourceFolder(const QString &source, const QString &target, QString *error)
{
    const QFileInfo info(source);
    if (info.isSymLink() || !info.isDir())
        return FailFirst(error, QStringLiteral("\"%1\" is no folder").arg(source));
    if (Clean(source) == Clean(target) || IsInside(target, source))
        return FailFirst(
            error, QCoreApplication::translate("PhoneArchive", "\"%1\" cannot be copied into itself").arg(source));
    return true;
}

} // namespace

QString CalendarCacheFileName(int entryType)
{
    return QStringLiteral("Calendar%1.dat").arg(entryType);
}

bool IsValidIMEI(QStringView imei)
{
    if (imei.isEmpty() || imei.size() > 15)
        return false;
    for (QChar c : imei) {
        // Compared with ASCII characters because QChar::isDigit also accepts the digits of other
        // scripts. With "/" and "." excluded, the text stays a single folder name below the phones
        // folder.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

void CheckIMEI(const QString &imei)
{
    if (imei.isEmpty())
        throw EPhoneFolderError(QCoreApplication::translate("PhoneArchive", "The phone has no IMEI"));
    if (!IsValidIMEI(imei))
        throw EPhoneFolderError(
            QCoreApplication::translate("PhoneArchive", "\"%1\" is no valid IMEI (1 to 15 decimal digits)")
                .arg(Printable(imei)));
}

namespace {
// Set while the user works in another phone-data folder; UI thread only.
QString &ChosenPhonesFolder()
{
    static QString folder;
    return folder;
}
} // namespace

QString DefaultPhonesFolder()
{
    return Zandrel::ProgramPath(QStringLiteral("Data/Phones"));
}

QString PhonesFolder()
{
    const QString &chosen = ChosenPhonesFolder();
    return chosen.isEmpty() ? DefaultPhonesFolder() : chosen;
}

// The program's own folder is stored as empty, so naming it outright and passing an empty text
// have the same effect. PhoneDataFolder objects built earlier keep the path worked out in their
// constructor.
void SetPhonesFolder(const QString &folder)
{
    QString path = QDir::cleanPath(folder);
    if (folder.isEmpty() || path == QDir::cleanPath(DefaultPhonesFolder()))
        path.clear();
    ChosenPhonesFolder() = path;
}

QString SymbianPhonesFolder()
{
    return PhonesFolder() + QStringLiteral("/Symbian");
}

QString WindowsMobilePhonesFolder()
{
    return PhonesFolder() + QStringLiteral("/WindowsMobile");
}

QString PhoneKindFolder(TPhoneFolderKind kind)
{
    return kind == TPhoneFolderKind::WindowsMobile ? WindowsMobilePhonesFolder() : SymbianPhonesFolder();
}

// Climbs to the nearest existing folder, then makes the missing ones on the way back down: for
// "/a/b/c" with only "/a" present, "b" is made before "c". A link to a folder passes as a folder
// here, so PhoneDataFolder::Create does its own link check first.
bool CreateFolderPath(const QString &folder, QString *error)
{
    const QString path = Clean(folder);
    const QFileInfo info(path);
    if (info.isDir())
        return true;
    if (info.exists() || info.isSymLink())
        return FailFirst(error,
                         QCoreApplication::translate("PhoneArchive", "\"%1\" exists and is no folder").arg(path));
    const QString parent = info.path();
    if (parent != path && !CreateFolderPath(parent, error))
        return false;
    // A failed mkdir is forgiven when the folder is there after all, for instance because another
    // process made it in between.
    if (!QDir().mkdir(path, kFolderPermissions) && !QFileInfo(path).isDir())
        return FailFirst(error,
                         QCoreApplication::translate("PhoneArchive", "Cannot create the folder \"%1\"").arg(path));
    return true;
}

PhoneDataFolder::PhoneDataFolder(const QString &imei, TPhoneFolderKind kind) : imei_(imei), kind_(kind)
{
    // Throws before the path is put together, so no path is built from an unchecked IMEI.
    CheckIMEI(imei);
    path_ = PhoneKindFolder(kind) + QLatin1Char('/') + imei;
}

QString PhoneDataFolder::PathOf(const QString &imei, TPhoneFolderKind kind)
{
    if (!IsValidIMEI(imei))
        return QString();
    return PhoneKindFolder(kind) + QLatin1Char('/') + imei;
}

QString PhoneDataFolder::FilePath(const QString &relative) const
{
    return path_ + QLatin1Char('/') + relative;
}

bool PhoneDataFolder::Exists() const
{
    const QFileInfo info(path_);
    return info.isDir() && !info.isSymLink();
}

bool PhoneDataFolder::Create(QString *error) const
{
    if (Exists())
        return true;
    // Exists() has already answered false, so what gets past this check is a free name. It must
    // come before CreateFolderPath, which would accept a link to a folder as success.
    if (!IsUsablePhoneFolder(path_)) {
        return FailFirst(error,
                         QCoreApplication::translate("PhoneArchive", "\"%1\" exists and is no folder").arg(path_));
    }
    CallLogger.Log("Saving to disk: creating directory");
    return CreateFolderPath(path_, error);
}

// Thirteen fixed names and "Calendar0.dat" to "Calendar5.dat". A new cache file needs an entry
// here, or the one-argument RemoveStaleSaveTemporaries passes over the remains of its saves.
QStringList PhoneCacheFileNames()
{
    QStringList names;
    for (const char *name : {BasicInfoFileName, DefLabelsFileName, PhonebookCacheFileName, CallerGroupsFileName,
                             MessagesCacheFileName, ProfilesCacheFileName, CallsLogFileName, CallsLogNamesFileName,
                             FilesListFileName, SpecialFoldersFileName, ApplicationsCacheFileName,
                             ApplicationFilesFileName, ReadTimesFileName})
        names.append(QString::fromLatin1(name));
    // The to-do lists (0) and the entry types.
    for (int entryType = 0; entryType <= 5; ++entryType)
        names.append(CalendarCacheFileName(entryType));
    return names;
}

int RemoveStaleSaveTemporaries(const QString &folder)
{
    // Beside the caches: the lists of what cut steps left, and the speed
    // dials the phone and the program last agreed on (kept by the contacts
    // service).
    QStringList names = PhoneCacheFileNames();
    for (const char *name :
         {UnfinishedUploadsFileName, RenamesInDoubtFileName, UnfinishedMessagesFileName, MessagesInDoubtFileName})
        names.append(QString::fromLatin1(name));
    names.append(QStringLiteral("SpeedDials.dat"));
    return RemoveStaleSaveTemporaries(folder, names);
}

// No age or lock is checked, so a save still running in the folder could lose its temporary file:
// call this before such saves begin.
int RemoveStaleSaveTemporaries(const QString &folder, const QStringList &names)
{
    int removed = 0;
    for (const QString &relative : names) {
        // "Messages/Messages.dat" is split into its folder and its name, and the remains are
        // sought in that folder as "Messages.dat." and six more characters.
        const QFileInfo target(folder + QLatin1Char('/') + relative);
        const QString name = target.fileName();
        const QFileInfoList entries =
            QDir(target.path())
                .entryInfoList({name + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
        for (const QFileInfo &entry : entries) {
            // Six letters of one case (".backup", ".BROKEN") may be a name a
            // person chose: such files stay, at the cost of one remain in
            // 32 that a later open does not remove either.
            const QString letters = entry.fileName().right(6);
            // Digits have no case, so "a1b2c3" also stays, while "aB1c2D" goes on to the checks
            // below. For six letters, 2 of the 64 case patterns are uniform, which gives the one
            // in 32.
            if (letters == letters.toLower() || letters == letters.toUpper())
                continue;
            if (!Zandrel::IsSaveTemporaryName(entry.fileName(), name) || entry.isSymLink() || !entry.isFile()
                || entry.ownerId() != static_cast<uint>(::geteuid()))
                continue;
            if (QFile::remove(entry.absoluteFilePath())) {
                ++removed;
                CallLogger.Log(QStringLiteral("Removed the remains of an unfinished save: ") + entry.absoluteFilePath());
            } else {
                CallLogger.Log(QStringLiteral("The remains of an unfinished save could not be removed: ")
                               + entry.absoluteFilePath());
            }
        }
    }
    return removed;
}

bool IsUsablePhoneFolder(const QString &path)
{
    const QFileInfo info(path);
    // Comes first because a link to nothing answers false to exists() and would otherwise look
    // like a free name.
    if (info.isSymLink())
        return false;
    return info.isDir() || !info.exists();
}

QStringList ListPhoneFolders(const QString &folder)
{
    QStringList result;
    const QStringList names = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QString &name : names) {
        if (IsValidIMEI(name) && QFileInfo(folder + QLatin1Char('/') + name + QLatin1Char('/') +
                                           QLatin1String(BasicInfoFileName))
                                     .isFile())
            result.append(name);
    }
    return result;
}

bool SecureFolderTree(const QString &folder)
{
    const QFileInfo info(folder);
    if (info.isSymLink() || !info.isDir())
        return false;
    // The folder comes before its contents: without the owner's read and search rights its entries
    // could not be reached. A failure here does not stop the walk.
    bool ok = QFile::setPermissions(folder, kFolderPermissions);
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink())
            continue;
        if (entry.isDir())
            ok = SecureFolderTree(entry.filePath()) && ok;
        else if (entry.isFile())
            ok = QFile::setPermissions(entry.filePath(), kFilePermissions) && ok;
    }
    return ok;
}

bool CopyFolderTree(const QString &source, const QString &target, QString *error)
{
    if (!CheckSourceFolder(source, target, error))
        return false;
    const QFileInfo targetInfo(target);
    // Renaming is tried only for a free name; an existing target needs merging, file by file. The
    // parent folders are made first because a rename does not create them.
    if (!targetInfo.exists() && !targetInfo.isSymLink()) {
        if (!CreateFolderPath(targetInfo.path(), error))
            return false;
        // One step, nothing to verify; across file systems this fails and the
        // files are copied instead.
        if (QDir().rename(source, target))
            return true;
    }
    if (!CopyTree(source, target, error))
        return false;
    // Reached only when CopyTree reported success for the whole tree. If the removal fails, the
    // answer is false although the target is complete.
    if (!DeleteDirectory(source, true))
        return FailFirst(
            error,
            QCoreApplication::translate("PhoneArchive", "\"%1\" was copied but could not be removed").arg(source));
    return true;
}

bool CopyFolderFiles(const QString &source, const QString &target, QString *error)
{
    if (!CheckSourceFolder(source, target, error))
        return false;
    return CopyTree(source, target, error);
}
