// The help window over the shipped pages: every help context the program
// gives has its topic, and the window opens there.

#include "shell/HelpViewer.h"
#include "shell/Main.h"
#include "shell/SharedDialogs.h"
#include "shell/controls/HelpContext.h"
#include "support/shell/ShellFakes.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBrowser>

#include <gtest/gtest.h>

namespace {

// The contexts the windows, their dialogs and the menu give, each with a
// topic of its own.
const int Contexts[] = {15100, 20500, 31120, 31300, 41000, 41280, 41440, 41500, 42000, 42100, 43000, 43100, 43200,
                        44000, 45500, 45551, 45552, 45561, 45562, 45563, 45565, 46000, 46100, 46410, 47100, 47200};

TEST(HelpViewer, EveryContextHasAnAnchorInTheShippedPage)
{
    const QString file = ProgramHelpFile();
    ASSERT_FALSE(file.isEmpty());
    QFile page(file);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    QStringList anchors;
    for (int context : Contexts) {
        const QString anchor = HelpAnchor(context);
        EXPECT_FALSE(anchor.isEmpty()) << context;
        EXPECT_TRUE(html.contains(QStringLiteral("name=\"%1\"").arg(anchor))) << context;
        // The contents links to every topic.
        EXPECT_TRUE(html.contains(QStringLiteral("href=\"#%1\"").arg(anchor))) << context;
        anchors << anchor;
    }
    anchors.removeDuplicates();
    EXPECT_EQ(anchors.size(), int(std::size(Contexts)));
    EXPECT_TRUE(HelpAnchor(0).isEmpty());
    EXPECT_TRUE(HelpAnchor(12345).isEmpty());
}

TEST(HelpViewer, EveryTranslationOfTheHelpHasTheSameTopicsAndTips)
{
    // The topics a page names and the number of tips beside it.
    const auto contents = [](const QString &folder, QStringList &anchors, qsizetype &tips) {
        QFile page(folder + QStringLiteral("/zandrel.html"));
        QFile tipsFile(folder + QStringLiteral("/zandrel.tps"));
        if (!page.open(QIODevice::ReadOnly) || !tipsFile.open(QIODevice::ReadOnly))
            return false;
        static const QRegularExpression anchor(QStringLiteral("name=\"([^\"]+)\""));
        const QString html = QString::fromUtf8(page.readAll());
        for (auto match = anchor.globalMatch(html); match.hasNext();)
            anchors.append(match.next().captured(1));
        tips = tipsFile.readAll().count("||");
        return true;
    };
    const QDir help(QCoreApplication::applicationDirPath() + QStringLiteral("/help"));
    QStringList english;
    qsizetype englishTips = 0;
    ASSERT_TRUE(contents(help.path(), english, englishTips));
    const QStringList languages = help.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    EXPECT_TRUE(languages.contains(QStringLiteral("de")));
    for (const QString &language : languages) {
        QStringList anchors;
        qsizetype tips = 0;
        ASSERT_TRUE(contents(help.filePath(language), anchors, tips)) << language.toStdString();
        EXPECT_EQ(anchors, english) << language.toStdString();
        EXPECT_EQ(tips, englishTips) << language.toStdString();
    }
}

TEST(HelpViewer, F1AndTheWindowsHelpButtonsOpenTheirTopic)
{
    ClearProgramSettings();
    TFakeShell shell;
    TMainForm form(shell.Services);
    ASSERT_EQ(form.HelpFile(), ProgramHelpFile());
    ASSERT_TRUE(TWMessageForm::HelpHook);

    // The last topic sits far down the page: the window scrolls to it.
    TWMessageForm::HelpHook(nullptr, 43200);
    ASSERT_NE(HelpViewer, nullptr);
    QTextBrowser *browser = HelpViewer->Browser;
    EXPECT_EQ(browser->source().fragment(), HelpAnchor(43200));
    EXPECT_EQ(browser->source().adjusted(QUrl::RemoveFragment), QUrl::fromLocalFile(form.HelpFile()));
    EXPECT_GT(browser->verticalScrollBar()->value(), 0);

    // F1 shows the contents from the top, in the same window.
    THelpViewer *viewer = HelpViewer;
    form.MenuItem("HelpContentsItem")->trigger();
    EXPECT_EQ(HelpViewer, viewer);
    EXPECT_TRUE(browser->source().fragment().isEmpty());
    EXPECT_EQ(browser->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(shell.Errors.isEmpty());
}

// A question box the main window asks for a section speaks of what the user
// was doing there: F1 in it opens that topic, else the contents.
TEST(HelpViewer, FOneInAQuestionBoxOpensTheTopicOfWhereTheUserWas)
{
    ClearProgramSettings();
    TFakeShell shell;
    TMainForm form(shell.Services);
    form.show();
    QApplication::setActiveWindow(&form);
    // A section's control with a topic, and one of the main window's own.
    auto *sectionControl = new QLineEdit(&form);
    SetHelpContext(sectionControl, 42000);
    auto *mainControl = new QLineEdit(&form);
    sectionControl->show();
    mainControl->show();
    const std::pair<QLineEdit *, QString> rows[] = {{sectionControl, HelpAnchor(42000)}, {mainControl, QString()}};
    for (const auto &[control, anchor] : rows) {
        SCOPED_TRACE(anchor.toStdString());
        QApplication::setActiveWindow(&form);
        control->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), control);
        bool asked = false;
        QTimer::singleShot(0, &form, [&asked] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            asked = true;
            QApplication::setActiveWindow(box);
            QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : box;
            QTest::keyClick(focus, Qt::Key_F1);
            box->button(QMessageBox::No)->click();
        });
        form.ShowMessageBox(QMessageBox::Question, QStringLiteral("Delete the entry?"),
                            QMessageBox::Yes | QMessageBox::No);
        ASSERT_TRUE(asked);
        ASSERT_NE(HelpViewer, nullptr);
        EXPECT_EQ(HelpViewer->Browser->source().fragment(), anchor);
        delete HelpViewer.data();
    }
    EXPECT_TRUE(shell.Errors.isEmpty());
}

} // namespace
