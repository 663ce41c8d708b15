#pragma once
// Whether a section window's command is within the user's reach and on:
// an action shown on one of the window's tool bars, in one of the menus
// its controls open (submenus walked into) or bound to a key; or a tool
// button of its own on a tool bar. The windows' tables of commands share
// it, so that each table only names its commands and their states.

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QList>
#include <QMenu>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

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

// ---- every tool-bar entry within reach at any width ----

// Makes the top-level window that holds `window` (the main window around a
// section window, or the window itself) `width` pixels wide, shown, with its
// bars laid out anew.
inline void NarrowTo(QWidget &window, int width)
{
    QWidget *topLevel = window.window();
    topLevel->show();
    topLevel->resize(width, topLevel->height());
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// The overflow (») menu of `bar` as the user meets it: the bar's extension
// button pressed, the menu that opens read and closed. Empty when the bar
// offers no overflow.
inline QList<QAction *> OpenOverflow(QToolBar &bar)
{
    auto *extension = bar.findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
    if (!extension || !extension->isVisible() || !extension->isEnabled())
        return {};
    QList<QAction *> listed;
    // Destroyed on return, so a menu that never opens leaves nothing behind.
    QTimer reader;
    reader.setSingleShot(true);
    QObject::connect(&reader, &QTimer::timeout, &reader, [&listed] {
        if (auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            listed = popup->actions();
            popup->close();
        }
    });
    reader.start(0);
    extension->click();
    return listed;
}

// Every enabled entry of the shown tool bars of `window` at its present
// width is within reach: its button shown on the bar, or the entry listed in
// the bar's overflow, with its drop-down menu where it has one. One line for
// each entry that is not; none when all are. Sets `overflowed` when some
// entry had to be sought in an overflow, so that a caller knows the width
// tried was narrow enough to test anything.
inline QStringList BarEntriesOutOfReach(QWidget &window, bool *overflowed = nullptr)
{
    QStringList misses;
    for (QToolBar *bar : window.findChildren<QToolBar *>()) {
        if (!bar->isVisibleTo(&window))
            continue;
        QList<QAction *> overflow;
        bool opened = false;
        for (QAction *entry : bar->actions()) {
            QWidget *control = bar->widgetForAction(entry);
            if (entry->isSeparator() || !entry->isVisible() || !control || !control->isEnabled())
                continue;
            if (control->isVisible() && bar->rect().contains(control->geometry()))
                continue;
            if (!opened) {
                overflow = OpenOverflow(*bar);
                opened = true;
                if (overflowed)
                    *overflowed = true;
            }
            const auto *button = qobject_cast<const QToolButton *>(control);
            const QMenu *dropDown = entry->menu() ? entry->menu() : button ? button->menu() : nullptr;
            QString name = control->objectName();
            if (name.isEmpty())
                name = entry->objectName().isEmpty() ? entry->text() : entry->objectName();
            name = bar->objectName() + QLatin1Char('/') + name;
            if (!overflow.contains(entry))
                misses << name + QStringLiteral(": neither on the bar nor in its overflow");
            else if (dropDown && entry->menu() != dropDown)
                misses << name + QStringLiteral(": in the overflow without its menu");
        }
    }
    return misses;
}

// The windows' tests: `window` narrowed to `width` pixels has every enabled
// entry of its tool bars within reach; with `mustOverflow`, it was also
// narrow enough to push some of them into an overflow, so that the overflow
// was tried.
inline testing::AssertionResult BarEntriesWithinReachAt(QWidget &window, int width, bool mustOverflow = true)
{
    NarrowTo(window, width);
    bool overflowed = false;
    const QStringList misses = BarEntriesOutOfReach(window, &overflowed);
    if (!misses.isEmpty())
        return testing::AssertionFailure() << "at " << width << " px: "
                                           << misses.join(QStringLiteral("; ")).toStdString();
    if (mustOverflow && !overflowed) {
        testing::AssertionResult result = testing::AssertionFailure();
        result << "at " << width << " px (the window " << window.width() << " px wide in "
               << window.window()->width() << ") every entry fits: nothing was tried;";
        for (const QToolBar *bar : window.findChildren<QToolBar *>()) {
            result << " " << bar->objectName().toStdString() << " " << bar->width() << " of "
                   << bar->sizeHint().width() << " px, off it:";
            for (QAction *entry : bar->actions()) {
                const QWidget *control = bar->widgetForAction(entry);
                if (control && !control->isVisible())
                    result << " " << (entry->objectName().isEmpty() ? entry->text() : entry->objectName()).toStdString()
                           << (control->isEnabled() ? "" : " (off)");
            }
            result << ";";
        }
        return result;
    }
    return testing::AssertionSuccess();
}

// The windows' tests: every enabled entry of the bars of `window` within
// reach at 640 pixels, a small screen's window, and at 320, where the bars
// of a section window hold more than fits. A window whose narrowest still
// holds its whole bar says so with `TNarrowest::BarFitsWhole`.
enum class TNarrowest { BarOverflows, BarFitsWhole };
inline testing::AssertionResult BarEntriesWithinReachWhenNarrow(QWidget &window,
                                                               TNarrowest narrowest = TNarrowest::BarOverflows)
{
    if (testing::AssertionResult atSmallScreen = BarEntriesWithinReachAt(window, 640, false); !atSmallScreen)
        return atSmallScreen;
    return BarEntriesWithinReachAt(window, 320, narrowest == TNarrowest::BarOverflows);
}

} // namespace CommandReach
