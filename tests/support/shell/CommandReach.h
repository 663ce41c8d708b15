#pragma once
// Whether a section window's command is within the user's reach and on:
// an action shown on one of the window's tool bars, in one of the menus
// its controls open (submenus walked into) or bound to a key; or a tool
// button of its own on a tool bar. The windows' tables of commands share
// it, so that each table only names its commands and their states.

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QMenu>
#include <QString>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

namespace CommandReach {

inline bool InMenus(const QAction *command, const QList<QMenu *> &menus)
{
    for (const QMenu *menu : menus) {
        if (!menu)
            continue;
        for (const QAction *item : menu->actions()) {
            if (!item->isVisible())
                continue;
            if (item == command)
                return true;
            if (item->menu() && InMenus(command, {item->menu()}))
                return true;
        }
    }
    return false;
}

// On a shown tool bar; a button the bar has no room for is reached
// through the bar's extension menu.
inline bool OnToolBar(const QAction *command, const QWidget &window)
{
    for (const QToolBar *bar : window.findChildren<QToolBar *>())
        if (bar->isVisibleTo(&window) && bar->actions().contains(command))
            return true;
    return false;
}

struct TCommandState
{
    bool Found = false;
    bool Reachable = false;
    bool Enabled = false;
};

// A command of `window`: an action, reachable through its tool bars,
// `menus` or a key, or a tool button on one of its tool bars.
inline TCommandState StateOf(const QWidget &window, const QObject *command, const QList<QMenu *> &menus)
{
    TCommandState state;
    if (auto *action = qobject_cast<QAction *>(const_cast<QObject *>(command))) {
        state.Found = true;
        state.Reachable = action->isVisible()
                          && (OnToolBar(action, window) || InMenus(action, menus) || !action->shortcut().isEmpty());
        state.Enabled = action->isEnabled();
    } else if (const auto *button = qobject_cast<const QToolButton *>(command)) {
        state.Found = true;
        const auto *bar = qobject_cast<const QToolBar *>(button->parentWidget());
        bool entryVisible = false;
        if (bar)
            for (QAction *entry : bar->actions())
                if (bar->widgetForAction(entry) == button)
                    entryVisible = entry->isVisible();
        state.Reachable = bar && bar->isVisibleTo(&window) && entryVisible;
        state.Enabled = button->isEnabled();
    }
    return state;
}

// The command named `name`: an action first, else a tool button.
inline TCommandState StateOf(const QWidget &window, const char *name, const QList<QMenu *> &menus)
{
    const QString objectName = QString::fromLatin1(name);
    if (const QAction *action = window.findChild<QAction *>(objectName))
        return StateOf(window, action, menus);
    return StateOf(window, window.findChild<QToolButton *>(objectName), menus);
}

} // namespace CommandReach
