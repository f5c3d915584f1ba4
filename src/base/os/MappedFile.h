#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tarn {

/// A regular file mapped read-only into memory, so that a reader scans the system's cached pages of it directly,
/// with no copy and no fresh memory.
///
/// The bytes stay valid as long as this object. Should another program shrink the file meanwhile, touching the lost
/// end raises SIGBUS, which stops the program; so a mapping is meant to last only while one reader runs over it, for
/// the moment during which a file that is replaced under a reader would give a broken model anyway.
class TMappedFile {
public:
    /// Null where the file cannot be opened, is not a regular file, is smaller than `minimumSize` or cannot be mapped;
    /// reading it in the ordinary way then reports the cause.
    static std::optional<TMappedFile> Open(const std::string& fileName, size_t minimumSize);

    TMappedFile(TMappedFile&& other) noexcept
        : FData(std::exchange(other.FData, nullptr)), FSize(std::exchange(other.FSize, 0))
    {}
    TMappedFile& operator=(TMappedFile other) noexcept
    {
        std::swap(FData, other.FData);
        std::swap(FSize, other.FSize);
        return *this;
    }
    ~TMappedFile();

    std::string_view Bytes() const { return {static_cast<const char*>(FData), FSize}; }

    /// All the bytes of the mapping, made by any thread, that holds `byte`, so long as it lasts; empty where `byte`
    /// lies in no mapping of this class.
    static std::string_view Containing(const char* byte);

    /// Where `bytes` lie within a mapping of this class, gives its whole pages among them back to the system, which
    /// reads them again from the file should they be touched; other bytes stay as they are. For a reader that is done
    /// with a part of the file.
    static void ReleasePages(std::string_view bytes);

private:
    TMappedFile(void* data, size_t size) : FData(data), FSize(size) {}

    void* FData = nullptr;
    size_t FSize = 0;
};

} // namespace tarn
