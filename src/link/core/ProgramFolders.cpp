/*
 * Builds paths through ProgramPath and readies the disk at start.
 */
#include "link/core/ProgramFolders.h"

#include "link/core/TraceLog.h"
#include "platform/ProgramDir.h"

#include <QDir>
#include <QFile>

void PrepareProgramFolders()
{
    QFile::remove(Zandrel::ProgramPath(QString::fromLatin1(CallLoggerFileName)));
    // mkpath also creates a missing Data parent, and succeeds when the folder already exists.
    QDir().mkpath(Zandrel::ProgramPath(QStringLiteral("Data/Pictures")));
}

QString PBColumnsFile()
{
    return Zandrel::ProgramPath(QStringLiteral("Data/PBColumns.dat"));
}

QString PicturesDir()
{
    return Zandrel::ProgramPath(QStringLiteral("Data/Pictures/"));
}
