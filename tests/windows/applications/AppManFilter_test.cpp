// The applications filter: what passes, and the fall-backs when the menu
// would leave nothing admitted.

#include "windows/applications/AppManFilter.h"

#include "services/applications/AppsList.h"

#include <gtest/gtest.h>

namespace {

TOneApplication AppOf(quint8 kind, quint8 storage)
{
    TOneApplication app;
    app.Kind = kind;
    app.Storage = storage;
    return app;
}

struct TPassCase
{
    quint8 use, storages, kinds, kind, storage;
    bool passes;
};

TEST(AppManFilter, PassesByStorageAndKind)
{
    const TPassCase cases[] = {
        {0, 0x0A, 0x03, 9, 2, true},             // filter off: everything, even unknown codes
        {1, 0x0A, 0x03, akNative, 1, true},      // phone memory
        {1, 0x0A, 0x03, akJava, 3, true},        // flash card
        {1, 0x0A, 0x03, akNative, 4, false},     // ROM not admitted by default
        {1, AllMenuStorages, 0x03, akNative, 2, false}, // the menu has no bit for the disk
        {1, 0xFF, 0x03, akNative, 8, false},     // codes above 7 never pass
        {1, 0x0A, 0x01, akNative, 1, false},     // native kind off
        {1, 0x0A, 0x03, akUnknown, 1, false},
    };
    for (const TPassCase &c : cases) {
        const TAppFilter filter{c.use, c.storages, c.kinds};
        EXPECT_EQ(ApplicationPassesFilter(AppOf(c.kind, c.storage), filter), c.passes)
            << int(c.use) << ' ' << int(c.storages) << ' ' << int(c.kinds) << ' ' << int(c.kind) << ' '
            << int(c.storage);
    }
}

TEST(AppManFilter, LastStorageOffFallsBackToAllMenuStorages)
{
    TAppFilter filter;
    EXPECT_TRUE(ToggleFilterStorage(filter, 1));
    EXPECT_EQ(filter.StorageSet, 0x08);
    EXPECT_EQ(filter.UseFilter, 1);
    EXPECT_FALSE(ToggleFilterStorage(filter, 3));
    EXPECT_EQ(filter.StorageSet, 0x1A); // all three, not the initial 0x0A
}

TEST(AppManFilter, LastKindOffFallsBackToBothKinds)
{
    TAppFilter filter;
    EXPECT_TRUE(ToggleFilterKind(filter, akJava));
    EXPECT_EQ(filter.KindSet, 0x02);
    EXPECT_FALSE(ToggleFilterKind(filter, akNative));
    EXPECT_EQ(filter.KindSet, 0x03);
    EXPECT_EQ(filter.UseFilter, 1);
}

} // namespace
