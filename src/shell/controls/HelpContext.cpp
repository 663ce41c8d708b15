#include "shell/controls/HelpContext.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

namespace {

// A dynamic property, so that any widget (menus, wait windows, forms made by
// Designer) can carry a topic without a base class of ours.
constexpr char HelpContextProperty[] = "zandrelHelpContext";

} // namespace

void SetHelpContext(QWidget *widget, int context)
{
    if (widget)
        widget->setProperty(HelpContextProperty, context > 0 ? QVariant(context) : QVariant());
}

int OwnHelpContext(const QWidget *widget)
{
    return widget ? widget->property(HelpContextProperty).toInt() : 0;
}

int HelpContextAt(const QWidget *widget)
{
    for (; widget; widget = widget->parentWidget()) {
        if (const int context = OwnHelpContext(widget); context > 0)
            return context;
    }
    return 0;
}

THelpKeyHook::THelpKeyHook(std::function<void(int)> show, QObject *parent) : QObject(parent), show_(std::move(show))
{
    qApp->installEventFilter(this);
}

THelpKeyHook::~THelpKeyHook() = default;

QWidget *THelpKeyHook::HelpTarget()
{
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup;
    if (QWidget *focus = QApplication::focusWidget())
        return focus;
    return QApplication::activeWindow();
}

bool THelpKeyHook::eventFilter(QObject *watched, QEvent *event)
{
    // The key is offered to shortcuts first (the main window's F1 is one):
    // claim it where a topic is set, then act on the key press itself, once,
    // where it is sent first (the open menu or the focused widget).
    const bool override = event->type() == QEvent::ShortcutOverride;
    if ((!override && event->type() != QEvent::KeyPress) || !watched->isWidgetType())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
        return false;
    QWidget *target = HelpTarget();
    if (watched != target || !show_)
        return false;
    const int context = HelpContextAt(target);
    if (context <= 0)
        return false;
    if (override) {
        key->accept();
        return true;
    }
    if (key->isAutoRepeat())
        return true;
    // An open menu closes first, as it would for any command it starts.
    if (qobject_cast<QMenu *>(target)) {
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    }
    show_(context);
    return true;
}
