#include "base/os/Memory.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <memory>

namespace tarn {

void PreferHugePages(void* block, size_t size)
{
    constexpr size_t HugePageSize = 2 << 20;
    if (std::align(HugePageSize, HugePageSize, block, size))
        madvise(block, size - size % HugePageSize, MADV_HUGEPAGE);
}

void DiscardPagesWithin(const void* block, size_t size)
{
    static const auto pageSize = uintptr_t(sysconf(_SC_PAGESIZE));
    const auto start = uintptr_t(block);
    const uintptr_t first = (start + pageSize - 1) / pageSize * pageSize;
    const uintptr_t end = (start + size) / pageSize * pageSize;
    if (first < end)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
}

void PreferHugePagesForHeap()
{
    // The hint helps only memory that is not touched yet, so the heap has to grow well ahead of its use.
    constexpr int GrowthStep = 16 << 20;
    static char* hintedEnd = nullptr;
    char* const end = static_cast<char*>(sbrk(0));

    if (!hintedEnd)
        mallopt(M_TOP_PAD, GrowthStep);
    else if (end > hintedEnd)
        PreferHugePages(hintedEnd, end - hintedEnd);
    hintedEnd = end;
}

} // namespace tarn
