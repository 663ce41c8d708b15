#include "shell/controls/ContextMenuKey.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QWidget>

namespace {

bool IsContextMenuKey(const QKeyEvent &key)
{
    return key.key() == Qt::Key_F10 && key.modifiers() == Qt::ShiftModifier;
}

// Where the menu opens, as for the Menu key: a list's current row, a text's
// cursor, else the middle of the control.
QPoint MenuPoint(const QWidget &control)
{
    if (const auto *view = qobject_cast<const QAbstractItemView *>(&control)) {
        const QRect current = view->visualRect(view->currentIndex());
        if (current.isValid() && view->viewport()->rect().intersects(current))
            return view->viewport()->mapTo(&control, current.center());
    }
    const QRect cursor = control.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    if (cursor.isValid() && control.rect().contains(cursor.center()))
        return cursor.center();
    return control.rect().center();
}

} // namespace

TContextMenuKeyHook::TContextMenuKeyHook(QObject *parent) : QObject(parent)
{
    qApp->installEventFilter(this);
}

bool TContextMenuKeyHook::eventFilter(QObject *watched, QEvent *event)
{
    // Claimed before a shortcut of the same keys could take it, then acted
    // on where the key press is sent first: the focused control.
    const bool override = event->type() == QEvent::ShortcutOverride;
    if ((!override && event->type() != QEvent::KeyPress) || !watched->isWidgetType())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (!IsContextMenuKey(*key) || watched != QApplication::focusWidget() || QApplication::activePopupWidget())
        return false;
    if (override) {
        key->accept();
        return true;
    }
    if (key->isAutoRepeat())
        return true;
    auto *control = static_cast<QWidget *>(watched);
    // A list's menu belongs to its viewport, where Qt sends the Menu key's.
    QWidget *receiver = control;
    if (auto *view = qobject_cast<QAbstractItemView *>(control))
        receiver = view->viewport();
    const QPoint at = receiver->mapFrom(control, MenuPoint(*control));
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, receiver->mapToGlobal(at), Qt::NoModifier);
    QApplication::sendEvent(receiver, &menu);
    return true;
}
