// The operating-system facts and their test override.

#include "platform/SystemVersion.h"

#include <atomic>

namespace Zandrel {

namespace {

std::atomic<int> platformId{HostPlatformId};
std::atomic<int> majorVersion{HostMajorVersion};

} // namespace

int GetPlatformId()
{
    return platformId.load(std::memory_order_relaxed);
}

int GetSystemMajorVersion()
{
    return majorVersion.load(std::memory_order_relaxed);
}

void OverrideSystemVersion(int id, int major)
{
    platformId.store(id, std::memory_order_relaxed);
    majorVersion.store(major, std::memory_order_relaxed);
}

void ResetSystemVersion()
{
    OverrideSystemVersion(HostPlatformId, HostMajorVersion);
}

} // namespace Zandrel
