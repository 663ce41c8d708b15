// The wait for a window's first frame.

#include "shell/FirstPaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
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

namespace {

// Watches every paint of the application until one reaches the widget or a
// widget inside it; then, or when the wait is over, the step goes to the
// event loop's next pass.
class TNextFrameWatch : public QObject
{
public:
    TNextFrameWatch(QWidget *widget, std::function<void()> step)
        : QObject(widget), widget_(widget), step_(std::move(step))
    {
        QCoreApplication::instance()->installEventFilter(this);
        wait_.setSingleShot(true);
        connect(&wait_, &QTimer::timeout, this, &TNextFrameWatch::Run);
        wait_.start(LongestWaitMs);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && (watched == widget_ || widget_->isAncestorOf(static_cast<QWidget *>(watched))))
            Run();
        return false;
    }

private:
    static constexpr int LongestWaitMs = 100;

    void Run()
    {
        if (!step_)
            return;
        QCoreApplication::instance()->removeEventFilter(this);
        wait_.stop();
        QMetaObject::invokeMethod(widget_, std::move(step_), Qt::QueuedConnection);
        step_ = nullptr;
        deleteLater();
    }

    QWidget *widget_;
    std::function<void()> step_;
    QTimer wait_;
};

} // namespace

void AfterNextFrame(QWidget *widget, std::function<void()> step)
{
    if (!widget || !step)
        return;
    if (!widget->isVisible()) {
        QMetaObject::invokeMethod(widget, std::move(step), Qt::QueuedConnection);
        return;
    }
    new TNextFrameWatch(widget, std::move(step));
}
