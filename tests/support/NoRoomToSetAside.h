#pragma once
// A folder below `base` whose path leaves `fileName` just room enough to be
// read and saved over (the save's temporary "<name>.XXXXXX" fits below the
// system's path limit) but none to be set aside under its longer
// "<name>.<stamp>.err": the rename that keeps an unreadable cache aside
// fails there, as on a folder the program may write but not rename in, and
// it fails so for root too.

#include <QDir>
#include <QString>

#include <climits>

inline QString FolderLeavingNoRoomToSetAside(const QString &base, const QString &fileName)
{
    // The file's path: 14 bytes below the limit (PATH_MAX counts the NUL).
    const qsizetype fileLength = PATH_MAX - 1 - 14;
    const qsizetype wanted = fileLength - 1 - fileName.size();
    QString folder = QDir::cleanPath(base);
    while (wanted - folder.size() > 202)
        folder += QLatin1Char('/') + QString(200, QLatin1Char('d'));
    folder += QLatin1Char('/') + QString(wanted - folder.size() - 1, QLatin1Char('e'));
    return QDir().mkpath(folder) ? folder : QString();
}
