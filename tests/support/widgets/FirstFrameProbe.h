#pragma once
// What a widget showed in its first frame: the probe notes, at the first
// paint of the widget or of any widget inside it, the value `note` gives
// then (a list's row count, say), so that a test can tell work done before
// the first frame from work put off until after it.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <functional>
#include <optional>

template <typename T>
class TFirstFrameProbe : public QObject
{
public:
    TFirstFrameProbe(QWidget *widget, std::function<T()> note) : widget_(widget), note_(std::move(note))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    // The value at the first paint; none before it.
    const std::optional<T> &AtFirstFrame() const { return noted_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !noted_ && watched->isWidgetType()
            && (watched == widget_ || widget_->isAncestorOf(static_cast<QWidget *>(watched))))
            noted_ = note_();
        return false;
    }

private:
    QWidget *widget_;
    std::function<T()> note_;
    std::optional<T> noted_;
};
