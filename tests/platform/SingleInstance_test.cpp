#include "platform/SingleInstance.h"

#include "platform/ProgramDir.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <gtest/gtest.h>

using TAcquired = Zandrel::TSingleInstance::TAcquired;

TEST(SingleInstance, OneHolderAtATime)
{
    const QString name = QStringLiteral("SingleInstanceTest");
    {
        Zandrel::TSingleInstance first(name);
        ASSERT_EQ(first.Acquire(10), TAcquired::Taken);
        EXPECT_TRUE(first.Held());
        EXPECT_EQ(first.Acquire(10), TAcquired::Taken); // already held
        EXPECT_EQ(first.FileName(), Zandrel::ProgramPath(name + QStringLiteral(".lock")));
        EXPECT_TRUE(QFile::exists(first.FileName()));
        // The lock alone keeps the others out: nothing is written, so taking
        // it waits for no flush to the disk.
        EXPECT_EQ(QFileInfo(first.FileName()).size(), 0);

        Zandrel::TSingleInstance second(name);
        EXPECT_EQ(second.Acquire(10), TAcquired::HeldElsewhere);
        EXPECT_FALSE(second.Held());
    }
    // Let go with its holder, which removes its file.
    EXPECT_FALSE(QFile::exists(Zandrel::ProgramPath(name + QStringLiteral(".lock"))));
    Zandrel::TSingleInstance third(name);
    EXPECT_EQ(third.Acquire(10), TAcquired::Taken);
}

TEST(SingleInstance, ALockLeftByADeadProcessDoesNotKeepTheProgramOut)
{
    const QString name = QStringLiteral("StaleTest");
    QFile file(Zandrel::ProgramPath(name + QStringLiteral(".lock")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // QLockFile's own format: process id, application name, host name.
    file.write("2147483000\nzandrel\n\n");
    file.close();
    Zandrel::TSingleInstance instance(name);
    EXPECT_EQ(instance.Acquire(10), TAcquired::Taken);
}

// A lock file that cannot be made is no other instance: the caller must tell
// the user instead of ending in silence. A folder in the lock file's place
// stands for a read-only data folder, and refuses root as well.
TEST(SingleInstance, ALockFileThatCannotBeMadeIsToldApartFromAnotherInstance)
{
    const QString name = QStringLiteral("UnwritableTest");
    const QString lock = Zandrel::ProgramPath(name + QStringLiteral(".lock"));
    ASSERT_TRUE(QDir().mkpath(lock));
    Zandrel::TSingleInstance instance(name);
    EXPECT_EQ(instance.Acquire(10), TAcquired::Unavailable);
    EXPECT_FALSE(instance.Held());
    EXPECT_FALSE(instance.ErrorText().isEmpty());
    QDir(lock).removeRecursively();
    EXPECT_EQ(instance.Acquire(10), TAcquired::Taken);
    EXPECT_TRUE(instance.ErrorText().isEmpty());
}
