// Holding a window's paint requests until the next frame.

#include "shell/controls/FramePacer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

TFramePacer::TFramePacer(QWidget *window) : QObject(window), window_(window), frame_(new QTimer(this))
{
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
    if (!sincePaint_.isValid() || sincePaint_.elapsed() >= FrameMs) {
        frame_->stop();
        sincePaint_.start();
        return false;
    }
    if (!frame_->isActive())
        frame_->start(int(FrameMs - sincePaint_.elapsed()));
    return true;
}

bool TFramePacer::Pending() const
{
    return frame_->isActive();
}

void TFramePacer::PaintHeld()
{
    sincePaint_.start();
    painting_ = true;
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(window_, &request);
    painting_ = false;
}
