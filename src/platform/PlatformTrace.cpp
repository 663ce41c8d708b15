/*
 * Passes each line to the sink held in one atomic pointer, or to qWarning while that is null.
 */
#include "platform/PlatformTrace.h"

#include <QtGlobal>

#include <atomic>

namespace Zandrel {

namespace {

constinit std::atomic<TPlatformTraceSink> traceSink = nullptr;

} // namespace

TPlatformTraceSink SetPlatformTraceSink(TPlatformTraceSink sink)
{
    return traceSink.exchange(sink);
}

void PlatformTrace(const QString &line)
{
    // Loaded once, so that a concurrent reset cannot fall between test and call.
    if (const TPlatformTraceSink sink = traceSink.load())
        sink(line);
    else
        qWarning("%s", qPrintable(line));
}

} // namespace Zandrel
