#pragma once
// Work that a window does not need for its first frame (pictures of its
// status bar, the start-up tip) waits until that frame is on the screen, so
// that the program shows its main window as soon as it can.

#include <functional>

class QWidget;

// Runs `step` once, after `window` has painted its first frame (from the
// event loop, once the frame is done); never when the window goes first.
void WhenFirstPainted(QWidget *window, std::function<void()> step);
