#include "base/os/PassedPages.h"

#include "base/os/MappedFile.h"
#include "base/os/Memory.h"

#include <unistd.h>

namespace tarn {
namespace {

/// Large enough that the calls cost nothing beside the reading, small against a large file.
constexpr uintptr_t ReleaseStep = uintptr_t{4} << 20;

uintptr_t PageSize()
{
    static const auto size = uintptr_t(sysconf(_SC_PAGESIZE));
    return size;
}

} // namespace

TPassedPages::TPassedPages(std::string_view bytes)
{
    const std::string_view mapping = bytes.empty() ? std::string_view() : TMappedFile::Containing(bytes.data());
    if (mapping.empty())
        return;
    // A mapping starts at a page.
    FKept = reinterpret_cast<uintptr_t>(mapping.data());
    FEnd = FKept + mapping.size();
    FNextRelease = std::min(FKept + ReleaseStep, FEnd);
}

TPassedPages TPassedPages::OfOwnBytes(std::string_view bytes)
{
    TPassedPages pages;
    const auto start = reinterpret_cast<uintptr_t>(bytes.data());
    pages.FKept = (start + PageSize() - 1) / PageSize() * PageSize();
    pages.FEnd = start + bytes.size();
    if (bytes.size() >= ReleaseStep)
        pages.FNextRelease = std::min(pages.FKept + ReleaseStep, pages.FEnd);
    return pages;
}

void TPassedPages::Release(const char* position)
{
    // Whole huge pages, so that none is split; a release step holds several.
    constexpr uintptr_t HugePageSize = uintptr_t{2} << 20;
    const auto passed = reinterpret_cast<uintptr_t>(position);
    const uintptr_t end = passed / HugePageSize * HugePageSize;
    if (end > FKept) {
        DiscardPagesWithin(reinterpret_cast<const void*>(FKept), end - FKept);
        FKept = end;
    }
    FNextRelease = FEnd - passed > ReleaseStep ? passed + ReleaseStep : passed < FEnd ? FEnd : UINTPTR_MAX;
}

} // namespace tarn
