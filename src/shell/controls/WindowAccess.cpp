#include "shell/controls/WindowAccess.h"

#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

namespace {

constexpr char RoleProperty[] = "zandrelAccessibleWindowRole";

// Asked with the window's own class name first, which Qt's own factory
// does not know: the role set on the window wins over the plain widget's.
QAccessibleInterface *WindowAccessible(const QString &, QObject *object)
{
    auto *window = qobject_cast<QWidget *>(object);
    if (!window || !window->isWindow())
        return nullptr;
    const QVariant role = window->property(RoleProperty);
    if (!role.isValid())
        return nullptr;
    return new QAccessibleWidget(window, QAccessible::Role(role.toInt()));
}

} // namespace

void SetAccessibleWindowRole(QWidget *window, QAccessible::Role role)
{
    static const bool installed = [] {
        QAccessible::installFactory(WindowAccessible);
        return true;
    }();
    Q_UNUSED(installed);
    if (!window)
        return;
    window->setProperty(RoleProperty, int(role));
    // One made before (a screen reader heard of the window as it was
    // built) keeps the old role until it is dropped.
    if (QAccessibleInterface *made = QAccessible::queryAccessibleInterface(window); made && made->role() != role)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}
