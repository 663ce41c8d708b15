// The encoder's helper threads, and the one place they are started.

#include "link/compress/CompressThreads.h"

#include "link/core/TraceLog.h"

#include <QString>

#include <algorithm>
#include <atomic>
#include <system_error>
#include <utility>

namespace {

std::thread StartStdThread(std::function<void()> work)
{
    return std::thread(std::move(work));
}

// Atomic because the starter may be exchanged while another thread is reading it.
std::atomic<TCompressThreadStart> ThreadStart{&StartStdThread};

} // namespace

int StartCompressThreads(std::vector<std::thread> &threads, int count, const std::function<void()> &work,
                         const char *purpose)
{
    // Read once, so one call uses the same starter for all its threads even if it is replaced
    // meanwhile.
    const TCompressThreadStart start = ThreadStart.load();
    int started = 0;
    // A thread once started is always kept: the list must take it.
    threads.reserve(threads.size() + static_cast<size_t>(std::max(count, 0)));
    try {
        // The count goes up only after a thread is in the list: if the third of four starts fails,
        // the result is 2. Each start receives its own copy of `work`.
        for (; started < count; ++started)
            threads.push_back(start(work));
    } catch (const std::system_error &e) {
        CallLogger.Log(QStringLiteral("%1: %2 of %3 threads started (%4); the rest of the work runs on the "
                                      "calling thread")
                           .arg(QLatin1String(purpose))
                           .arg(started)
                           .arg(count)
                           .arg(QString::fromLocal8Bit(e.what())));
    }
    return started;
}

TCompressThreadStart SetCompressThreadStart(TCompressThreadStart start)
{
    // The exchange returns the previous starter in the same step, so a caller can put it back
    // later.
    return ThreadStart.exchange(start ? start : &StartStdThread);
}
