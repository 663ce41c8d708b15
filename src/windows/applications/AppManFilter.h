#pragma once
// The applications window's filter: which storages and kinds it lists. The
// record is stored byte for byte as the registry value "Filter", so its
// layout is fixed at three bytes.

#include <QtGlobal>

class TOneApplication;

struct TAppFilter
{
    quint8 UseFilter = 0;
    quint8 StorageSet = 0x0A; // bit n admits storage code n: phone memory and card
    quint8 KindSet = 0x03;    // bit n admits kind code n: Java and native
};
static_assert(sizeof(TAppFilter) == 3, "stored byte for byte");

// The storage bits the filter menu offers (phone memory, flash card, ROM):
// storage 2 (disk) has none, so a filtered list never shows it.
constexpr quint8 AllMenuStorages = 0x1A;
constexpr quint8 AllKinds = 0x03;

bool ApplicationPassesFilter(const TOneApplication &application, const TAppFilter &filter);

// Toggles one storage (1 phone memory, 3 flash card, 4 ROM) or kind bit and
// switches the filter on. False when nothing was left admitted and the set
// fell back to every item of the menu.
bool ToggleFilterStorage(TAppFilter &filter, int storage);
bool ToggleFilterKind(TAppFilter &filter, int kind);
