// Holding a window's paint requests until the next frame.

#include "shell/controls/FramePacer.h"

#include "link/transport/Timers.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

TFramePacer::TFramePacer(QWidget *window) : QObject(window), window_(window), frame_(new QTimer(this))
{
    frame_->setObjectName(QStringLiteral("FrameTimer"));
    frame_->setSingleShot(true);
    frame_->setTimerType(Qt::PreciseTimer);
    connect(frame_, &QTimer::timeout, this, [this] { PaintHeld(); });
}

bool TFramePacer::Filter(QEvent *event)
{
    // Every change of the window's children, a synchronous repaint too,
    // reaches the window as one request to bring its backing store up to
    // date: the dirty regions stay marked while the request is held.
    if (event->type() != QEvent::UpdateRequest || painting_)
        return false;
    const quint32 now = TickClockMs();
    // Unsigned: the difference stays right across the clock's wrap.
    const quint32 sincePaint = paintedAt_ ? now - *paintedAt_ : quint32(FrameMs);
    if (sincePaint >= quint32(FrameMs)) {
        frame_->stop();
        paintedAt_ = now;
        return false;
    }
    if (!frame_->isActive())
        frame_->start(int(quint32(FrameMs) - sincePaint));
    return true;
}

bool TFramePacer::Pending() const
{
    return frame_->isActive();
}

void TFramePacer::PaintHeld()
{
    paintedAt_ = TickClockMs();
    painting_ = true;
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(window_, &request);
    painting_ = false;
}
