#include "base/os/PassedPages.h"

#include "base/os/MappedFile.h"
#include "base/os/Memory.h"

#include <unistd.h>

namespace tarn {
namespace {

/// Large enough that the calls cost nothing beside the reading, small against a large file.
constexpr uintptr_t ReleaseStep = uintptr_t{4} << 20;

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

void TPassedPages::Release(const char* position)
{
    static const auto pageSize = uintptr_t(sysconf(_SC_PAGESIZE));
    const auto passed = reinterpret_cast<uintptr_t>(position);
    const uintptr_t end = passed / pageSize * pageSize;
    if (end > FKept) {
        DiscardPagesWithin(reinterpret_cast<const void*>(FKept), end - FKept);
        FKept = end;
    }
    FNextRelease = FEnd - passed > ReleaseStep ? passed + ReleaseStep : passed < FEnd ? FEnd : UINTPTR_MAX;
}

} // namespace tarn
