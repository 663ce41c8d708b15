#pragma once
// Work that needs no widget and takes seconds on a thread of its own, while
// the UI thread waits for it serving its event loop (the main window stays
// busy meanwhile, so only painting, timers and the like run).

#include <functional>

class QThread;

// Waits until `thread` has ended, serving the event loop meanwhile.
void WaitServed(QThread &thread);

// Runs `work` on a new thread and waits for it as WaitServed does; an
// exception `work` throws is thrown here.
void RunServed(const std::function<void()> &work);
