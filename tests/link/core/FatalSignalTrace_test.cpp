/*
 * Crashes forked child processes on purpose and checks the report that the fatal signal handlers
 * leave on disk. A child installs the handlers on a path in a temporary folder and then raises a
 * signal or overflows its stack; the parent waits for it, reads how it ended, and collects the
 * report with TakeFatalSignalTrace. Taking the report also clears its path, so checks on the file
 * itself have to come before that call. Other cases put an empty file, a link, a FIFO, a folder or
 * an oversized file in the report's place.
 */
#include "link/core/FatalSignalTrace.h"

#include "link/core/TraceLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs `crash` in a child process that has the handlers installed on
// `reportPath`; returns the child's wait status.
template <typename Crash>
int RunCrashingChild(const QString &reportPath, Crash crash)
{
    // The fault must happen in a process of its own, or it would end the test runner; the handlers
    // also stay confined to the child this way.
    const pid_t child = ::fork();
    if (child == 0) {
        // The step is logged before the handlers are installed, and the tests later look for its
        // text in the report's trace.
        CallLogger.Log("Step before the fault");
        // Exit code 3 means the handlers could not be installed, 4 that the crash returned. Both
        // are ordinary exits, so WIFSIGNALED fails in the parent. _exit skips the exit handlers
        // and stdio buffers that the child inherited from the test runner.
        if (!Zandrel::InstallFatalSignalTrace(reportPath))
            ::_exit(3);
        crash();
        ::_exit(4);
    }
    // Waiting for the child's end guarantees that the report is complete before the parent reads
    // it.
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

// A recursion the optimiser cannot turn into a loop: it runs the stack out.
// (The stack ends long before `depth` turns negative.)
int OverflowStack(int depth)
{
    // Being volatile, the array has to be written, so each level takes at least 512 bytes of
    // stack: 8 MiB would be gone after at most 16384 levels.
    volatile char frame[512];
    frame[0] = char(depth);
    if (depth < 0)
        return 0;
    // The addition after the call keeps this from being a tail call, which could reuse one frame
    // for good.
    return OverflowStack(depth + 1) + frame[0];
}

struct TFatalSignalCase
{
    int Signal;
    const char *Name;
};

class FatalSignalTraceRaised : public testing::TestWithParam<TFatalSignalCase>
{
};

} // namespace

TEST_P(FatalSignalTraceRaised, TheChildEndsByItsSignalAndLeavesTheSignalTheStackAndTheTrace)
{
    // A fresh folder for each run, removed at the end of the scope, so no earlier report can be
    // mistaken for this one.
    QTemporaryDir home;
    const QString path = home.filePath(QString::fromLatin1(Zandrel::FatalSignalFileName));
    const QString kept = home.filePath(QString::fromLatin1(Zandrel::LastFatalSignalFileName));
    const int signalNumber = GetParam().Signal;
    const int status = RunCrashingChild(path, [signalNumber] { ::raise(signalNumber); });
    // Death by the same signal shows that the handler passes the signal on after writing; a
    // handler that simply exited would hide the crash from the parent process.
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), signalNumber);

    // The mode has to be read before the report is taken, because taking it moves the file.
    // Masking with 0777 drops the file type bits, and 0600 leaves access to the owner alone.
    struct stat info{};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    const QString report = Zandrel::TakeFatalSignalTrace(path, kept);
    EXPECT_TRUE(report.startsWith(QStringLiteral("Fatal signal %1 %2").arg(signalNumber).arg(QLatin1String(GetParam().Name))))
        << report.toStdString();
    // The line breaks on both sides make the search match a heading on its own line, not the same
    // word within a frame or a trace line.
    const qsizetype stack = report.indexOf(QLatin1String("\nStack:\n"));
    const qsizetype trace = report.indexOf(QLatin1String("\nTrace:\n"));
    ASSERT_GT(stack, 0) << report.toStdString();
    // The slice counted below opens with the break before the heading and stops ahead of the one
    // before the trace. Two frames thus give three line breaks: before the heading, after it, and
    // between the frames.
    ASSERT_GT(trace, stack) << report.toStdString();
    // At least the handler's and the raising frames.
    EXPECT_GE(report.mid(stack, trace - stack).count(QLatin1Char('\n')), 3) << report.toStdString();
    EXPECT_TRUE(report.mid(trace).contains(QLatin1String(" Step before the fault\n"))) << report.toStdString();

    // Offered once: the report moved aside for the attachment.
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(QFile::exists(kept));
    // A second take finds nothing, although the kept copy from the first one still exists.
    EXPECT_TRUE(Zandrel::TakeFatalSignalTrace(path, kept).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(FatalSignals, FatalSignalTraceRaised,
                         testing::Values(TFatalSignalCase{SIGSEGV, "SIGSEGV"}, TFatalSignalCase{SIGBUS, "SIGBUS"},
                                         TFatalSignalCase{SIGFPE, "SIGFPE"}, TFatalSignalCase{SIGILL, "SIGILL"},
                                         TFatalSignalCase{SIGABRT, "SIGABRT"}),
                         [](const testing::TestParamInfo<TFatalSignalCase> &info) {
                             // The name becomes part of the test's name, where letters, digits and
                             // underscores are accepted and duplicates are not.
                             return std::string(info.param.Name);
                         });

// With the normal stack used up there is no room for a handler's frame, so the handler needs a
// separate stack. Without one the child would still die by SIGSEGV, which is why the report's
// text, not the wait status, is the real proof here.
TEST(FatalSignalTrace, AStackOverflowIsReportedFromTheHandlersOwnStack)
{
    QTemporaryDir home;
    const QString path = home.filePath(QString::fromLatin1(Zandrel::FatalSignalFileName));
    const int status = RunCrashingChild(path, [] { OverflowStack(0); });
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    const QString report = Zandrel::TakeFatalSignalTrace(path, home.filePath(QStringLiteral("kept.log")));
    EXPECT_TRUE(report.startsWith(QLatin1String("Fatal signal 11 SIGSEGV"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QLatin1String(" Step before the fault\n"))) << report.toStdString();
}

TEST(FatalSignalTrace, ARunThatEndsInOrderLeavesNothingToOffer)
{
    QTemporaryDir home;
    const QString path = home.filePath(QString::fromLatin1(Zandrel::FatalSignalFileName));
    // The removal is given no path, so it has to act on the one that the installation set up.
    // Leaving with 0 inside the callable keeps the child from reaching exit code 4.
    const int status = RunCrashingChild(path, [] {
        Zandrel::RemoveFatalSignalTrace();
        ::_exit(0);
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(Zandrel::TakeFatalSignalTrace(path, home.filePath(QStringLiteral("kept.log"))).isEmpty());
}

// SIGKILL cannot be handled, so a run ended by it has no chance to write. The empty file is made
// by hand here; it must yield no text and still be cleared away.
TEST(FatalSignalTrace, AnEmptyReportFromAKilledRunIsNoReport)
{
    QTemporaryDir home;
    const QString path = home.filePath(QString::fromLatin1(Zandrel::FatalSignalFileName));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_TRUE(Zandrel::TakeFatalSignalTrace(path, home.filePath(QStringLiteral("kept.log"))).isEmpty());
    EXPECT_FALSE(QFile::exists(path));
}

// The report's name taken by what is no report of the program's: a link
// (whose target's text would be offered as the report, or which would make
// its target), a FIFO (whose open waits for good), a folder, a file too big
// to be one. The next start offers none of it, writes nothing through it,
// and still makes its own report file there.
TEST(FatalSignalTrace, WhatStandsUnderTheReportsNameIsNeitherOfferedNorWrittenThrough)
{
    enum class TThing { DanglingLink, LinkToAFile, Fifo, Folder, TooBig };
    const struct
    {
        const char *label;
        TThing thing;
    } cases[] = {{"a dangling link", TThing::DanglingLink},
                 {"a link to a file elsewhere", TThing::LinkToAFile},
                 {"a FIFO", TThing::Fifo},
                 {"a folder", TThing::Folder},
                 {"a file too big to be a report", TThing::TooBig}};
    for (const auto &row : cases) {
        SCOPED_TRACE(row.label);
        QTemporaryDir home;
        const QString path = home.filePath(QString::fromLatin1(Zandrel::FatalSignalFileName));
        const QString outside = home.filePath(QStringLiteral("elsewhere.txt"));
        const QString nowhere = home.filePath(QStringLiteral("nowhere.txt"));
        // The text opens like a genuine report, so following the link would be caught as an
        // offered report and not be dismissed for its wording.
        const QByteArray outsideText = "Fatal signal 11 someone else's text\n";
        {
            QFile file(outside);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(outsideText);
        }
        switch (row.thing) {
        case TThing::DanglingLink: ASSERT_TRUE(QFile::link(nowhere, path)); break;
        case TThing::LinkToAFile: ASSERT_TRUE(QFile::link(outside, path)); break;
        case TThing::Fifo: ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); break;
        // The inner folder makes this one non-empty, so a plain removal of an empty folder would
        // not free the name.
        case TThing::Folder: ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/inside"))); break;
        // The beginning is that of a genuine report and the size is 64 << 20, that is 67108864
        // bytes, so it is the size that has to rule the file out.
        case TThing::TooBig: {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("Fatal signal 11 SIGSEGV\n");
            ASSERT_TRUE(file.resize(qint64(64) << 20));
            break;
        }
        }
        // Taking and installing both run in the child, because either could block on the FIFO. If
        // the alarm fires, the child dies by SIGALRM and the comparison with SIGSEGV fails instead
        // of the whole run hanging.
        const pid_t child = ::fork();
        if (child == 0) {
            // A refusal takes no time at all; the bound only ends a start
            // that waits on the FIFO.
            ::alarm(30);
            // Exit code 5 tells the parent that something was offered as a report; the parent
            // prints the code when the child did not die by a signal.
            if (!Zandrel::TakeFatalSignalTrace(path, home.filePath(QStringLiteral("kept.log"))).isEmpty())
                ::_exit(5);
            if (!Zandrel::InstallFatalSignalTrace(path))
                ::_exit(3);
            ::raise(SIGSEGV);
            ::_exit(4);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        EXPECT_EQ(WTERMSIG(status), SIGSEGV);
        QFile report(path);
        struct stat status2 = {};
        // lstat looks at the name itself, so a link left in place would show up as a link and not
        // as the regular file behind it.
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &status2), 0);
        EXPECT_TRUE(S_ISREG(status2.st_mode));
        ASSERT_TRUE(report.open(QIODevice::ReadOnly));
        EXPECT_TRUE(report.readAll().startsWith("Fatal signal 11 SIGSEGV"));
        // The linked file must be unchanged, and the dangling link's target must not have come
        // into being.
        QFile kept(outside);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), outsideText);
        EXPECT_FALSE(QFileInfo::exists(nowhere));
    }
}

TEST(FatalSignalTrace, TheReportNamesTheBuildTheRunAndTheMemoryLoadBeforeTheStack)
{
    QTemporaryDir home;
    const QString path = home.filePath(QString::fromLatin1(Zandrel::FatalSignalFileName));
    const int status = RunCrashingChild(path, [] {
        // The second call replaces the details of the first, so the old phone must not appear in
        // the report.
        Zandrel::SetFatalSignalDetails({QStringLiteral("Phone = Old model")});
        Zandrel::SetFatalSignalDetails({QStringLiteral("Phone = N95"), QStringLiteral("Language = de.qm")});
        ::raise(SIGSEGV);
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    const QString report = Zandrel::TakeFatalSignalTrace(path, home.filePath(QStringLiteral("kept.log")));
    const QStringList lines = report.split(QLatin1Char('\n'));
    // Expected order: signal, version, build id, the two details, memory load, then the stack
    // heading, which is index 6 and so needs at least seven lines.
    ASSERT_GE(lines.size(), 7) << report.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QLatin1String("Fatal signal 11 SIGSEGV"))) << report.toStdString();
    EXPECT_TRUE(lines[1].startsWith(QLatin1String("Version = "))) << report.toStdString();
    // The id the linker gave this very binary, so that the stack's offsets
    // can be resolved against it.
    const QByteArray buildId = Zandrel::ProgramBuildId();
    // The parent can compare its own id because the forked child runs the same binary. The minimum
    // length keeps an empty id from matching an empty report line.
    EXPECT_GE(buildId.size(), 16);
    EXPECT_EQ(lines[2], QStringLiteral("Build id = ") + QString::fromLatin1(buildId)) << report.toStdString();
    EXPECT_EQ(lines[3], QStringLiteral("Phone = N95"));
    EXPECT_EQ(lines[4], QStringLiteral("Language = de.qm"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Memory load = \\d{1,3}%$")).match(lines[5]).hasMatch())
        << lines[5].toStdString();
    EXPECT_EQ(lines[6], QStringLiteral("Stack:"));
}
