#include "link/core/LocalFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Works on entries seen as they are (lstat): a link is an entry to remove,
// not a way into another folder.
bool DeleteTree(const QString &folder, bool removeFolders)
{
    bool ok = true;
    // Listed first, so that deleting never disturbs the listing.
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QString path = entry.absoluteFilePath();
        if (entry.isSymLink()) {
            ok = QFile::remove(path) && ok;
        } else if (entry.isDir()) {
            ok = DeleteTree(path, removeFolders) && ok;
        } else {
            ok = QFile::remove(path) && ok;
        }
    }
    if (ok && removeFolders)
        ok = QDir().rmdir(folder);
    return ok;
}

} // namespace

QString GetTempFileNameExt(const QString &extension)
{
    QString suffix = extension;
    if (!suffix.isEmpty() && !suffix.startsWith(QLatin1Char('.')))
        suffix.prepend(QLatin1Char('.'));
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/~XXXXXX") + suffix);
    file.setAutoRemove(false);
    if (!file.open())
        return QString();
    return file.fileName();
}

bool SetFileDateTime(const QString &fileName, TDateTime dateTime)
{
    return SetFileModified(fileName, DecodeDateTime(dateTime));
}

bool SetFileModified(const QString &fileName, const QDateTime &when)
{
    if (!when.isValid())
        return false;
    // Set by name, without opening the file (a FIFO's open would wait for a
    // reader) and on a link itself, never on what it leads to.
    timespec times[2] = {};
    times[0].tv_nsec = UTIME_OMIT;
    const qint64 ms = when.toMSecsSinceEpoch();
    times[1].tv_sec = time_t(ms / 1000 - (ms % 1000 < 0 ? 1 : 0));
    times[1].tv_nsec = long((ms % 1000 + 1000) % 1000) * 1000000L;
    return ::utimensat(AT_FDCWD, QFile::encodeName(fileName).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

bool DeleteDirectory(const QString &folder, bool removeFolders)
{
    if (folder.isEmpty())
        return false;
    const QFileInfo info(folder);
    if (info.isSymLink() || !info.isDir())
        return false;
    // Never the root of the file system, whatever the caller was given.
    if (info.absoluteFilePath() == QDir::rootPath())
        return false;
    return DeleteTree(info.absoluteFilePath(), removeFolders);
}
