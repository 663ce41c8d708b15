#pragma once
// A folder below `base` whose path leaves `fileName` just room enough to be
// read and saved over (the save's temporary "<name>.XXXXXX" fits below the
// system's path limit) but none to be set aside under its longer
// "<name>.<stamp>.err" (20 bytes more; 7 for the temporary): the rename that keeps an unreadable cache aside
// fails there, as on a folder the program may write but not rename in, and
// it fails so for root too.

#include <QDir>
#include <QString>

#include <climits>

// `room`: the bytes the file's path stays below the limit; a set-aside name
// longer by more does not fit.
inline QString FolderLeavingNoRoomToSetAside(const QString &base, const QString &fileName, int room = 14)
{
    // PATH_MAX counts the closing NUL.
    const qsizetype fileLength = PATH_MAX - 1 - room;
    const qsizetype wanted = fileLength - 1 - fileName.size();
    QString folder = QDir::cleanPath(base);
    while (wanted - folder.size() > 202)
        folder += QLatin1Char('/') + QString(200, QLatin1Char('d'));
    folder += QLatin1Char('/') + QString(wanted - folder.size() - 1, QLatin1Char('e'));
    return QDir().mkpath(folder) ? folder : QString();
}
