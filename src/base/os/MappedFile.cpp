#include "base/os/MappedFile.h"

#include "base/os/FileHandle.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

namespace tarn {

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
    return TMappedFile(data, size);
}

TMappedFile::~TMappedFile()
{
    if (FData)
        munmap(FData, FSize);
}

} // namespace tarn
