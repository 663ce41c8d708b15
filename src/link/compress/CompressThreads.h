#pragma once
// The helper threads of the LH5 encoder (the parse's segments, the blocks'
// coding). A thread may fail to start (a limit on the process's threads, a
// container allowed few of them: EAGAIN); the encoder then does that work
// on the thread that called it, and the trace says so.

#include <functional>
#include <thread>
#include <vector>

// Starts up to `count` threads that each run `work`, appending them to
// `threads`; answers how many started. When a start fails, no further one is
// tried and a line naming `purpose` goes to the trace. Raises nothing of its
// own.
int StartCompressThreads(std::vector<std::thread> &threads, int count, const std::function<void()> &work,
                         const char *purpose);

// How the engine starts one thread: as std::thread does, raising
// std::system_error when the thread cannot be started.
using TCompressThreadStart = std::thread (*)(std::function<void()> work);

// Replaces how the engine starts its threads (a test makes every start
// fail); nullptr restores std::thread. Answers the one in force before.
TCompressThreadStart SetCompressThreadStart(TCompressThreadStart start);
