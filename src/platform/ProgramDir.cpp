#include "platform/ProgramDir.h"

#include <QDir>
#include <QMutex>
#include <QStandardPaths>

namespace Zandrel {

namespace {

QMutex folderLock;
QString overrideFolder;
// The folder last worked out, made on disk; empty until the first call and
// after the override changes. The finder asks for paths below it several
// times a second, and the environment rule (an environment look-up, the
// standard paths, an absolute clean path, a mkpath) is too dear for that.
QString madeFolder;

QString FolderByRule()
{
    QString folder = overrideFolder;
    if (folder.isEmpty())
        folder = qEnvironmentVariable("ZANDREL_HOME");
    if (folder.isEmpty()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                 + QStringLiteral("/Zandrel II");
    }
    return QDir::cleanPath(QDir(folder).absolutePath());
}

} // namespace

QString ProgramDir()
{
    QMutexLocker locker(&folderLock);
    if (!madeFolder.isEmpty())
        return madeFolder;
    const QString folder = FolderByRule();
    // Kept only once it exists: a folder that cannot be made yet is tried
    // again on the next call.
    if (QDir().mkpath(folder))
        madeFolder = folder;
    return folder;
}

QString ProgramPath(const QString &relative)
{
    return ProgramDir() + QLatin1Char('/') + relative;
}

QString DocumentsDir()
{
    bool ownHome = false;
    {
        QMutexLocker locker(&folderLock);
        ownHome = !overrideFolder.isEmpty() || !qEnvironmentVariableIsEmpty("ZANDREL_HOME");
    }
    if (ownHome)
        return ProgramPath(QStringLiteral("Documents"));
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

void SetProgramDirOverride(const QString &folder)
{
    QMutexLocker locker(&folderLock);
    overrideFolder = folder;
    madeFolder.clear();
}

} // namespace Zandrel
