/*
 * Tests how the main window deals with crashes: the support button that can raise a test
 * exception, the report shown for an unexpected exception, and the report kept from a fatal
 * signal. The report dialogs are modal and block the call that opens them, so a timer set
 * beforehand reads and closes them from inside their own event loop. For the fatal signal a forked
 * child is killed by a real SIGSEGV, and the parent reads the file its handler wrote.
 */
#include "shell/Main.h"

#include "link/core/FatalSignalTrace.h"
#include "shell/CrashReport.h"
#include "shell/DesktopHandoff.h"
#include "support/TestText.h"
#include "support/shell/ShellFakes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <stdexcept>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// The right Shift key as the X11 platform reports it.
void PressRightShift(QWidget *target, bool down)
{
    // Qt::Key_Shift is the same for both Shift keys; only the native codes at the end of the
    // arguments tell the right one from the left.
    QKeyEvent key(down ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_Shift,
                  down ? Qt::ShiftModifier : Qt::NoModifier, 62, 0xffe2, 0);
    // Delivered at once, so the window knows the key's state when this returns.
    QApplication::sendEvent(target, &key);
}

} // namespace

TEST(MainCrash, ContactSupportOpensTheSupportPageAndWithRightShiftRaisesTheTestException)
{
    TFakeShell shell;
    shell.Services.SupportUrl = [] { return S("https://reseller.example/support"); };
    QStringList opened;
    // Takes the place of the desktop's opener, so no browser starts; returning true reports the
    // address as opened.
    SetURLOpener([&opened](const QUrl &url) {
        opened.append(url.toString());
        return true;
    });
    // The opener is shared by the process and refers to the local list, so it has to be taken out
    // before that list goes, also when the test leaves early.
    const auto restore = qScopeGuard([] { SetURLOpener({}); });
    TMainForm form(shell.Services);
    form.ContactSupportButtonClick();
    EXPECT_EQ(opened, QStringList{S("https://reseller.example/support")});

    PressRightShift(&form, true);
    try {
        form.ContactSupportButtonClick();
        ADD_FAILURE() << "no test exception";
    } catch (const std::runtime_error &error) {
        EXPECT_STREQ(error.what(), "Test exception. Please ignore...");
    }
    // Two, not one: the page is still opened when Shift is held, and the exception comes after it.
    EXPECT_EQ(opened.size(), 2);
    PressRightShift(&form, false);
    EXPECT_NO_THROW(form.ContactSupportButtonClick());
}

TEST(MainCrash, AnUnexpectedExceptionShowsTheModalReportWithTheProgramsLines)
{
    TFakeShell shell;
    TMainForm form(shell.Services);
    QString shown;
    bool wasModal = false;
    // The report runs its own event loop: read it from inside, then close it.
    QTimer::singleShot(0, [&] {
        // The cast gives null if another modal window, or none, is open; wasModal then stays false
        // and the test fails.
        if (auto *report = qobject_cast<TCrashReportForm *>(QApplication::activeModalWidget())) {
            wasModal = true;
            shown = report->ReportText();
            // Ends the dialog's loop; without it HandleUnexpectedException would not return.
            report->reject();
        }
    });
    form.HandleUnexpectedException(std::make_exception_ptr(std::runtime_error("Test exception. Please ignore...")));
    EXPECT_TRUE(wasModal);
    EXPECT_TRUE(shown.startsWith(S("Test exception. Please ignore..."))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(S("\nPhone = NIL\n"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(S("\nMemory load = "))) << shown.toStdString();
}

TEST(MainCrash, TheReportAFatalSignalLeftIsOfferedWithItsStackAndTrace)
{
    TFakeShell shell;
    TMainForm form(shell.Services);
    const QString report = S("Fatal signal 11 SIGSEGV (invalid memory access)\nStack:\nzandrel(+0x1234)[0x5555]\n"
                             "Trace:\n01.02.2006 03:04:05 Reading contacts\n");
    QString shown;
    QTimer::singleShot(0, [&] {
        if (auto *dialog = qobject_cast<TCrashReportForm *>(QApplication::activeModalWidget())) {
            shown = dialog->ReportText();
            dialog->reject();
        }
    });
    // The text is handed over ready-made, so the path need not exist for the report to be shown.
    form.OfferFatalSignalReport(report, S("/nowhere/LastFatalSignal.log"));
    EXPECT_TRUE(shown.startsWith(S("Zandrel II ended unexpectedly the last time it ran: Fatal signal 11 SIGSEGV")))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(S("\nStack:\nzandrel(+0x1234)[0x5555]\nTrace:\n01.02.2006 03:04:05 Reading contacts")))
        << shown.toStdString();
}

TEST(MainCrash, AFatalSignalsReportCarriesTheLinesTheMainWindowPrepared)
{
    QTemporaryDir home;
    const QString path = home.filePath(QString::fromLatin1(Zandrel::FatalSignalFileName));
    // Installed here, so that the child only faults: a forked copy of a
    // process with threads does nothing but what a handler may.
    ASSERT_TRUE(Zandrel::InstallFatalSignalTrace(path));
    // Takes the handler out again, so that later tests in this process run without it.
    const auto remove = qScopeGuard([] { Zandrel::RemoveFatalSignalTrace(); });
    TFakeShell shell;
    TMainForm form(shell.Services);
    // Done before the fork, so that the child's copy of memory already holds the lines the window
    // prepared.
    form.UpdateStatusBar();
    const pid_t child = ::fork();
    if (child == 0) {
        ::raise(SIGSEGV);
        ::_exit(3);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The child has to die by the signal itself. Had raise returned, _exit(3) would give a status
    // of 768 (3 * 256), a normal exit, and this would fail.
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    // Read by the parent once waitpid has returned, so the child has finished writing.
    const QString report = Zandrel::TakeFatalSignalTrace(path, home.filePath(S("kept.log")));
    EXPECT_TRUE(report.contains(S("\nPhone = NIL\nLanguage = "))) << report.toStdString();
    EXPECT_TRUE(report.contains(S("\nDisplay = "))) << report.toStdString();
}
