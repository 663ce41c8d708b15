// The program folder is worked out once: the finder asks for paths below it
// several times a second. A new override is seen at once.

#include "platform/ProgramDir.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(ProgramDir, WorkedOutOnceUntilTheOverrideChanges)
{
    const QString previous = Zandrel::ProgramDir();
    QTemporaryDir first;
    QTemporaryDir second;
    const QString firstHome = first.filePath(QStringLiteral("home"));
    const QString secondHome = second.filePath(QStringLiteral("home"));

    Zandrel::SetProgramDirOverride(firstHome);
    EXPECT_EQ(Zandrel::ProgramDir(), QDir::cleanPath(firstHome));
    EXPECT_TRUE(QFileInfo(firstHome).isDir());
    // The folder stays the one made, also when it goes away meanwhile.
    ASSERT_TRUE(QDir(firstHome).removeRecursively());
    EXPECT_EQ(Zandrel::ProgramPath(QStringLiteral("ports")), QDir::cleanPath(firstHome) + QStringLiteral("/ports"));

    Zandrel::SetProgramDirOverride(secondHome);
    EXPECT_EQ(Zandrel::ProgramDir(), QDir::cleanPath(secondHome));
    EXPECT_TRUE(QFileInfo(secondHome).isDir());

    Zandrel::SetProgramDirOverride(previous);
    EXPECT_EQ(Zandrel::ProgramDir(), previous);
}
