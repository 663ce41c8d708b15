#pragma once
// Names a reader of files from outside (chosen by the user, found in a
// folder) meets that are no files at all: a FIFO waits for a writer that
// never comes, and a reader that opens it plainly waits with it, for good.
// Each such reader is tried on a FIFO and on a link to one in a child
// process that a bound ends, and must come back at once with a word.

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

// Runs `read` on a FIFO named `name` and on a link named "link-" + `name`
// to another FIFO. `read` answers what the user is told (empty: nothing).
// The test passes when every read returns well within the bound with a
// text that says the name is not a regular file.
inline void ExpectNoFileRefusedAtOnce(const std::function<QString(const QString &path)> &read,
                                      const QString &name)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(name);
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    const QString link = dir.filePath(QStringLiteral("link-") + name);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(elsewhere).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(elsewhere, link));
    for (const QString &path : {fifo, link}) {
        SCOPED_TRACE(path.toStdString());
        // A refusal takes no time at all; the bound only ends a reader that
        // waits for a writer.
        constexpr unsigned BoundSeconds = 30;
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_EXIT(
            {
                ::alarm(BoundSeconds);
                const QString told = read(path);
                const bool clear = told.contains(QStringLiteral("not a regular file"));
                if (!clear)
                    std::fprintf(stderr, "told: \"%s\"\n", qPrintable(told));
                std::_Exit(clear ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}
