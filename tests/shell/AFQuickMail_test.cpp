/*
 * Checks how TAFQuickMail turns its fields into a run of the desktop's mail command and how it
 * reports what goes wrong. A stub takes the place of the command and exits with a status the test
 * picks, and a recording list takes the place of the mail program's accounts. A failed Send
 * returns false and either raises a fitting event handler that is set or shows a numbered message
 * through ShowError, which the rig collects in Boxes. Exit status, mail fields and handlers carry
 * over from one Send to the next within a test until they are changed.
 */
#include "shell/AFQuickMail.h"

#include "platform/DesktopMail.h"
#include "shell/Main.h"
#include "shell/MainIntf.h"
#include "support/StubMailCommand.h"
#include "support/TestText.h"

#include <QComboBox>
#include <QMessageBox>
#include <gtest/gtest.h>

using namespace Zandrel;

namespace {

// The mail program's accounts in process: it records every switch.
class TStandInMailAccounts : public IMailAccounts
{
public:
    // The default is the second entry of List, so a combo that merely selects its first entry can
    // be told from one that selects the default.
    QString Default = S("work");
    QList<TMailAccount> List{{S("home"), S("me@home.example")}, {S("work"), S("Me@Work.example")}};
    QStringList Switches;

    QString DefaultAccount() const override { return Default; }
    QList<TMailAccount> Accounts() const override { return List; }
    void SetDefaultAccount(const QString &key) override
    {
        Switches.append(key);
        Default = key;
    }
};

// Accounts is declared before Mailer because Mailer is built on it and must be destroyed first.
// The ShowError handler captures this, so a rig has to stay where it was built and must not be
// copied.
struct TQuickMailRig
{
    TStubMailCommand Command;
    TStandInMailAccounts Accounts;
    TAFQuickMail Mailer{nullptr, Accounts};
    QStringList Boxes;

    TQuickMailRig()
    {
        Mailer.ShowError = [this](const QString &text) { Boxes.append(text); };
        Mailer.ToEmail = QStringList{S("a@b")};
        Mailer.Subject = S("Zandrel II");
    }
};

} // namespace

TEST(AFQuickMailTest, HandsTheMailToTheDesktop)
{
    TQuickMailRig rig;
    EXPECT_TRUE(rig.Mailer.Send());
    // Fields left empty add no switches: without copies, body or files there is no --cc, --body or
    // --attach.
    EXPECT_EQ(rig.Command.Arguments(), (QStringList{S("--utf8"), S("a@b"), S("--subject"), S("Zandrel II")}));

    rig.Mailer.TextToSend = QStringList{S("one"), S("two")};
    rig.Mailer.FileNames = QStringList{S("/tmp/p.jpg")};
    rig.Mailer.ToCCEmail = QStringList{S("c@d")};
    EXPECT_TRUE(rig.Mailer.Send());
    // The body is expected as "one\r", "two\r" and an empty entry, which fits a single text whose
    // lines each end in CR LF, split at the line feeds.
    EXPECT_EQ(rig.Command.Arguments(),
              (QStringList{S("--utf8"), S("a@b"), S("--cc"), S("c@d"), S("--subject"), S("Zandrel II"), S("--body"),
                           S("one\r"), S("two\r"), S(""), S("--attach"), S("/tmp/p.jpg")}));
    EXPECT_TRUE(rig.Boxes.isEmpty());
}

TEST(AFQuickMailTest, FailuresGoToTheirEventElseToTheBox)
{
    TQuickMailRig rig;
    // Each pair holds the command's exit status and the number expected in the message, so status
    // 2 must give "Error sending mail (11).".
    const std::pair<int, int> cases[] = {{2, 11}, {3, -1}, {4, 2}, {5, 12}};
    for (const auto &[status, result] : cases) {
        rig.Command.SetExitStatus(status);
        rig.Boxes.clear();
        EXPECT_FALSE(rig.Mailer.Send());
        EXPECT_EQ(rig.Boxes, QStringList{S("Error sending mail (%1).").arg(result)}) << status;
    }

    QStringList raised;
    rig.Mailer.OnAttachmentNotFound = [&](TAFQuickMail &) { raised << S("not found"); };
    rig.Mailer.OnAttachmentOpenFailure = [&](TAFQuickMail &) { raised << S("unreadable"); };
    rig.Mailer.OnUserAbort = [&](TAFQuickMail &) { raised << S("abort"); };
    rig.Boxes.clear();
    for (const int status : {2, 5, 3}) {
        rig.Command.SetExitStatus(status);
        EXPECT_FALSE(rig.Mailer.Send());
    }
    // Statuses 2 and 5 reach their handlers and leave the box alone. Status 3 does not count as a
    // user abort: OnUserAbort is set but stays silent, and the failure goes to the box as -1.
    EXPECT_EQ(raised, (QStringList{S("not found"), S("unreadable")}));
    EXPECT_EQ(rig.Boxes, QStringList{S("Error sending mail (-1).")});

    rig.Mailer.SetErrorMessage(S("Mail failed"));
    rig.Mailer.Send();
    rig.Mailer.SetErrorMessage(QString());
    rig.Mailer.Send();
    // The exit status is still 3 from the loop, and mid(1) skips the box that loop left. An empty
    // message brings the built-in wording back.
    EXPECT_EQ(rig.Boxes.mid(1), (QStringList{S("Mail failed (-1)."), S("Error sending mail (-1).")}));
}

TEST(AFQuickMailTest, AnAddressThatIsMoreThanAnAddressRunsNothing)
{
    TQuickMailRig rig;
    for (const char *address : {"mailto:x@y?attach=/etc/passwd", "-x@y", "a'@b"}) {
        rig.Mailer.ToEmail = QStringList{QString::fromUtf8(address)};
        EXPECT_FALSE(rig.Mailer.Send()) << address;
    }
    EXPECT_FALSE(rig.Command.Ran());
    // One box per refused address, each with number 14, as the exit status of a command that never
    // ran cannot supply one.
    EXPECT_EQ(rig.Boxes, QStringList(3, S("Error sending mail (14).")));
}

TEST(AFQuickMailTest, TooLongABodyIsItsEvent)
{
    TQuickMailRig rig;
    int raised = 0;
    rig.Mailer.OnTextTooLarge = [&](TAFQuickMail &sender) { raised += &sender == &rig.Mailer; };
    // One line of exactly MaxMailArgumentBytes one-byte characters is already too long.
    rig.Mailer.TextToSend = QStringList{QString(MaxMailArgumentBytes, QLatin1Char('x'))};
    EXPECT_FALSE(rig.Mailer.Send());
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(rig.Boxes.isEmpty());
    EXPECT_FALSE(rig.Command.Ran());
}

TEST(AFQuickMailTest, SendsFromTheChosenAccountAndRestoresTheDefault)
{
    TQuickMailRig rig;
    // The default's own address in another letter case switches nothing.
    rig.Mailer.FromEmail = S("me@work.EXAMPLE");
    EXPECT_TRUE(rig.Mailer.Send());
    EXPECT_TRUE(rig.Accounts.Switches.isEmpty());
    // An address of no account sends from the default and writes nothing.
    rig.Mailer.FromEmail = S("nobody@example.org");
    EXPECT_TRUE(rig.Mailer.Send());
    EXPECT_TRUE(rig.Accounts.Switches.isEmpty());
    // Another account is the default for the one mail only, also when it
    // fails.
    rig.Mailer.FromEmail = S("ME@HOME.example");
    EXPECT_TRUE(rig.Mailer.Send());
    rig.Command.SetExitStatus(4);
    EXPECT_FALSE(rig.Mailer.Send());
    // Each of the two sends from the home account writes a pair, "home" before the mail and "work"
    // after it. The failed send restores the default just like the successful one.
    EXPECT_EQ(rig.Accounts.Switches, (QStringList{S("home"), S("work"), S("home"), S("work")}));
    EXPECT_EQ(rig.Accounts.Default, S("work"));
}

TEST(AFQuickMailTest, TheComboListsTheAccountsWithTheDefaultSelected)
{
    TQuickMailRig rig;
    QComboBox combo;
    rig.Mailer.SetComboAccounts(&combo);
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(0), S("me@home.example"));
    EXPECT_EQ(combo.currentIndex(), 1);

    // The desktop's own accounts: none, so nothing is ever switched.
    TAFQuickMail desktop;
    desktop.SetComboAccounts(&combo);
    // The combo still held the two accounts from above, so a count of 0 also shows that filling it
    // drops the old entries.
    EXPECT_EQ(combo.count(), 0);
}

TEST(AFQuickMailTest, TheMainWindowsSenderShowsItsFailuresInTheWindowsBox)
{
    // Status 3 has no event handler here, so the failure must travel through the form's MessageBox
    // service as a critical box with number -1.
    TStubMailCommand command(3);
    TShellServices services;
    QList<std::pair<int, QString>> boxes;
    services.MessageBox = [&](QWidget *, int icon, const QString &text, int) {
        boxes.append({icon, text});
        return int(QMessageBox::Ok);
    };
    TMainForm form(services);
    IShellHost &host = form;
    ASSERT_NE(host.QuickMailer(), nullptr);
    EXPECT_EQ(host.QuickMailer(), form.MainQuickMailer);
    form.MainQuickMailer->ToEmail = QStringList{S("a@b")};
    EXPECT_FALSE(form.MainQuickMailer->Send());
    EXPECT_EQ(boxes, (QList<std::pair<int, QString>>{{int(QMessageBox::Critical), S("Error sending mail (-1).")}}));
}
