#pragma once
// Work that a window does not need for its first frame (pictures of its
// status bar, the start-up tip, a section window's long list) waits until
// that frame is on the screen, so that the program shows its main window as
// soon as it can, and a section window as soon as it is made.

#include <functional>

class QObject;
class QWidget;

// Runs `step` once, after `window` has painted its first frame (from the
// event loop, once the frame is done); never when the window goes first.
void WhenFirstPainted(QWidget *window, std::function<void()> step);

// Runs `step` once, in the event-loop pass after the one that paints what
// was shown before the call: a widget shown now has its frame painted by
// the posted events of the next pass, and the step is posted from that pass
// to the one after (the loop leaves what is posted while it delivers posted
// events to its next pass), so that input and timers are served between the
// frame and the step. Unlike WhenFirstPainted it needs no paint: a widget
// that never paints (hidden, or its window not yet shown) still gets its
// step. Never when `context` goes first.
void AfterNextFrame(QObject *context, std::function<void()> step);
