#pragma once
// Work that a window does not need for its first frame (pictures of its
// status bar, the start-up tip, a section window's long list) waits until
// that frame is on the screen, so that the program shows its main window as
// soon as it can, and a section window as soon as it is made.

#include <functional>

class QWidget;

// Runs `step` once, after `window` has painted its first frame (from the
// event loop, once the frame is done); never when the window goes first.
void WhenFirstPainted(QWidget *window, std::function<void()> step);

// Runs `step` once, in an event-loop pass after `widget` (or any widget
// inside it) has painted the frame that shows it, so that input and timers
// are served between that frame and the step. A widget that is not shown
// gets its step in the next pass; one whose frame does not come within a
// tenth of a second (its window covered or minimized) gets it then. Never
// when `widget` goes first.
void AfterNextFrame(QWidget *widget, std::function<void()> step);
