/*
 * Works the crash report window through its named controls and checks what leaves it: a saved text
 * file or a mail with the trace attached. The form is given the error message, the data lines, the
 * path of the trace and a mailer. One test passes no mailer; the other passes a real TAFQuickMail
 * whose mail command is a stub that keeps its arguments.
 */
#include "shell/CrashReport.h"

#include "platform/MailAccounts.h"
#include "shell/AFQuickMail.h"
#include "support/widgets/FormControl.h"
#include "support/StubMailCommand.h"
#include "support/TestFiles.h"
#include "support/TestText.h"

#include <QAccessible>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A mail program with its default account only.
class TCrashMailAccounts : public Zandrel::IMailAccounts
{
public:
    QString DefaultAccount() const override { return {}; }
    QList<Zandrel::TMailAccount> Accounts() const override { return {}; }
    void SetDefaultAccount(const QString &) override {}
};

} // namespace

TEST(CrashReport, ShowsTheWholeReportAndSavesIt)
{
    QTemporaryDir dir;
    TCrashReportForm form(S("Test exception. Please ignore..."), {S("Phone = NIL"), S("Language = English.ntv.lng")},
                          dir.filePath(S("CallLogger.log")), nullptr);
    // The message is set apart from the data lines by an empty line; the lines themselves are
    // joined by single line feeds.
    EXPECT_EQ(form.ReportText(), S("Test exception. Please ignore...\n\nPhone = NIL\nLanguage = English.ntv.lng"));
    // The form was given a null mailer, so there is nothing to send with and the button must be
    // off.
    EXPECT_FALSE(FormControl<QPushButton>(form, "SendButton")->isEnabled());
    const QString path = dir.filePath(S("report.txt"));
    // Answers the question for a path itself, so the click below runs through without a user.
    form.AskSavePath = [&path](QWidget *) { return path; };
    FormControl<QPushButton>(form, "SaveButton")->click();
    // The file holds exactly the shown text as UTF-8, with its line feeds unchanged.
    EXPECT_EQ(ReadFile(path), form.ReportText().toUtf8());
    for (QWidget *control : {FormControl<QWidget>(form, "ReportMemo"), FormControl<QWidget>(form, "SaveButton"),
                             FormControl<QWidget>(form, "SendButton"), FormControl<QWidget>(form, "CloseButton")}) {
        // Asks for the name as a screen reader would get it, so a control may have its name from a
        // label, its own text or a set name.
        const QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(accessible, nullptr);
        EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty()) << control->objectName().toStdString();
    }
}

TEST(CrashReport, SendHandsTheReportAndTheTraceToTheMailProgramWithoutARecipient)
{
    QTemporaryDir dir;
    const QString log = dir.filePath(S("CallLogger.log"));
    WriteFile(log, "trace\r\n");
    TStubMailCommand command;
    TCrashMailAccounts accounts;
    TAFQuickMail mailer(nullptr, accounts);
    QStringList boxes;
    // Collects error texts instead of showing them; the assertion after the click prints them to
    // tell why no mail command ran.
    mailer.ShowError = [&boxes](const QString &text) { boxes.append(text); };
    TCrashReportForm form(S("boom"), {S("Phone = NIL")}, log, &mailer);
    FormControl<QPushButton>(form, "SendButton")->click();
    ASSERT_TRUE(command.Ran()) << boxes.join(S("; ")).toStdString();
    const QStringList arguments = command.Arguments();
    EXPECT_TRUE(arguments.contains(S("--attach")));
    EXPECT_TRUE(arguments.contains(log));
    // An address would bring an "@" into some argument, so its absence shows that no recipient was
    // filled in.
    EXPECT_FALSE(arguments.join(S(" ")).contains(QLatin1Char('@')));
    // The attachment list is empty again after sending, so the trace does not stay attached to a
    // later mail from the same mailer.
    EXPECT_TRUE(mailer.FileNames.isEmpty());
}
