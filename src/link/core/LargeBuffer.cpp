// A large buffer mapped on its own, advised into huge pages.

#include "link/core/LargeBuffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>

namespace {

// The huge page of x86-64 and of most 64-bit ARM systems; a mapping aligned
// to it lets every whole huge page of the buffer be one.
constexpr size_t HugePageSize = size_t(2) << 20;

size_t RoundUpToHugePage(size_t size)
{
    return (size + HugePageSize - 1) & ~(HugePageSize - 1);
}

// A run of `mapped` bytes (whole huge pages) aligned to a huge page;
// raises std::bad_alloc when the system has no room. Mapped one huge page
// larger than needed and cut: mmap itself promises only small-page
// alignment.
uchar *MapAligned(size_t mapped)
{
    const size_t reserve = mapped + HugePageSize;
    void *mapping = mmap(nullptr, reserve, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<uintptr_t>(mapping);
    const uintptr_t aligned = (start + HugePageSize - 1) & ~uintptr_t(HugePageSize - 1);
    if (aligned > start)
        munmap(mapping, aligned - start);
    const uintptr_t end = start + reserve;
    if (end > aligned + mapped)
        munmap(reinterpret_cast<void *>(aligned + mapped), end - (aligned + mapped));
    return reinterpret_cast<uchar *>(aligned);
}

// A system without transparent huge pages ignores or refuses the advice and
// gives small pages, which serve as well, only slower to fault in.
void AskForHugePages(uchar *data, size_t mapped)
{
#ifdef MADV_HUGEPAGE
    madvise(data, mapped, MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(mapped);
#endif
}

} // namespace

void *AllocateLarge(size_t bytes)
{
    const size_t mapped = RoundUpToHugePage(bytes);
    return MapAligned(mapped);
}

void FreeLarge(void *data, size_t bytes) noexcept
{
    if (data)
        munmap(data, RoundUpToHugePage(bytes));
}

TLargeBuffer::TLargeBuffer(size_t size)
{
    if (size == 0)
        return;
    mapped_ = RoundUpToHugePage(size);
    data_ = MapAligned(mapped_);
    size_ = size;
    AskForHugePages(data_, mapped_);
}

TLargeBuffer::~TLargeBuffer()
{
    Release();
}

TLargeBuffer::TLargeBuffer(TLargeBuffer &&other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, 0)), discarded_(std::exchange(other.discarded_, 0))
{
}

TLargeBuffer &TLargeBuffer::operator=(TLargeBuffer &&other) noexcept
{
    if (this != &other) {
        Release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        mapped_ = std::exchange(other.mapped_, 0);
        discarded_ = std::exchange(other.discarded_, 0);
    }
    return *this;
}

void TLargeBuffer::DiscardBefore(size_t end) noexcept
{
    // Whole pages only: the page that `end` falls in is still in use.
    static const size_t pageSize = size_t(sysconf(_SC_PAGESIZE));
    const size_t upTo = std::min(end, size_) & ~(pageSize - 1);
    if (!data_ || upTo <= discarded_)
        return;
    madvise(data_ + discarded_, upTo - discarded_, MADV_DONTNEED);
    discarded_ = upTo;
}

void TLargeBuffer::Release() noexcept
{
    if (data_)
        munmap(data_, mapped_);
    data_ = nullptr;
    size_ = 0;
    mapped_ = 0;
    discarded_ = 0;
}
