#include "link/core/LocalFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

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
    const QDateTime when = DecodeDateTime(dateTime);
    if (!when.isValid())
        return false;
    QFile file(fileName);
    // Opened for writing, as setting the time needs, but never made or
    // truncated.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly))
        return false;
    return file.setFileTime(when, QFileDevice::FileModificationTime);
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
