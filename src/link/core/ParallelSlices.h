#pragma once
// Work on many independent items (the records of a cache file of tens of
// thousands of contacts) shared out over the processors: the items are cut
// into slices, the calling thread and idle threads of Qt's global pool take
// slices until none is left. A slice never waits for a thread to become
// free: what no idle thread takes, the calling thread does itself.

#include <QtGlobal>

#include <functional>

// Runs `work(from, to)` over [0, count) in slices of at least `grain`
// items, each slice once, and returns when every slice is done. The first
// exception a slice raises is raised again here once all have ended.
void RunInSlices(qsizetype count, qsizetype grain, const std::function<void(qsizetype from, qsizetype to)> &work);
