#pragma once
// Working memory of tens of megabytes that is filled once and thrown away
// (the text of a large phone book while it is compressed). Fresh memory is
// faulted in a page at a time, and on a virtual machine a fault costs more
// than the work done on its page: a buffer this size is mapped on its own,
// in the system's huge pages where it offers them (one fault per two
// megabytes instead of one per four kilobytes), and given back whole.

#include <QtGlobal>

#include <cstddef>
#include <memory>
#include <new>

class TLargeBuffer
{
public:
    TLargeBuffer() = default;
    // `size` bytes, not cleared; raises std::bad_alloc when the system has
    // no room.
    explicit TLargeBuffer(size_t size);
    ~TLargeBuffer();
    TLargeBuffer(TLargeBuffer &&other) noexcept;
    TLargeBuffer &operator=(TLargeBuffer &&other) noexcept;
    TLargeBuffer(const TLargeBuffer &) = delete;
    TLargeBuffer &operator=(const TLargeBuffer &) = delete;

    uchar *Data() const { return data_; }
    size_t Size() const { return size_; }

    // Gives the memory of the whole pages within [0, end) back to the
    // system, for a buffer read through once: what the reader has passed
    // no longer counts towards the process's size. Those bytes read as
    // zeros afterwards.
    void DiscardBefore(size_t end) noexcept;

private:
    void Release() noexcept;

    uchar *data_ = nullptr;
    size_t size_ = 0;
    size_t mapped_ = 0;
    size_t discarded_ = 0;
};

// Memory for a container that grows to megabytes (the items of a parse):
// allocations from LargeAllocation bytes on are mapped on their own and
// given back whole when freed, ones below come from the heap. Unlike a
// TLargeBuffer they stay in small pages: such a container is reused from
// one piece of work to the next, and holds only the pages it writes to,
// not whole huge pages around them.
constexpr size_t LargeAllocation = size_t(1) << 20;
void *AllocateLarge(size_t bytes);
void FreeLarge(void *data, size_t bytes) noexcept;

template <class T>
class TLargeAllocator
{
public:
    using value_type = T;

    TLargeAllocator() = default;
    template <class U>
    TLargeAllocator(const TLargeAllocator<U> &) noexcept
    {
    }

    T *allocate(size_t count)
    {
        if (count > size_t(-1) / sizeof(T))
            throw std::bad_array_new_length();
        const size_t bytes = count * sizeof(T);
        if (bytes < LargeAllocation)
            return std::allocator<T>().allocate(count);
        return static_cast<T *>(AllocateLarge(bytes));
    }
    void deallocate(T *data, size_t count) noexcept
    {
        const size_t bytes = count * sizeof(T);
        if (bytes < LargeAllocation)
            std::allocator<T>().deallocate(data, count);
        else
            FreeLarge(data, bytes);
    }

    template <class U>
    bool operator==(const TLargeAllocator<U> &) const noexcept
    {
        return true;
    }
};
