#include "base/os/Memory.h"

#include <sys/mman.h>

#include <memory>

namespace tarn {

void PreferHugePages(void* block, size_t size)
{
    constexpr size_t HugePageSize = 2 << 20;
    if (std::align(HugePageSize, HugePageSize, block, size))
        madvise(block, size - size % HugePageSize, MADV_HUGEPAGE);
}

} // namespace tarn
