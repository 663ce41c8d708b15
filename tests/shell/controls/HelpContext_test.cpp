/*
 * Checks how a control's help topic number is found and how F1 shows it. Topics are put on widgets
 * with SetHelpContext and looked up through the parents, while a THelpKeyHook alive for the length
 * of a test hands the topic to a callback that records it in a list. The key tests show their
 * windows first, because F1 has to reach a focused control or an open menu.
 */
#include "shell/controls/HelpContext.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

TEST(HelpContext, AControlTakesTheTopicOfItsNearestWindowWithOne)
{
    QWidget window;
    auto *panel = new QWidget(&window);
    auto *edit = new QLineEdit(panel);
    EXPECT_EQ(HelpContextAt(edit), 0);
    SetHelpContext(&window, 45561);
    EXPECT_EQ(HelpContextAt(edit), 45561);
    SetHelpContext(panel, 45563);
    EXPECT_EQ(HelpContextAt(edit), 45563);
    EXPECT_EQ(OwnHelpContext(edit), 0);
    // Zero means no topic, so the panel drops out of the search and the lookup goes on to the
    // window's 45561.
    SetHelpContext(panel, 0);
    EXPECT_EQ(HelpContextAt(edit), 45561);
    EXPECT_EQ(HelpContextAt(nullptr), 0);
}

// F1 is also the main window's shortcut for the help contents: where a topic
// is set the hook takes the key, elsewhere the shortcut still gets it.
TEST(HelpContext, FOneShowsTheFocusedControlsTopicAndLeavesTheShortcutElsewhere)
{
    QList<int> shown;
    THelpKeyHook hook([&shown](int context) { shown.append(context); });
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *withTopic = new QLineEdit(&window);
    auto *without = new QLineEdit(&window);
    layout->addWidget(withTopic);
    layout->addWidget(without);
    int contents = 0;
    auto *helpContents = new QAction(&window);
    helpContents->setShortcut(Qt::Key_F1);
    window.addAction(helpContents);
    QObject::connect(helpContents, &QAction::triggered, [&contents] { ++contents; });
    window.show();
    // A window shortcut fires only in the active window, so without this wait the count of
    // contents below could stay 0.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    SetHelpContext(withTopic, 45565);
    withTopic->setFocus();
    QTest::keyClick(withTopic, Qt::Key_F1);
    EXPECT_EQ(shown, QList<int>{45565});
    EXPECT_EQ(contents, 0);

    // Neither this edit nor its window has a topic, so the list keeps its one entry and the action
    // fires instead.
    without->setFocus();
    QTest::keyClick(without, Qt::Key_F1);
    EXPECT_EQ(shown, QList<int>{45565});
    EXPECT_EQ(contents, 1);
}

TEST(HelpContext, FOneInAnOpenMenuShowsItsTopicAndClosesIt)
{
    QList<int> shown;
    THelpKeyHook hook([&shown](int context) { shown.append(context); });
    QWidget window;
    SetHelpContext(&window, 45561);
    QMenu menu(&window);
    menu.addAction(QStringLiteral("Read (All)"));
    // The menu's own 45562 is nearer than the 45561 of its parent window.
    SetHelpContext(&menu, 45562);
    window.show();
    menu.popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    ASSERT_EQ(QApplication::activePopupWidget(), &menu);
    QTest::keyClick(&menu, Qt::Key_F1);
    EXPECT_EQ(shown, QList<int>{45562});
    EXPECT_FALSE(menu.isVisible());
}
