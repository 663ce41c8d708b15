#include "platform/ProgramDir.h"

#include <QDir>
#include <QMutex>
#include <QStandardPaths>

namespace Zandrel {

namespace {
QMutex overrideLock;
QString overrideFolder;
} // namespace

QString ProgramDir()
{
    QString folder;
    {
        QMutexLocker locker(&overrideLock);
        folder = overrideFolder;
    }
    if (folder.isEmpty())
        folder = qEnvironmentVariable("ZANDREL_HOME");
    if (folder.isEmpty()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                 + QStringLiteral("/Zandrel II");
    }
    folder = QDir::cleanPath(QDir(folder).absolutePath());
    // Made once for each folder the program is pointed at: the finder asks
    // for paths below it many times a second.
    static QMutex madeLock;
    static QString made;
    QMutexLocker locker(&madeLock);
    if (folder != made && QDir().mkpath(folder))
        made = folder;
    return folder;
}

QString ProgramPath(const QString &relative)
{
    return ProgramDir() + QLatin1Char('/') + relative;
}

void SetProgramDirOverride(const QString &folder)
{
    QMutexLocker locker(&overrideLock);
    overrideFolder = folder;
}

} // namespace Zandrel
