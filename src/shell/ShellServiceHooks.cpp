/*
 * Collects the registered fillers in one process-wide list and runs them over the given services
 * in order of registration, so a later filler can overwrite an earlier one's entry.
 */
#include "shell/ShellServiceHooks.h"

#include "shell/MainIntf.h"

#include <QList>

namespace {

QList<std::function<void(TShellServices &)>> &ShellServiceHookList()
{
    // Made at the first call, so even a registration during static initialisation finds a
    // constructed list.
    static QList<std::function<void(TShellServices &)>> hooks;
    return hooks;
}

} // namespace

void RegisterShellServiceHook(std::function<void(TShellServices &services)> fill)
{
    if (fill)
        ShellServiceHookList().append(std::move(fill));
}

void ApplyShellServiceHooks(TShellServices &services)
{
    for (const auto &fill : ShellServiceHookList())
        fill(services);
}
