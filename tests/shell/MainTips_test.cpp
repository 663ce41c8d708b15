// The tips of the day: the tips file's format, the dialog that shows them
// and its start-up setting.

#include "platform/Registry.h"
#include "shell/Main.h"
#include "shell/TipDialog.h"
#include "support/shell/ModalDialogs.h"
#include "support/shell/ShellFakes.h"

#include <QAccessible>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Puts the bytes on disk unchanged and returns the path. The name is fixed and the open truncates,
// so each call replaces the file of the case before. The file closes when the local QFile goes out
// of scope, so the caller reads complete contents.
QString WriteTips(const QTemporaryDir &dir, const QByteArray &bytes)
{
    const QString path = dir.filePath(QStringLiteral("tips.tps"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
}

TEST(MainTips, TheFileGivesOneHtmlTipBetweenEachPairOfBars)
{
    ClearProgramSettings();
    TFakeShell shell;
    TMainForm form(shell.Services);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct
    {
        const char *name;
        QByteArray file;
        QStringList tips;
    } cases[] = {
        {"two tips, the first bold", "Title of the tips\r\nPress *!F1!* for help||Read it all\r\n",
         {QStringLiteral("Press <b>F1</b> for help"), QStringLiteral("Read it all")}},
        {"line breaks are spaces, 8-bit text", "Title\nA tip on\ntwo lines||Caf\xe9 _!tip!_ #!here!#\n",
         {QStringLiteral("A tip on two lines"), QStringLiteral("Caf\u00e9 <i>tip</i> <u>here</u>")}},
        {"several pairs and a stray end mark", "Title\n*!a!* and *!b!* end!*||x",
         {QStringLiteral("<b>a</b> and <b>b</b> end</b>"), QStringLiteral("x")}},
        {"the title alone", "Only a title\n", {}},
    };
    for (const auto &c : cases) {
        // The list starts with an entry so that a load which appends, or leaves the list alone
        // when there are no tips, fails the comparison.
        QStringList tips{QStringLiteral("stale")};
        EXPECT_TRUE(form.LoadTipsFile(WriteTips(dir, c.file), tips)) << c.name;
        EXPECT_EQ(tips, c.tips) << c.name;
    }
    // A load that fails must empty the list as well as return false.
    QStringList tips{QStringLiteral("stale")};
    EXPECT_FALSE(form.LoadTipsFile(dir.filePath(QStringLiteral("missing.tps")), tips));
    EXPECT_TRUE(tips.isEmpty());
}

TEST(MainTips, TheDialogStepsThroughTheTipsAndKeepsItsStartupSetting)
{
    ClearProgramSettings();
    TFakeShell shell;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = WriteTips(dir, "Never shown\nFirst *!bold!* tip||Second tip");
    {
        TMainForm form(shell.Services);
        QStringList tips;
        ASSERT_TRUE(form.LoadTipsFile(path, tips));
        form.TipDialog()->SetTips(tips);
        EXPECT_TRUE(form.TipDialog()->ShowAtStartup());

        QStringList shown;
        // The handler is set before the menu click because the dialog runs modally inside that
        // call. It has to press Close itself, or the click would not return. It fills shown by
        // reference for the checks that follow.
        OnModal([&](QDialog &dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Tip of the Day"));
            auto *tip = dialog.findChild<QLabel *>(QStringLiteral("TipLabel"));
            shown << tip->text();
            dialog.findChild<QPushButton *>(QStringLiteral("NextButton"))->click();
            shown << tip->text();
            // With two tips the second press goes past the end and comes round to the first again,
            // so shown holds first, second, first.
            dialog.findChild<QPushButton *>(QStringLiteral("NextButton"))->click();
            shown << tip->text();
            dialog.findChild<QCheckBox *>(QStringLiteral("ShowAtStartupCheck"))->setChecked(false);
            dialog.findChild<QPushButton *>(QStringLiteral("CloseButton"))->click();
        });
        form.ItemTipOfDayClick();
        EXPECT_EQ(shown, (QStringList{QStringLiteral("First <b>bold</b> tip"), QStringLiteral("Second tip"),
                                      QStringLiteral("First <b>bold</b> tip")}));
        for (const QString &text : shown)
            EXPECT_FALSE(text.contains(QStringLiteral("Never shown")));
    }
    // The form is gone by now, so this reads what was really stored. The default passed is true,
    // so false can only come from a saved value.
    const Zandrel::RegIniFile ini(QString::fromLatin1(ProgramRegistryKey) + QStringLiteral("\\MainWindow"));
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("Tip of the day"), QStringLiteral("Show"), true));
    // A second form shows that the setting is also read back, not merely written.
    TMainForm again(shell.Services);
    again.LoadTipSettings();
    EXPECT_FALSE(again.TipDialog()->ShowAtStartup());
}

TEST(MainTips, AScreenReaderHearsTheHeadingOnceAndThenTheTip)
{
    TTipDialog dialog;
    // The tip carries tags on purpose: the accessible name expected below is the plain text
    // without them.
    dialog.SetTips({QStringLiteral("Press <b>F5</b> to read the phone again.")});
    dialog.NextTip();
    dialog.show();
    QStringList names;
    // Walks the accessible tree depth first, collecting static texts in order. It is a
    // std::function because the lambda calls itself by name. Comparing the whole list also catches
    // a text that is announced twice.
    const std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *node) {
        for (int i = 0; node && i < node->childCount(); ++i) {
            QAccessibleInterface *child = node->child(i);
            if (child->role() == QAccessible::StaticText)
                names << child->text(QAccessible::Name);
            walk(child);
        }
    };
    walk(QAccessible::queryAccessibleInterface(&dialog));
    EXPECT_EQ(names, (QStringList{QStringLiteral("Did you know..."),
                                  QStringLiteral("Press F5 to read the phone again.")}));
}

TEST(MainTips, TheStartupTipShowsBesideTheWindowUnlessTurnedOff)
{
    ClearProgramSettings();
    TFakeShell shell;
    TMainForm form(shell.Services);
    form.TipDialog()->SetTips({QStringLiteral("One"), QStringLiteral("Two")});
    form.TipDialog()->SetShowAtStartup(false);
    form.ShowStartupTip();
    EXPECT_FALSE(form.TipDialog()->isVisible());

    form.TipDialog()->SetShowAtStartup(true);
    form.ShowStartupTip();
    ASSERT_TRUE(form.TipDialog()->isVisible());
    // The start-up tip must not block the main window. That is also why the test can carry on
    // after ShowStartupTip and press Close itself.
    EXPECT_FALSE(form.TipDialog()->isModal());
    form.TipDialog()->findChild<QPushButton *>(QStringLiteral("CloseButton"))->click();
    EXPECT_FALSE(form.TipDialog()->isVisible());
    // The menu's tip goes on from the next one.
    EXPECT_EQ(form.TipDialog()->findChild<QLabel *>(QStringLiteral("TipLabel"))->text(), QStringLiteral("Two"));
}

TEST(MainTips, TheShippedTipsReadCleanly)
{
    ClearProgramSettings();
    TFakeShell shell;
    TMainForm form(shell.Services);
    // Found beside the help, so "Tip of the day ..." shows.
    ASSERT_FALSE(form.HelpFile().isEmpty());
    EXPECT_TRUE(form.MenuItem("ItemTipOfDay")->isVisible());
    QStringList tips;
    ASSERT_TRUE(form.LoadTipsFile(QFileInfo(form.HelpFile()).path() + QStringLiteral("/zandrel.tps"), tips));
    // The lower bound also keeps the loop below from passing on an empty list.
    EXPECT_GE(tips.size(), 5);
    for (const QString &tip : tips) {
        // Loading turns marks into tags and splits at the bars, so one left in a tip points to a
        // slip in the shipped text.
        for (const char *mark : {"*!", "!*", "_!", "!_", "#!", "!#", "||"})
            EXPECT_FALSE(tip.contains(QLatin1String(mark))) << tip.toStdString();
    }
}

} // namespace
