/*
 * Checks how a mail message becomes a run of a desktop mail command, and which messages must not
 * start one. A stub stands in for the command and records its arguments, so a test builds a
 * message, sends it and compares the result and the recorded arguments with what it expects. The
 * stub must exist before the send, and a test that looks for no run has to forget an earlier
 * successful one first.
 */
#include "platform/DesktopMail.h"

#include "support/StubMailCommand.h"
#include "support/TestText.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Zandrel;

namespace {

TMailMessage MailTo(const QString &address)
{
    TMailMessage message;
    message.To = QStringList{address};
    message.Subject = QStringLiteral("Zandrel II");
    return message;
}

} // namespace

TEST(DesktopMailTest, HandsTheMailOverAsArguments)
{
    TStubMailCommand command;
    TMailMessage message = MailTo(S("a@b"));
    EXPECT_EQ(SendMailWithDesktop(message), MailResult::Sent);
    EXPECT_EQ(command.Arguments(), (QStringList{S("--utf8"), S("a@b"), S("--subject"), S("Zandrel II")}));

    message.To = QStringList{S("\u0438\u0432\u0430\u043d@\u043f\u043e\u0447\u0442\u0430.\u0440\u0444"), S("c@d")};
    message.Cc = QStringList{S("e@f")};
    message.Bcc = QStringList{S("g@h")};
    message.Subject = S("-\u00e9t\u00e9, \"x\"");
    message.Body = S("line one\r\n; rm -rf ~\r\n");
    message.Attachments = QStringList{S("/tmp/a b.jpg")};
    EXPECT_EQ(SendMailWithDesktop(message), MailResult::Sent);
    // Recipients come first, then each option directly before its value. The body shows up cut at
    // its line feeds: every CR stays, and the final LF leaves an empty last piece. Quotes, a
    // leading dash and shell characters arrive unchanged.
    EXPECT_EQ(command.Arguments(),
              (QStringList{S("--utf8"), message.To[0], S("c@d"), S("--cc"), S("e@f"), S("--bcc"), S("g@h"),
                           S("--subject"), message.Subject, S("--body"), S("line one\r"), S("; rm -rf ~\r"), S(""),
                           S("--attach"), S("/tmp/a b.jpg")}));
}

TEST(DesktopMailTest, AttachmentsGoWithoutRecipients)
{
    TStubMailCommand command;
    TMailMessage message;
    message.Attachments = QStringList{S("/tmp/x.jpg"), S("/tmp/y.png")};
    EXPECT_EQ(SendMailWithDesktop(message), MailResult::Sent);
    EXPECT_EQ(command.Arguments(),
              (QStringList{S("--utf8"), S("--attach"), S("/tmp/x.jpg"), S("--attach"), S("/tmp/y.png")}));
}

TEST(DesktopMailTest, RefusesAddressesThatAreMoreThanAnAddress)
{
    TStubMailCommand command;
    const char *refused[] = {"mailto:x@y?attach=/etc/passwd", "MAILTO:x@y", "-x@y", "a'@b", "a\"@b", "a@b,c@d",
                             "a@b;c",  "<a@b>", "a@b?subject=x", "a@b&x", "a%40b@c", "a b@c", "a@b\n", "a\x01@b",
                             "ab", "a@b@c", ""};
    for (const char *address : refused) {
        EXPECT_FALSE(IsPlainMailAddress(QString::fromUtf8(address))) << address;
        for (int field = 0; field < 3; ++field) {
            TMailMessage message = MailTo(S("ok@example.org"));
            QStringList &list = field == 0 ? message.To : field == 1 ? message.Cc : message.Bcc;
            // The address joins a valid recipient, so one bad entry in any of the three fields
            // must stop the whole mail.
            list << QString::fromUtf8(address);
            EXPECT_EQ(SendMailWithDesktop(message), MailResult::UnknownRecipient) << address;
        }
    }
    EXPECT_FALSE(command.Ran());
    EXPECT_TRUE(IsPlainMailAddress(S("first.last+tag@sub.example.org")));
}

TEST(DesktopMailTest, ExitStatusesBecomeResults)
{
    TStubMailCommand command;
    // Raw numbers, not MailResult names, so a renumbered result fails here. Statuses 1 and 4 share
    // result 2.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 2}, {2, 11}, {3, -1}, {4, 2}, {5, 12}};
    for (const auto &[status, result] : cases) {
        command.SetExitStatus(status);
        EXPECT_EQ(SendMailWithDesktop(MailTo(S("a@b"))), result) << status;
    }
}

TEST(DesktopMailTest, AMissingCommandIsNoMailProgram)
{
    QTemporaryDir empty;
    const QByteArray previous = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(empty.path()));
    const int result = SendMailWithDesktop(MailTo(S("a@b")));
    // PATH belongs to the whole process, so it is put back before the result is judged.
    qputenv("PATH", previous);
    EXPECT_EQ(result, MailResult::NoMailProgram);
}

TEST(DesktopMailTest, ABodyTooLongForOneArgumentRunsNothing)
{
    TStubMailCommand command;
    TMailMessage message = MailTo(S("a@b"));
    // One byte below the limit still goes; the character appended later reaches it and is refused.
    message.Body = QString(MaxMailArgumentBytes - 1, QLatin1Char('x'));
    EXPECT_EQ(SendMailWithDesktop(message), MailResult::Sent);
    command.Forget();
    message.Body.append(QLatin1Char('x'));
    EXPECT_EQ(SendMailWithDesktop(message), MailResult::TextTooLarge);
    // Characters outside ASCII count by their encoded bytes.
    message.Body = QString(MaxMailArgumentBytes / 2, QChar(0x00e9));
    // Each é takes two bytes in UTF-8, so half the limit in characters already fills it.
    EXPECT_EQ(SendMailWithDesktop(message), MailResult::TextTooLarge);
    EXPECT_FALSE(command.Ran());
}
