// Open pop-up menus join the application's accessible root, however they
// were made and popped; a menu bar's menus and submenus stay under the
// items that open them, and a closed menu leaves the root.

#include "shell/controls/PopupMenuAccess.h"
#include "support/shell/PopupMenuReach.h"
#include "support/TestText.h"

#include <QAccessible>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Gives each test a shown main window whose menu bar has one menu, "file", with the action "Open".
// The tests add their own pop-up menus and look for them under the application's accessible root.
class PopupMenuAccessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Runs before each test, so the call has to bear being repeated when the tests share a
        // process.
        MakePopupMenusAccessible();
        window.setObjectName(S("window"));
        QMenu *file = window.menuBar()->addMenu(S("&File"));
        file->setObjectName(S("file"));
        file->addAction(S("Open"));
        window.show();
    }

    // Returns the menu it was given, so that one can be created and filled in a single expression.
    // It ends up with three actions: First at 0, the separator at 1 and Second at 2.
    static QMenu *FilledMenu(QMenu *menu, const char *name)
    {
        menu->setObjectName(S(name));
        menu->setAccessibleName(S(name));
        menu->addAction(S("&First"));
        menu->addSeparator();
        menu->addAction(S("Second"));
        return menu;
    }

    QMainWindow window;
};

TEST_F(PopupMenuAccessTest, AnOpenPopupMenuIsTheRootsChildWithItsItems)
{
    auto *button = new QToolButton(&window);
    // No parent will delete this menu, so the test owns it; the window and the button own the
    // other two.
    std::unique_ptr<QMenu> parentless(FilledMenu(new QMenu, "parentless"));
    const struct
    {
        const char *Name;
        QMenu *Menu;
    } cases[] = {
        {"a window's context menu", FilledMenu(new QMenu(&window), "context")},
        {"a button's drop-down", FilledMenu(new QMenu(button), "drop-down")},
        {"a menu of no window", parentless.get()},
    };
    button->setMenu(cases[1].Menu);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(PopupMenuReach::UnderRoot(c.Menu), nullptr) << "closed";
        EXPECT_EQ(PopupMenuReach::Gaps(c.Menu), QStringList());
        EXPECT_EQ(PopupMenuReach::UnderRoot(c.Menu), nullptr) << "closed again";
    }
    // The windows keep their places before the menus.
    QAccessibleInterface *root = QAccessible::queryAccessibleInterface(qApp);
    cases[0].Menu->popup(QPoint(5, 5));
    const int count = root->childCount();
    // At least the main window and the open menu.
    ASSERT_GE(count, 2);
    int windowAt = -1;
    for (int i = 0; i < count; ++i) {
        if (root->child(i)->object() == &window)
            windowAt = i;
    }
    // The window was found and the last child is the menu, so the window stands before it.
    EXPECT_GE(windowAt, 0);
    EXPECT_EQ(root->child(count - 1)->object(), cases[0].Menu);
    EXPECT_EQ(root->indexOfChild(root->child(count - 1)), count - 1);
    // An index one past the end gives null, not an old entry.
    EXPECT_EQ(root->child(count), nullptr);
    cases[0].Menu->hide();
}

// Three menus are open at once, yet only the context menu may appear at the root: the other two
// belong to an item of a menu or of the menu bar.
TEST_F(PopupMenuAccessTest, SubmenusAndMenuBarMenusStayUnderTheirItems)
{
    QMenu *context = FilledMenu(new QMenu(&window), "context");
    QMenu *submenu = FilledMenu(new QMenu(S("More"), context), "more");
    context->addMenu(submenu);
    context->popup(QPoint(5, 5));
    submenu->popup(QPoint(50, 5));
    QMenu *file = window.findChild<QMenu *>(S("file"));
    // Popped up by hand and not from the bar, it still counts as the bar's menu.
    file->popup(QPoint(100, 5));

    EXPECT_EQ(RootPopupMenus(), QList<QMenu *>{context});
    EXPECT_NE(PopupMenuReach::UnderRoot(context), nullptr);
    EXPECT_EQ(PopupMenuReach::UnderRoot(submenu), nullptr);
    EXPECT_EQ(PopupMenuReach::UnderRoot(file), nullptr);
    // The submenu is the child of its item.
    QAccessibleInterface *shown = PopupMenuReach::UnderRoot(context);
    ASSERT_NE(shown, nullptr);
    // addMenu put the submenu's item after the three from FilledMenu, so it is the last child.
    QAccessibleInterface *more = shown->child(shown->childCount() - 1);
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->text(QAccessible::Name), S("More"));
    ASSERT_EQ(more->childCount(), 1);
    EXPECT_EQ(more->child(0)->object(), submenu);
    file->hide();
    submenu->hide();
    context->hide();
}

TEST_F(PopupMenuAccessTest, AnActionOfTwoMenusIsReadUnderTheOpenOne)
{
    QMenu *file = window.findChild<QMenu *>(S("file"));
    QAction *open = file->actions().first();
    QMenu *context = FilledMenu(new QMenu(&window), "context");
    context->addAction(open);
    // The file menu comes twice: after the shared action has been read under the context menu, its
    // item must go back to the file menu as its parent.
    for (QMenu *menu : {file, context, file}) {
        SCOPED_TRACE(menu->objectName().toStdString());
        menu->popup(QPoint(5, 5));
        QAccessibleInterface *shown = QAccessible::queryAccessibleInterface(menu);
        // Accessible children are numbered like the actions, separators included: "Open" is at 0
        // in the file menu and at 3 in the context menu.
        const int at = int(menu->actions().indexOf(open));
        QAccessibleInterface *item = shown->child(at);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(QAccessible::Name), S("Open"));
        ASSERT_NE(item->parent(), nullptr);
        EXPECT_EQ(item->parent()->object(), menu);
        EXPECT_EQ(shown->indexOfChild(item), at);
        menu->hide();
    }
}

} // namespace
