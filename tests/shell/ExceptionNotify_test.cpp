/*
 * Throws exceptions through guarded delivery and checks where they end up. A handler set with
 * SetExceptionHandler passes the exception on to EurekaLog1ExceptionNotify with a host whose
 * callbacks write into a recorder, and the test then reads the recorder and the trace file. The
 * handler and CallLogger outlive a single test, so the tests that set a handler remove it on the
 * way out, and those that read the log clear it first.
 */
#include "shell/ExceptionNotify.h"

#include "link/core/TraceLog.h"
#include "support/TestFiles.h"
#include "support/TestText.h"

#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace {

// The main window's side, recorded.
struct TNotifyRecorder
{
    QStringList Boxes;
    QStringList Reports;
    QStringList ReportLines;
    QString LogPath;

    // The callbacks keep a pointer to this recorder, so it has to outlive the host and whatever
    // handler builds one from it.
    TExceptionNotifyHost Host()
    {
        return {[this](const QString &text) { Boxes.append(text); },
                [] {
                    TCrashEnvironment environment;
                    environment.LanguageFile = QStringLiteral("English.ntv.lng");
                    return environment;
                },
                [this] { return LogPath; },
                [this](const QString &message, const QStringList &lines, const QString &) {
                    Reports.append(message);
                    ReportLines = lines;
                }};
    }
};

// Clicks a button whose handler throws, as an event delivery does.
void ClickThrowing(const std::function<void()> &thrower)
{
    QPushButton button;
    QObject::connect(&button, &QPushButton::clicked, thrower);
    // The exception leaves click() and ends in DeliverGuarded, so the caller of this function does
    // not see it. The true below is reached only if the button's handler returns normally.
    DeliverGuarded([&button] {
        button.click();
        return true;
    });
}

} // namespace

TEST(ExceptionNotify, OutOfMemoryFromAButtonGivesTheErrorBoxAndNoReport)
{
    QTemporaryDir dir;
    TNotifyRecorder recorder;
    recorder.LogPath = dir.filePath(S("CallLogger.log"));
    SetExceptionHandler([&recorder](const std::exception_ptr &error) {
        EurekaLog1ExceptionNotify(error, recorder.Host());
    });
    // Declared after the recorder and so destroyed before it: the handler, which refers to the
    // recorder, is gone first, also when a failed ASSERT leaves the test early.
    const auto reset = qScopeGuard([] { SetExceptionHandler({}); });
    ClickThrowing([] { throw std::bad_alloc(); });
    EXPECT_EQ(recorder.Boxes, QStringList{S("Out of memory")});
    EXPECT_TRUE(recorder.Reports.isEmpty());
    // The folder is new and empty, so a file at this path could only come from this notification.
    EXPECT_FALSE(QFile::exists(recorder.LogPath));
}

TEST(ExceptionNotify, AnyOtherGivesTheReportWithItsLinesAndTheTraceFile)
{
    QTemporaryDir dir;
    TNotifyRecorder recorder;
    recorder.LogPath = dir.filePath(S("CallLogger.log"));
    SetExceptionHandler([&recorder](const std::exception_ptr &error) {
        EurekaLog1ExceptionNotify(error, recorder.Host());
    });
    const auto reset = qScopeGuard([] { SetExceptionHandler({}); });
    CallLogger.Clear();
    CallLogger.Log("Before the click");
    ClickThrowing([] { throw std::runtime_error("Test exception. Please ignore..."); });
    EXPECT_TRUE(recorder.Boxes.isEmpty());
    EXPECT_EQ(recorder.Reports, QStringList{S("Test exception. Please ignore...")});
    ASSERT_FALSE(recorder.ReportLines.isEmpty());
    EXPECT_EQ(recorder.ReportLines.first(), S("Phone = NIL"));
    const QByteArray trace = ReadFile(recorder.LogPath);
    EXPECT_TRUE(trace.contains("Before the click"));
    EXPECT_TRUE(trace.contains("Test exception. Please ignore..."));
}

TEST(ExceptionNotify, WithoutAHandlerTheExceptionIsTracedAndDeliveryGoesOn)
{
    SetExceptionHandler({});
    CallLogger.Clear();
    // The false is the result for a delivery that threw; the lambda needs its explicit bool
    // because it has no return statement to deduce it from.
    EXPECT_FALSE(DeliverGuarded([]() -> bool { throw std::runtime_error("lost"); }));
    ASSERT_FALSE(CallLogger.Lines().isEmpty());
    EXPECT_TRUE(CallLogger.Lines().last().contains("lost"));
}
