#pragma once
// The check every section window's test runs on its tool bars: each command
// a user can see shows a picture of the shared picture table (not a letter
// drawn by hand, not a style's stand-in), and no two commands of one bar
// look alike unless the image list gives both one picture number; every bar
// draws its pictures at one size.

#include "shell/ThemePictures.h"
#include "shell/controls/BarControls.h"

#include <QAction>
#include <QHash>
#include <QMenu>
#include <QStringList>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

// The picture a bar shows for an entry: the action's own, else that of the
// button or drop-down menu standing for it.
inline QIcon BarEntryPicture(QToolBar *bar, QAction *action)
{
    if (!action->icon().isNull())
        return action->icon();
    if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(action))) {
        if (!button->icon().isNull())
            return button->icon();
        if (button->defaultAction() && !button->defaultAction()->icon().isNull())
            return button->defaultAction()->icon();
        if (button->menu())
            return button->menu()->icon();
    }
    return {};
}

// A drop-down that shows the picture of the item chosen in its menu (the
// calendar's view and scale) shows that item's own picture.
inline bool ShowsChosenItemPicture(QToolButton *button, const QIcon &picture)
{
    // The menu hangs on the button, or on the bar entry the button stands for.
    QMenu *menu = !button                  ? nullptr
                  : button->menu()         ? button->menu()
                  : button->defaultAction() ? button->defaultAction()->menu()
                                            : nullptr;
    if (!menu || picture.isNull())
        return false;
    for (QAction *item : menu->actions()) {
        if (item->isChecked() && item->icon().cacheKey() == picture.cacheKey())
            return true;
    }
    return false;
}

inline QString BarEntryName(QToolBar *bar, QAction *action)
{
    if (!action->objectName().isEmpty())
        return action->objectName();
    QWidget *widget = bar->widgetForAction(action);
    return widget ? widget->objectName() : action->text();
}

// Every tool bar of `window`; the commands named in `ownPictures` draw a
// picture of their own (the desktop's program icon of an exchange). The
// bars' count is returned so a caller can see the walk found its bars.
inline int ExpectTablePicturesOnBars(QWidget *window, const QStringList &ownPictures = {})
{
    const QList<QToolBar *> bars = window->findChildren<QToolBar *>();
    for (QToolBar *bar : bars) {
        EXPECT_EQ(bar->iconSize(), BarPictureSize) << bar->objectName().toStdString();
        QHash<int, QString> commandOfPicture;
        for (QAction *action : bar->actions()) {
            // A command hidden in this mode is still the bar's: another
            // mode shows it beside the others.
            if (action->isSeparator())
                continue;
            const QString name = BarEntryName(bar, action);
            if (ownPictures.contains(name))
                continue;
            // A control of its own (a pop-up button drawing its glyph) is
            // checked by its window's test.
            QWidget *shown = bar->widgetForAction(action);
            if (action->icon().isNull() && shown && !qobject_cast<QToolButton *>(shown))
                continue;
            const QIcon picture = BarEntryPicture(bar, action);
            if (ShowsChosenItemPicture(qobject_cast<QToolButton *>(shown), picture)) {
                EXPECT_FALSE(picture.pixmap(16, 16).isNull()) << name.toStdString();
                continue;
            }
            const int number = ThemePictureIndexOf(picture);
            EXPECT_GE(number, 0) << bar->objectName().toStdString() << ": " << name.toStdString()
                                 << " shows no picture of the table";
            if (number < 0)
                continue;
            EXPECT_FALSE(picture.pixmap(16, 16).isNull()) << name.toStdString();
            const auto found = commandOfPicture.constFind(number);
            if (found != commandOfPicture.cend())
                ADD_FAILURE() << bar->objectName().toStdString() << ": " << name.toStdString() << " and "
                              << found.value().toStdString() << " share picture " << number;
            else
                commandOfPicture.insert(number, name);
        }
    }
    return int(bars.size());
}

// Every item of the window's menus and context menus that shows a picture
// shows one of the table or the desktop theme's (a file type's); the items
// named in `ownPictures` draw the window's own (the calendar's views and
// scales). Returns how many pictured items it saw.
inline int ExpectThemePicturesInMenus(QWidget *window, const QStringList &ownPictures = {})
{
    int pictured = 0;
    for (QMenu *menu : window->findChildren<QMenu *>()) {
        for (QAction *item : menu->actions()) {
            if (item->isSeparator() || item->icon().isNull() || ownPictures.contains(item->objectName()))
                continue;
            ++pictured;
            const bool fromTable = ThemePictureIndexOf(item->icon()) >= 0;
            const bool fromTheme = !item->icon().name().isEmpty();
            EXPECT_TRUE(fromTable || fromTheme) << menu->objectName().toStdString() << ": "
                                                << item->objectName().toStdString() << " "
                                                << item->text().toStdString();
        }
    }
    return pictured;
}
