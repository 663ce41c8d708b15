// The wait for a window's first frame.

#include "shell/FirstPaint.h"

#include <QEvent>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

namespace {

// Watches the window's paint events; the first hands the step to the event
// loop, which runs it after the frame has been flushed.
class TFirstPaintWatch : public QObject
{
public:
    TFirstPaintWatch(QWidget *window, std::function<void()> step)
        : QObject(window), window_(window), step_(std::move(step))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == window_ && event->type() == QEvent::Paint) {
            window_->removeEventFilter(this);
            QMetaObject::invokeMethod(window_, std::move(step_), Qt::QueuedConnection);
            deleteLater();
        }
        return false;
    }

private:
    QWidget *window_;
    std::function<void()> step_;
};

} // namespace

void WhenFirstPainted(QWidget *window, std::function<void()> step)
{
    if (window && step)
        new TFirstPaintWatch(window, std::move(step));
}

void AfterNextFrame(QObject *context, std::function<void()> step)
{
    if (!context || !step)
        return;
    QMetaObject::invokeMethod(
        context,
        [context, step = std::move(step)]() mutable {
            QMetaObject::invokeMethod(context, std::move(step), Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}
