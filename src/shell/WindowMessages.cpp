// The window messages as Qt events.

#include "shell/WindowMessages.h"

#include <QCoreApplication>

TWindowMessage::TWindowMessage(int msg, qintptr wParam, QVariant lParam)
    : QEvent(EventType()), Msg(msg), WParam(wParam), LParam(std::move(lParam))
{
}

QEvent::Type TWindowMessage::EventType()
{
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

const TWindowMessage *AsWindowMessage(const QEvent *event)
{
    if (!event || event->type() != TWindowMessage::EventType())
        return nullptr;
    return static_cast<const TWindowMessage *>(event);
}

bool PostWindowMessage(QObject *target, int msg, qintptr wParam, const QVariant &lParam)
{
    if (!target)
        return false;
    QCoreApplication::postEvent(target, new TWindowMessage(msg, wParam, lParam));
    return true;
}

bool SendWindowMessage(QObject *target, int msg, qintptr wParam, const QVariant &lParam)
{
    if (!target)
        return false;
    TWindowMessage message(msg, wParam, lParam);
    return QCoreApplication::sendEvent(target, &message);
}
