#include "shell/controls/PopupMenuAccess.h"

#include <QAccessible>
#include <QAccessibleApplication>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>

namespace {

// The application's accessible root with the open pop-up menus among its
// children; what Qt's root already lists keeps its places.
class TAccessibleProgram final : public QAccessibleApplication
{
public:
    int childCount() const override
    {
        return QAccessibleApplication::childCount() + int(RootPopupMenus().size());
    }

    QAccessibleInterface *child(int index) const override
    {
        const int windows = QAccessibleApplication::childCount();
        if (index < windows)
            return QAccessibleApplication::child(index);
        const QList<QMenu *> menus = RootPopupMenus();
        index -= windows;
        return index < menus.size() ? QAccessible::queryAccessibleInterface(menus.at(index)) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const int window = QAccessibleApplication::indexOfChild(child);
        if (window >= 0 || !child)
            return window;
        const qsizetype menu = RootPopupMenus().indexOf(qobject_cast<QMenu *>(child->object()));
        return menu < 0 ? -1 : QAccessibleApplication::childCount() + int(menu);
    }
};

// Qt keeps one accessible item per action, made for the first menu that
// showed it: an action that two menus share (a context menu and a main or
// drop-down menu) named that first menu as its parent inside the second.
// A menu that opens takes its items back.
class TMenuItemOwners final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *menu = qobject_cast<QMenu *>(watched))
                TakeItems(menu);
        }
        return false;
    }

private:
    static void TakeItems(QMenu *menu)
    {
        for (QAction *action : menu->actions()) {
            QAccessibleInterface *item = QAccessible::queryAccessibleInterface(action);
            QAccessibleInterface *owner = item ? item->parent() : nullptr;
            if (item && (!owner || owner->object() != menu))
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(item));
        }
    }
};

QAccessibleInterface *ProgramAccessible(const QString &className, QObject *object)
{
    if (object && object == qApp && className == QLatin1String("QApplication"))
        return new TAccessibleProgram;
    return nullptr;
}

} // namespace

QList<QMenu *> RootPopupMenus()
{
    QList<QMenu *> menus;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        auto *menu = qobject_cast<QMenu *>(window);
        if (!menu || !menu->isVisible())
            continue;
        // A submenu names its parent menu and a menu bar's menu the bar.
        const QAccessibleInterface *shown = QAccessible::queryAccessibleInterface(menu);
        const QAccessibleInterface *parent = shown ? shown->parent() : nullptr;
        if (parent && parent->object() == qApp)
            menus.append(menu);
    }
    return menus;
}

void MakePopupMenusAccessible()
{
    static const bool installed = [] {
        QAccessible::installFactory(ProgramAccessible);
        qApp->installEventFilter(new TMenuItemOwners(qApp));
        // The root is made once and kept: one made before the factory (a
        // bridge's or a test's first look) gives way to ours.
        if (QAccessibleInterface *root = QAccessible::queryAccessibleInterface(qApp);
            root && !dynamic_cast<TAccessibleProgram *>(root)) {
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(root));
        }
        return true;
    }();
    Q_UNUSED(installed);
}
