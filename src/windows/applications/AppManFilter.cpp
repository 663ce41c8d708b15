/*
 * Tests an application against the filter's bit sets and flips single bits in them, taking care
 * that a toggled set does not end up empty.
 */
#include "windows/applications/AppManFilter.h"

#include "services/applications/AppsList.h"

namespace {

bool InSet(quint8 set, int code)
{
    // The range check comes first, as a shift by a negative or too large code is undefined.
    return code >= 0 && code <= 7 && (set & (1u << code)) != 0;
}

bool ToggleBit(quint8 &set, int code, quint8 fallback)
{
    // Storage 3 toggled in 0x0A leaves 0x02; toggling 1 as well leaves 0, so the set becomes 0x1A
    // and the result is false.
    set ^= quint8(1u << code);
    if (set != 0)
        return true;
    set = fallback;
    return false;
}

} // namespace

bool ApplicationPassesFilter(const TOneApplication &application, const TAppFilter &filter)
{
    if (filter.UseFilter == 0)
        return true;
    return InSet(filter.KindSet, application.Kind) && InSet(filter.StorageSet, application.Storage);
}

bool ToggleFilterStorage(TAppFilter &filter, int storage)
{
    filter.UseFilter = 1;
    return ToggleBit(filter.StorageSet, storage, AllMenuStorages);
}

bool ToggleFilterKind(TAppFilter &filter, int kind)
{
    filter.UseFilter = 1;
    return ToggleBit(filter.KindSet, kind, AllKinds);
}
