// The program folder is worked out once: the finder asks for paths below it
// several times a second. A new override is seen at once.

#include "platform/ProgramDir.h"

#include <QDir>
#include <QFile>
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

TEST(ProgramDir, AHomeOfItsOwnKeepsTheDefaultDocumentsInside)
{
    const QString previous = Zandrel::ProgramDir();
    QTemporaryDir home;
    Zandrel::SetProgramDirOverride(home.path());
    EXPECT_EQ(Zandrel::DocumentsDir(), QDir::cleanPath(home.path()) + QStringLiteral("/Documents"));

    // The environment's home counts as one of its own too.
    Zandrel::SetProgramDirOverride(QString());
    const QByteArray before = qgetenv("ZANDREL_HOME");
    qputenv("ZANDREL_HOME", QFile::encodeName(home.path()));
    EXPECT_EQ(Zandrel::DocumentsDir(), QDir::cleanPath(home.path()) + QStringLiteral("/Documents"));
    if (before.isNull())
        qunsetenv("ZANDREL_HOME");
    else
        qputenv("ZANDREL_HOME", before);
    Zandrel::SetProgramDirOverride(previous);
}
