/*
 * Answers a view's drag events through the handlers' three functions. Install hangs a filter on
 * the viewport; eventFilter hands each event to Handle, which asks Takes first, then Over while
 * the drag moves or Drop at its end.
 */
#include "shell/controls/ViewDrops.h"

#include <QDropEvent>

TViewDrops::TViewDrops(THandlers handlers, QObject *parent) : QObject(parent), handlers_(std::move(handlers))
{
}

TViewDrops *TViewDrops::Install(QObject *viewport, THandlers handlers)
{
    // The viewport is the parent and so frees the filter with itself.
    auto *drops = new TViewDrops(std::move(handlers), viewport);
    viewport->installEventFilter(drops);
    return drops;
}

bool TViewDrops::Handle(QEvent *event) const
{
    const bool moving = event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove;
    if (!moving && event->type() != QEvent::Drop)
        return false;
    // A drag-enter and a drag-move event are drop events too.
    auto *drop = static_cast<QDropEvent *>(event);
    if (handlers_.Takes && !handlers_.Takes(drop->source(), drop->mimeData()))
        return false;
    const auto &handler = moving ? handlers_.Over : handlers_.Drop;
    // An empty Over or Drop refuses, whereas an empty Takes lets the drag through.
    if (handler && handler(drop->source(), drop->mimeData(), drop->position().toPoint())) {
        drop->setDropAction(handlers_.Action);
        drop->accept();
    } else {
        drop->ignore();
    }
    // True after a refusal too, so the view's own drag code does not answer the event again.
    return true;
}

bool TViewDrops::eventFilter(QObject *, QEvent *event)
{
    return Handle(event);
}
