#include "base/os/MappedFile.h"

#include "base/os/FileHandle.h"
#include "base/os/Memory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <vector>

namespace tarn {
namespace {

/// The live mappings. There are seldom more than a few, one for each reader that runs.
struct TMappings {
    std::mutex Lock;
    std::vector<std::string_view> Bytes;
};

TMappings& Mappings()
{
    static TMappings mappings;
    return mappings;
}

} // namespace

std::optional<TMappedFile> TMappedFile::Open(const std::string& fileName, size_t minimumSize)
{
    if (fileName.find('\0') != std::string::npos)
        return std::nullopt;
    const TFileHandle file(open(fileName.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat status = {};
    if (!file || fstat(file.Descriptor(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0 ||
        uint64_t(status.st_size) < minimumSize || uint64_t(status.st_size) > SIZE_MAX)
        return std::nullopt;

    const auto size = size_t(status.st_size);
    void* data = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file.Descriptor(), 0);
    if (data == MAP_FAILED)
        return std::nullopt;
    // Readers go from the start to the end, so the system may read far ahead.
    madvise(data, size, MADV_SEQUENTIAL);
    TMappedFile mapped(data, size);
    TMappings& mappings = Mappings();
    const std::lock_guard lock(mappings.Lock);
    mappings.Bytes.push_back(mapped.Bytes());
    return mapped;
}

TMappedFile::~TMappedFile()
{
    if (!FData)
        return;
    {
        TMappings& mappings = Mappings();
        const std::lock_guard lock(mappings.Lock);
        std::erase_if(mappings.Bytes, [&](std::string_view bytes) { return bytes.data() == FData; });
    }
    munmap(FData, FSize);
}

void TMappedFile::ReleasePages(std::string_view bytes)
{
    if (bytes.empty())
        return;
    const std::string_view mapping = Containing(bytes.data());
    if (!mapping.empty() && bytes.size() <= size_t(mapping.data() + mapping.size() - bytes.data()))
        DiscardPagesWithin(bytes.data(), bytes.size());
}

std::string_view TMappedFile::Containing(const char* byte)
{
    TMappings& mappings = Mappings();
    const std::lock_guard lock(mappings.Lock);
    for (const std::string_view bytes : mappings.Bytes)
        if (std::less_equal<>()(bytes.data(), byte) && std::less<>()(byte, bytes.data() + bytes.size()))
            return bytes;
    return {};
}

} // namespace tarn
