/*
 * Checks the call logger: how lines are stamped and encoded, how old ones are dropped, and what
 * happens under nested calls, threads and saving. Most tests build their own logger and read it
 * back through Lines() or Count(), replacing the clock where the exact stamp matters. A second
 * clock calls back into the logger to provoke a nested call, passing its findings through two
 * file-level variables. The last test uses the program's shared logger, so it compares against the
 * count it finds instead of assuming an empty log.
 */
#include "link/core/TraceLog.h"

#include "platform/ProgramDir.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

QDateTime FixedClock()
{
    return QDateTime(QDate(2006, 3, 4), QTime(5, 6, 7));
}

TCallLogger *reentered = nullptr;
bool busyInside = false;

// Runs inside Log() while the outer line is being stamped, which is what makes the second Log() a
// nested call. The pointer must be set before a logger using this clock logs anything, since it is
// followed unchecked.
QDateTime ReenteringClock()
{
    busyInside = reentered->Busy();
    reentered->Log("inner");
    return FixedClock();
}

} // namespace

TEST(CallLogger, StampsEachLine)
{
    TCallLogger logger;
    logger.SetClock(&FixedClock);
    logger.Log("FormClose - Start");
    logger.Log("");
    logger.Log(QString::fromUtf8("Phone = Jäger €Ж"));
    const QList<QByteArray> lines = logger.Lines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QByteArray("04.03.2006 05:06:07 FormClose - Start"));
    // An empty text still makes a line: the stamp and its separating space remain.
    EXPECT_EQ(lines[1], QByteArray("04.03.2006 05:06:07 "));
    // Lines are kept as Windows-1252: ä becomes E4, € becomes 80, and Ж, which has no byte there,
    // becomes a question mark.
    EXPECT_EQ(lines[2], QByteArray("04.03.2006 05:06:07 Phone = J\xE4ger \x80?"));
}

TEST(CallLogger, StampsWithTheLocalClockByDefault)
{
    TCallLogger logger;
    // Whole seconds on both sides match the stamp's precision; a finer start time could lie after
    // a stamp cut down to its second.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    logger.Log("x");
    const qint64 after = QDateTime::currentSecsSinceEpoch();
    const QByteArray line = logger.Lines().value(0);
    const QRegularExpression stamp(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d x$"));
    EXPECT_TRUE(stamp.match(QString::fromLatin1(line)).hasMatch()) << line.constData();
    const QDateTime when = QDateTime::fromString(QString::fromLatin1(line.left(19)), QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    EXPECT_GE(when.toSecsSinceEpoch(), before);
    EXPECT_LE(when.toSecsSinceEpoch(), after);
}

TEST(CallLogger, DropsTheTwentyOldestOnceBeyondTwoHundred)
{
    TCallLogger logger;
    for (int i = 1; i <= 201; ++i)
        logger.Log(QByteArray::number(i));
    ASSERT_EQ(logger.Count(), 201);
    logger.Log("202");
    const QList<QByteArray> lines = logger.Lines();
    ASSERT_EQ(lines.size(), 182);
    EXPECT_TRUE(lines.first().endsWith(" 21"));
    EXPECT_TRUE(lines.last().endsWith(" 202"));
    for (int i = 203; i <= 1000; ++i) {
        logger.Log(QByteArray::number(i));
        ASSERT_LE(logger.Count(), 201);
    }
    EXPECT_TRUE(logger.Lines().last().endsWith(" 1000"));
}

TEST(CallLogger, DropsACallMadeFromInsideAnother)
{
    TCallLogger logger;
    reentered = &logger;
    logger.SetClock(&ReenteringClock);
    logger.Log("outer");
    logger.SetClock(nullptr);
    EXPECT_TRUE(busyInside);
    EXPECT_FALSE(logger.Busy());
    const QList<QByteArray> lines = logger.Lines();
    // The nested call returned without adding a line and without blocking, while the outer one was
    // kept.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith(" outer"));
    logger.Log("after");
    EXPECT_EQ(logger.Count(), 2);
}

TEST(CallLogger, KeepsEveryLineOfConcurrentThreads)
{
    TCallLogger logger;
    constexpr int threads = 4;
    // Four times 50 is exactly 200, so no line is trimmed and a smaller count means one was lost
    // between threads. Raising either constant breaks that reasoning.
    constexpr int perThread = 50; // together below the capacity
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&logger, t] {
            for (int i = 0; i < perThread; ++i)
                logger.Log(QByteArray("thread ") + QByteArray::number(t) + ' ' + QByteArray::number(i));
        });
    }
    for (auto &worker : workers)
        worker.join();
    EXPECT_EQ(logger.Count(), threads * perThread);
}

TEST(CallLogger, StaysWithinCapacityAndInOrderUnderThreads)
{
    TCallLogger logger;
    constexpr int threads = 4;
    constexpr int perThread = 5000;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&logger, t] {
            for (int i = 0; i < perThread; ++i)
                logger.Log(QByteArray::number(t) + ':' + QByteArray::number(i));
        });
    }
    for (auto &worker : workers)
        worker.join();
    const QList<QByteArray> lines = logger.Lines();
    // 20000 lines trim the log many times over; from the first trim on, the count stays between
    // 182 and 201.
    EXPECT_GE(lines.size(), 182);
    EXPECT_LE(lines.size(), 201);
    // Starting at -1 lets index 0 pass the strict comparison. The list needs one entry for each
    // thread.
    int last[threads] = {-1, -1, -1, -1};
    for (const QByteArray &line : lines) {
        // Skips the 19 characters of the stamp and one space first, because the time has colons of
        // its own that would upset the split.
        const QList<QByteArray> parts = line.mid(20).split(':');
        ASSERT_EQ(parts.size(), 2) << line.constData();
        const int thread = parts[0].toInt();
        const int index = parts[1].toInt();
        ASSERT_TRUE(thread >= 0 && thread < threads);
        // Threads may interleave freely, but the lines of one thread must keep their order.
        EXPECT_GT(index, last[thread]);
        last[thread] = index;
    }
}

TEST(CallLogger, SavesForACrashReportAndGoesOn)
{
    const QString path = Zandrel::ProgramPath(QStringLiteral("CallLogger.log"));
    {
        // The old content is 58 bytes and the new trace 50, so a save that overwrote without
        // truncating would leave a visible tail.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older and much longer trace that must vanish entirely\r\n");
    }
    TCallLogger logger;
    logger.SetClock(&FixedClock);
    logger.Log("one");
    logger.Log("two");
    EXPECT_EQ(logger.SaveForCrashReport(), path);
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("04.03.2006 05:06:07 one\r\n04.03.2006 05:06:07 two\r\n"));
    logger.Log("three");
    // Saving leaves the lines in memory, so the third joins the first two.
    EXPECT_EQ(logger.Count(), 3);
    EXPECT_FALSE(logger.SaveToFile(Zandrel::ProgramPath(QStringLiteral("no such folder/x.log"))));
}

TEST(CallLogger, TheProgramsTraceIsReadyBeforeAnythingStarts)
{
    const qsizetype before = CallLogger.Count();
    CallLogger.Log("Trace log test");
    // Normally the count grows by one; if earlier tests left 201 lines, this call trims first and
    // ends at 182.
    EXPECT_TRUE(CallLogger.Count() == before + 1 || CallLogger.Count() == 182);
    EXPECT_TRUE(CallLogger.Lines().last().endsWith(" Trace log test"));
}
