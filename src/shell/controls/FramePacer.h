#pragma once
// TFramePacer: paints a top-level window at most once a frame. A long
// operation changes its progress window's bars and lines for every entry,
// thousands of times a second, and each change asks for a paint (a progress
// bar even paints at once when its value moves far enough): painting every
// one of them costs more than the operation itself. The window hands its
// events to Filter; a paint asked for within a frame of the last one is held
// and done when the frame ends, so the last state always shows. Frames are
// counted on the tick clock.
//
// UI thread only.

#include <QObject>

#include <optional>

class QEvent;
class QTimer;
class QWidget;

class TFramePacer : public QObject
{
public:
    // The shortest time between two paints of the window (about 60 a second).
    static constexpr int FrameMs = 16;

    explicit TFramePacer(QWidget *window);

    // True when `event` was a paint request held for later; the window's
    // event() then returns true without handing it on.
    bool Filter(QEvent *event);
    // Whether a held paint waits for its frame.
    bool Pending() const;

private:
    void PaintHeld();

    QWidget *window_;
    // Named "FrameTimer": its end lets a held paint out.
    QTimer *frame_;
    // The tick clock's count at the last paint.
    std::optional<quint32> paintedAt_;
    bool painting_ = false;
};
