/*
 * Builds message boxes through MakeProgramMessageBox without showing them and reads back their
 * text, details and buttons. The first three tests follow a text by length and shape: a short one
 * is shown unchanged, while a long one is cut to a bounded number of lines, keeping its headings
 * or its closing question. The last test covers which button becomes the default.
 */
#include "shell/ProgramMessageBox.h"

#include "shell/ShellHost.h"

#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

TEST(ProgramMessageBox, AShortTextStaysWholeInTheBox)
{
    const QString text = QStringLiteral("2 contact(s) were kept:\n  Anna\n  Boris");
    const auto box = MakeProgramMessageBox(nullptr, QMessageBox::Warning, QStringLiteral("Zandrel"), text,
                                           QMessageBox::Ok);
    EXPECT_EQ(box->text(), text);
    EXPECT_TRUE(box->detailedText().isEmpty());
}

TEST(ProgramMessageBox, ALongListKeepsItsHeadingsInViewAndGoesWholeUnderTheDetails)
{
    QStringList lines{QStringLiteral("300 entries were kept:"), QStringLiteral("Do this to send one.")};
    // The entries are indented by two spaces and the headings are not, unlike the flush lines of
    // the text without a list. That makes 302 lines in all.
    for (int i = 0; i < 300; ++i)
        lines << QStringLiteral("  Entry %1").arg(i);
    const QString text = lines.join(QLatin1Char('\n'));
    const auto box = MakeProgramMessageBox(nullptr, QMessageBox::Warning, QStringLiteral("Zandrel"), text,
                                           QMessageBox::Ok);
    EXPECT_EQ(box->detailedText(), text);
    EXPECT_TRUE(box->text().startsWith(QStringLiteral("300 entries were kept:\nDo this to send one.\n")));
    // Matches the first entry alone, since "Entry 10" does not contain "Entry 0".
    EXPECT_FALSE(box->text().contains(QStringLiteral("Entry 0")));
    EXPECT_LE(box->text().count(QLatin1Char('\n')), MessageBoxShownLines + 2);
}

TEST(ProgramMessageBox, ALongTextWithoutAListKeepsItsLastLineTheQuestionInView)
{
    QStringList lines;
    for (int i = 0; i < 100; ++i)
        lines << QStringLiteral("Line %1").arg(i);
    lines << QStringLiteral("Write them?");
    const auto box = MakeProgramMessageBox(nullptr, QMessageBox::Warning, QString(), lines.join(QLatin1Char('\n')),
                                           QMessageBox::Yes | QMessageBox::No);
    EXPECT_TRUE(box->text().startsWith(QStringLiteral("Line 0\n")));
    // The closing line break requires more text after the question.
    EXPECT_TRUE(box->text().contains(QStringLiteral("\nWrite them?\n")));
    EXPECT_FALSE(box->text().contains(QStringLiteral("Line 99")));
    EXPECT_LE(box->text().count(QLatin1Char('\n')), MessageBoxShownLines + 2);
}

TEST(ProgramMessageBox, AQuestionWithTheSafeDefaultDefaultsToNoElseCancel)
{
    const struct
    {
        int buttons;
        QMessageBox::StandardButton safe;
    } cases[] = {
        {int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) | SafeDefaultButton, QMessageBox::No},
        {int(QMessageBox::Ok | QMessageBox::Cancel) | SafeDefaultButton, QMessageBox::Cancel},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.buttons);
        const auto box = MakeProgramMessageBox(nullptr, QMessageBox::Warning, QString(), QStringLiteral("Sure?"),
                                               c.buttons);
        // Without this stop, a missing button and a missing default would both be null and compare
        // equal below.
        ASSERT_NE(box->button(c.safe), nullptr);
        EXPECT_EQ(box->defaultButton(), box->button(c.safe));
        // The flag is no button of its own.
        EXPECT_EQ(int(box->standardButtons()), c.buttons & ~SafeDefaultButton);
    }
    // The same Yes and No without the flag: No must not become the default by itself.
    const auto plain = MakeProgramMessageBox(nullptr, QMessageBox::Warning, QString(), QStringLiteral("Sure?"),
                                             QMessageBox::Yes | QMessageBox::No);
    EXPECT_NE(plain->defaultButton(), plain->button(QMessageBox::No));
}

} // namespace
