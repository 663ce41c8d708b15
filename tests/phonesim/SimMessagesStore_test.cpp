// The simulated message store's folders: every entry's files lie in a
// folder named after its id, below its service's, as the message server
// keeps them, unless the description names another.

#include "phonesim/SimMessagesStore.h"

#include <gtest/gtest.h>

namespace {

constexpr quint32 kServiceType = 0x10000F68;
constexpr quint32 kMessageType = 0x10000F6A;

SimMessageEntry Entry(quint32 id, quint32 parent, quint32 type, const QString &folder = QString())
{
    SimMessageEntry entry;
    entry.id = id;
    entry.parent = parent;
    entry.entryType = type;
    entry.folder = folder;
    return entry;
}

TEST(SimMessagesStore, EveryEntryHasAStoreFolderNamedAfterItsId)
{
    SimMessagesStore store;
    store.Add(Entry(0x100063, 4098, kMessageType));
    store.Add(Entry(0x100200, 4096, kServiceType));
    store.Add(Entry(0x10020A, 0x100200, 0x10000F69));
    store.Add(Entry(0x10020B, 0x10020A, kMessageType));
    store.Add(Entry(0x100300, 4098, kMessageType, QStringLiteral("C:\\System\\Mail\\00100300_F\\")));
    const struct
    {
        quint32 id;
        const char *folder;
    } rows[] = {
        {4096, "C:\\System\\Mail\\"},
        {4098, "C:\\System\\Mail\\00001001_S\\2\\00001002_F\\"},
        {0x100063, "C:\\System\\Mail\\00001001_S\\3\\00100063_F\\"},
        // A mailbox's entries lie below its own service folder.
        {0x100200, "C:\\System\\Mail\\00100200_S\\"},
        {0x10020B, "C:\\System\\Mail\\00100200_S\\b\\0010020b_F\\"},
        // The description's own folder stays.
        {0x100300, "C:\\System\\Mail\\00100300_F\\"},
    };
    for (const auto &row : rows) {
        const SimMessageEntry *entry = store.Find(row.id);
        ASSERT_NE(entry, nullptr) << row.id;
        EXPECT_EQ(store.StoreFolder(*entry), QLatin1StringView(row.folder)) << row.id;
    }
}

} // namespace
