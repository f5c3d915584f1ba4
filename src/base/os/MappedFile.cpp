/*
 * Maps a file for reading and registers its range with the handler of bus errors. Open stamps,
 * maps and registers, and the destructor undoes this; CheckIntact, called after reading, compares
 * the stamp and asks for faults. The static methods find a mapping by address in the same
 * registry.
 */
#include "base/os/MappedFile.h"

#include "base/Errors.h"
#include "base/os/MappedRanges.h"
#include "base/os/Memory.h"

#include <fcntl.h>
#include <sys/mman.h>

namespace tarn {

std::optional<TMappedFile> TMappedFile::Open(const std::string& fileName, size_t minimumSize)
{
    if (fileName.find('\0') != std::string::npos)
        return std::nullopt;
    TFileHandle file(open(fileName.c_str(), O_RDONLY | O_CLOEXEC));
    // The size that is mapped is that of the stamp, so that any change after it shows.
    const std::optional<TFileStamp> stamp = file ? FileStamp(file.Descriptor()) : std::nullopt;
    // mmap takes no zero length, so an empty file is refused even when `minimumSize` is 0.
    if (!stamp || stamp->Size <= 0 || uint64_t(stamp->Size) < minimumSize || uint64_t(stamp->Size) > SIZE_MAX)
        return std::nullopt;

    const auto size = size_t(stamp->Size);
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
    return TMappedFile(data, size, *slot, std::move(file), fileName, *stamp);
}

TMappedFile::~TMappedFile()
{
    // A moved-from object has no data, and its slot number now belongs to the new owner.
    if (!FData)
        return;
    // Removed before unmapping: the system may reuse the addresses at once, and a fault there
    // would be taken for ours.
    RemoveMappedRange(FSlot);
    munmap(FData, FSize);
}

void TMappedFile::CheckIntact() const
{
    if (FileStamp(FFile.Descriptor()) != FStamp)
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
