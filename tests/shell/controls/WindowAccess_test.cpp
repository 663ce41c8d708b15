#include "shell/controls/WindowAccess.h"

#include <QAccessible>
#include <QWidget>

#include <gtest/gtest.h>

// A plain widget made a window reads as the window or dialog it is; its
// controls and other widgets keep the roles Qt gives them.
TEST(WindowAccess, APlainWidgetWindowReadsAsTheRoleItWasGiven)
{
    const struct
    {
        const char *name;
        QAccessible::Role role;
    } cases[] = {{"editor", QAccessible::Window}, {"find", QAccessible::Dialog}};
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        QWidget window(nullptr, Qt::Window);
        auto *inside = new QWidget(&window);
        // Asked before, as a screen reader may while the window is built.
        ASSERT_EQ(QAccessible::queryAccessibleInterface(&window)->role(), QAccessible::Client);
        SetAccessibleWindowRole(&window, row.role);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(&window)->role(), row.role);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(inside)->role(), QAccessible::Client);
    }
    QWidget other(nullptr, Qt::Window);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&other)->role(), QAccessible::Client);
}
