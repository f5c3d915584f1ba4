#include "base/os/MappedFile.h"

#include "base/Errors.h"
#include "base/os/MappedRanges.h"
#include "base/os/Memory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

namespace tarn {
namespace {

/// Not the time of the last change of the inode, which also moves when the file is renamed or another name of it goes.
TMappedFile::TStamp StampOf(const struct stat& status)
{
    return {.Size = status.st_size,
            .Modified = int64_t{status.st_mtim.tv_sec} * 1'000'000'000 + status.st_mtim.tv_nsec};
}

} // namespace

std::optional<TMappedFile> TMappedFile::Open(const std::string& fileName, size_t minimumSize)
{
    if (fileName.find('\0') != std::string::npos)
        return std::nullopt;
    TFileHandle file(open(fileName.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat status = {};
    if (!file || fstat(file.Descriptor(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0 ||
        uint64_t(status.st_size) < minimumSize || uint64_t(status.st_size) > SIZE_MAX)
        return std::nullopt;

    const auto size = size_t(status.st_size);
    void* data = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file.Descriptor(), 0);
    if (data == MAP_FAILED)
        return std::nullopt;
    const std::optional<size_t> slot = AddMappedRange(data, size);
    if (!slot) {
        munmap(data, size);
        return std::nullopt;
    }
    // Readers go from the start to the end, so the system may read far ahead.
    madvise(data, size, MADV_SEQUENTIAL);
    return TMappedFile(data, size, *slot, std::move(file), fileName, StampOf(status));
}

TMappedFile::~TMappedFile()
{
    if (!FData)
        return;
    RemoveMappedRange(FSlot);
    munmap(FData, FSize);
}

void TMappedFile::CheckIntact() const
{
    struct stat status = {};
    if (fstat(FFile.Descriptor(), &status) != 0 || !(StampOf(status) == FStamp))
        throw EReadError("File \"{}\" changed while it was read", FFileName);
    if (MappedRangeFaulted(FSlot))
        throw EReadError("Unable to read file \"{}\": part of it could not be read from its disk", FFileName);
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
    return MappedRangeContaining(byte);
}

} // namespace tarn
