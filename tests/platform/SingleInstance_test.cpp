#include "platform/SingleInstance.h"

#include "platform/ProgramDir.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

TEST(SingleInstance, OneHolderAtATime)
{
    const QString name = QStringLiteral("SingleInstanceTest");
    {
        Zandrel::TSingleInstance first(name);
        ASSERT_TRUE(first.Acquire(10));
        EXPECT_TRUE(first.Held());
        EXPECT_TRUE(first.Acquire(10)); // already held
        EXPECT_EQ(first.FileName(), Zandrel::ProgramPath(name + QStringLiteral(".lock")));
        EXPECT_TRUE(QFile::exists(first.FileName()));
        // The lock alone keeps the others out: nothing is written, so taking
        // it waits for no flush to the disk.
        EXPECT_EQ(QFileInfo(first.FileName()).size(), 0);

        Zandrel::TSingleInstance second(name);
        EXPECT_FALSE(second.Acquire(10));
        EXPECT_FALSE(second.Held());
    }
    // Let go with its holder, which removes its file.
    EXPECT_FALSE(QFile::exists(Zandrel::ProgramPath(name + QStringLiteral(".lock"))));
    Zandrel::TSingleInstance third(name);
    EXPECT_TRUE(third.Acquire(10));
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
    EXPECT_TRUE(instance.Acquire(10));
}
