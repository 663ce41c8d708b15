/*
 * Runs the start-up preparation in the real program folder and checks what it deletes and creates.
 */
#include "link/core/ProgramFolders.h"

#include "platform/ProgramDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

TEST(ProgramFolders, StartRemovesAnOldTraceAndMakesThePicturesFolder)
{
    const QString trace = Zandrel::ProgramPath(QStringLiteral("CallLogger.log"));
    {
        // Leaving the block closes the file, so an empty one lies on disk.
        QFile old(trace);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    }
    // A folder left by an earlier run would hide a failure to create it.
    QDir(Zandrel::ProgramPath(QStringLiteral("Data/Pictures"))).removeRecursively();
    PrepareProgramFolders();
    EXPECT_FALSE(QFile::exists(trace));
    EXPECT_TRUE(QFileInfo(PicturesDir()).isDir());
    EXPECT_TRUE(PicturesDir().endsWith(QLatin1String("/Data/Pictures/")));
    PrepareProgramFolders(); // a second start finds the folder there
    EXPECT_TRUE(QFileInfo(PicturesDir()).isDir());
    EXPECT_EQ(PBColumnsFile(), Zandrel::ProgramPath(QStringLiteral("Data/PBColumns.dat")));
}
