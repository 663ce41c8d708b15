#pragma once
// The controls of a window a user can reach by keyboard that a screen
// reader would have no name for.

#include <QAccessible>
#include <QStringList>
#include <QWidget>

inline QStringList UnnamedControls(QWidget &window)
{
    QStringList unnamed;
    for (QWidget *w : window.findChildren<QWidget *>()) {
        // Qt's own inner parts (a spin box's line edit, a list's viewport)
        // speak through their owner.
        if (w->focusPolicy() == Qt::NoFocus || w->objectName().startsWith(QLatin1String("qt_")) ||
            !w->parentWidget() || w->parentWidget()->objectName().startsWith(QLatin1String("qt_")))
            continue;
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
        if (!a || a->text(QAccessible::Name).isEmpty())
            unnamed.append(w->objectName());
    }
    return unnamed;
}
