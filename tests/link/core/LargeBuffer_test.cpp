// Large working memory: every byte asked for is there and writable, whole
// huge pages are aligned so that the system can give them, and a container
// keeps its contents while it grows from heap memory into mappings and
// from one mapping into a larger one.

#include "link/core/LargeBuffer.h"

#include <cstdint>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr uintptr_t LargeBufferTestHugePage = uintptr_t(2) << 20;

} // namespace

TEST(LargeBuffer, EveryByteIsWritableAndReadsBack)
{
    for (const size_t size : {size_t(1), size_t(4095), LargeAllocation + 1, size_t(5) << 20}) {
        TLargeBuffer buffer(size);
        ASSERT_NE(buffer.Data(), nullptr) << size;
        ASSERT_EQ(buffer.Size(), size);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(buffer.Data()) % LargeBufferTestHugePage, 0u) << size;
        for (size_t i = 0; i < size; ++i)
            buffer.Data()[i] = uchar(i * 7 + 3);
        size_t wrong = 0;
        for (size_t i = 0; i < size; ++i)
            wrong += buffer.Data()[i] != uchar(i * 7 + 3);
        EXPECT_EQ(wrong, 0u) << size;
    }
}

TEST(LargeBuffer, AMoveHandsTheMemoryOver)
{
    TLargeBuffer first(LargeAllocation);
    first.Data()[0] = 42;
    uchar *const data = first.Data();
    TLargeBuffer second(std::move(first));
    EXPECT_EQ(first.Data(), nullptr);
    EXPECT_EQ(first.Size(), 0u);
    EXPECT_EQ(second.Data(), data);
    EXPECT_EQ(second.Data()[0], 42);
    TLargeBuffer third(size_t(3) << 20);
    third = std::move(second);
    EXPECT_EQ(third.Data(), data);
    EXPECT_EQ(third.Size(), LargeAllocation);
    EXPECT_EQ(TLargeBuffer().Data(), nullptr);
}

TEST(LargeBuffer, AContainerKeepsItsItemsWhileItGrowsIntoMappings)
{
    // From a few items on the heap past the large allocation's size, and
    // through several mappings of growing size.
    std::vector<quint32, TLargeAllocator<quint32>> items;
    const quint32 count = quint32(3 * LargeAllocation / sizeof(quint32)) + 17;
    for (quint32 i = 0; i < count; ++i)
        items.push_back(i * 2654435761u);
    ASSERT_EQ(items.size(), count);
    size_t wrong = 0;
    for (quint32 i = 0; i < count; ++i)
        wrong += items[i] != i * 2654435761u;
    EXPECT_EQ(wrong, 0u);
    items.resize(5);
    items.shrink_to_fit();
    EXPECT_EQ(items.back(), 4 * 2654435761u);
}
