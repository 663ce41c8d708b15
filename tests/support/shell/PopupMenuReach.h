#pragma once
// What a screen reader misses of a pop-up menu while it is open: the menu
// popped up as its window pops it, then looked for among the children of
// the application's accessible root, with its name and its items' names.
// The windows' menu tests share it, so each names only its menus.

#include "shell/controls/PopupMenuAccess.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPoint>
#include <QString>
#include <QStringList>

namespace PopupMenuReach {

// The root child that is `menu`, or null.
inline QAccessibleInterface *UnderRoot(const QMenu *menu)
{
    QAccessibleInterface *root = QAccessible::queryAccessibleInterface(qApp);
    for (int i = 0; root && i < root->childCount(); ++i) {
        QAccessibleInterface *child = root->child(i);
        if (child && child->object() == menu)
            return child;
    }
    return nullptr;
}

// Empty when the open menu, every item of it and every submenu (through its
// item) is reachable and named.
inline QStringList GapsOfOpen(QAccessibleInterface *menu, const QString &path)
{
    QStringList gaps;
    if (menu->text(QAccessible::Name).isEmpty())
        gaps << path + QStringLiteral(": the menu has no name");
    for (int i = 0; i < menu->childCount(); ++i) {
        QAccessibleInterface *item = menu->child(i);
        if (!item) {
            gaps << path + QStringLiteral(": item %1 is missing").arg(i);
            continue;
        }
        if (item->role() == QAccessible::Separator)
            continue;
        const QString name = item->text(QAccessible::Name);
        if (name.isEmpty())
            gaps << path + QStringLiteral(": item %1 has no name").arg(i);
        if (item->parent() == nullptr || item->parent()->object() != menu->object())
            gaps << path + QStringLiteral(": item %1 names another parent").arg(i);
    }
    return gaps;
}

// Pops `menu` up, looks, and closes it again.
inline QStringList Gaps(QMenu *menu)
{
    if (!menu)
        return {QStringLiteral("no menu")};
    const QString path = menu->objectName();
    menu->popup(QPoint(10, 10));
    QStringList gaps;
    if (!menu->isVisible())
        gaps << path + QStringLiteral(": did not open");
    else if (QAccessibleInterface *shown = UnderRoot(menu)) {
        QAccessibleInterface *root = QAccessible::queryAccessibleInterface(qApp);
        if (root->indexOfChild(shown) < 0 || shown->parent() != root)
            gaps << path + QStringLiteral(": the root and the menu disagree on their link");
        gaps << GapsOfOpen(shown, path);
    } else {
        gaps << path + QStringLiteral(": not under the accessible root");
    }
    menu->hide();
    return gaps;
}

} // namespace PopupMenuReach
