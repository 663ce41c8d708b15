#include "shell/EventLoopPasses.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

const QEvent::Type PassEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

} // namespace

TEventLoopPasses::TEventLoopPasses(std::function<void()> step, QObject *parent)
    : QObject(parent), step_(std::move(step))
{
}

void TEventLoopPasses::Start()
{
    active_ = true;
    AskForNextPass();
}

void TEventLoopPasses::AskForNextPass()
{
    if (asked_)
        return;
    asked_ = true;
    // Posted events go with their receiver: none comes after this is gone.
    QCoreApplication::postEvent(this, new QEvent(PassEvent));
}

bool TEventLoopPasses::event(QEvent *event)
{
    if (event->type() != PassEvent)
        return QObject::event(event);
    asked_ = false;
    if (!active_)
        return true;
    // Asked first: the step may stop the passes, or start them anew.
    AskForNextPass();
    step_();
    return true;
}
