#include "shell/controls/ContextMenuKey.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>

// Shift+F10 asks the focused control for its menu where the Menu key would:
// a list at its current row, a text at its cursor; another key,
// or the same key with no hook, asks nothing. A shortcut of the same keys
// does not take the key first.
TEST(ContextMenuKey, ShiftFTenAsksTheFocusedControlForItsMenu)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *list = new QTreeWidget(&window);
    for (const char *text : {"Anna", "Bert", "Carl"})
        list->addTopLevelItem(new QTreeWidgetItem(QStringList{QString::fromLatin1(text)}));
    auto *edit = new QLineEdit(&window);
    layout->addWidget(list);
    layout->addWidget(edit);
    int shortcuts = 0;
    auto *shortcut = new QAction(&window);
    shortcut->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10));
    window.addAction(shortcut);
    QObject::connect(shortcut, &QAction::triggered, [&shortcuts] { ++shortcuts; });
    std::optional<QPoint> listAsked;
    std::optional<QPoint> editAsked;
    for (QWidget *control : {static_cast<QWidget *>(list), static_cast<QWidget *>(edit)}) {
        control->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(control, &QWidget::customContextMenuRequested,
                         [&, control](const QPoint &at) { (control == list ? listAsked : editAsked) = at; });
    }
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    list->setFocus();
    list->setCurrentItem(list->topLevelItem(1));
    QTest::keyClick(list, Qt::Key_F10);
    EXPECT_FALSE(listAsked) << "F10 alone";
    {
        TContextMenuKeyHook hook;
        QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
        ASSERT_TRUE(listAsked);
        EXPECT_TRUE(list->visualItemRect(list->topLevelItem(1)).contains(*listAsked));

        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_F10, Qt::ShiftModifier);
        ASSERT_TRUE(editAsked);
        EXPECT_EQ(*editAsked, edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center());
        EXPECT_EQ(shortcuts, 0);
    }
    editAsked.reset();
    QTest::keyClick(edit, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_FALSE(editAsked) << "without the hook";
}
