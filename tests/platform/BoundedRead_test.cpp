// Bounded reads: whole files under the limit, the limit's worth of a larger
// one, and no limit's worth of memory set aside for a small file.

#include "platform/BoundedRead.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(BoundedRead, ReadsUpToTheLimitWithoutSettingTheLimitAside)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const struct
    {
        qint64 fileSize;
        qint64 limit;
        qint64 expected;
    } cases[] = {
        {0, 100, 0},
        {10, 4 * 1024 * 1024, 10},
        {100, 101, 100},
        {101, 101, 101},
        {300000, 200001, 200001}, // larger than the limit: its beginning, in steps
        {300000, 0, 0},
    };
    for (const auto &c : cases) {
        const QString path = folder.filePath(QStringLiteral("f%1-%2").arg(c.fileSize).arg(c.limit));
        QByteArray content(c.fileSize, '\0');
        for (qint64 i = 0; i < c.fileSize; ++i)
            content[i] = char('a' + i % 26);
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_EQ(out.write(content), c.fileSize);
        out.close();

        QFile in(path);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        const QByteArray bytes = ReadAtMost(in, c.limit);
        EXPECT_EQ(bytes, content.left(c.expected)) << c.fileSize << " " << c.limit;
        EXPECT_LT(bytes.capacity(), 2 * (c.expected + 64 * 1024)) << c.fileSize << " " << c.limit;
    }
}

} // namespace
