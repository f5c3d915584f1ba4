#pragma once

#include "base/os/FileHandle.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tarn {

/// A regular file mapped read-only into memory, so that a reader scans the system's cached pages of it directly,
/// with no copy and no fresh memory.
///
/// The bytes stay readable as long as this object, on every thread, but they remain the file's: should another program
/// write the file meanwhile, the pages that are read from then on hold what it wrote; should it cut the file, or its
/// disk fail, a page is lost. Touching a lost page raises no signal: from that page to the end the bytes read as zeros.
/// Either way a reader may read nonsense, though never beyond the bytes, and CheckIntact, called once it is done, tells
/// whether what it read was the file.
class TMappedFile {
public:
    /// Null where the file cannot be opened, is not a regular file, is smaller than `minimumSize` or cannot be mapped,
    /// and where too many files are mapped at once; reading it in the ordinary way then reports the cause.
    static std::optional<TMappedFile> Open(const std::string& fileName, size_t minimumSize);

    TMappedFile(TMappedFile&& other) noexcept
        : FData(std::exchange(other.FData, nullptr)), FSize(std::exchange(other.FSize, 0)), FSlot(other.FSlot),
          FFile(std::move(other.FFile)), FFileName(std::move(other.FFileName)), FStamp(other.FStamp)
    {}
    TMappedFile& operator=(TMappedFile other) noexcept
    {
        std::swap(FData, other.FData);
        std::swap(FSize, other.FSize);
        std::swap(FSlot, other.FSlot);
        std::swap(FFile, other.FFile);
        std::swap(FFileName, other.FFileName);
        std::swap(FStamp, other.FStamp);
        return *this;
    }
    ~TMappedFile();

    std::string_view Bytes() const { return {static_cast<const char*>(FData), FSize}; }

    /// Raises EReadError, naming the file, where since it was mapped the file was written or cut, or a page of it
    /// could not be read: what a reader made of the bytes is then not the file's content.
    void CheckIntact() const;

    /// All the bytes of the mapping, made by any thread, that holds `byte`, so long as it lasts; empty where `byte`
    /// lies in no mapping of this class.
    static std::string_view Containing(const char* byte);

    /// Where `bytes` lie within a mapping of this class, gives its whole pages among them back to the system, which
    /// reads them again from the file should they be touched; other bytes stay as they are. For a reader that is done
    /// with a part of the file.
    static void ReleasePages(std::string_view bytes);

private:
    TMappedFile(void* data, size_t size, size_t slot, TFileHandle file, std::string fileName, TFileStamp stamp)
        : FData(data), FSize(size), FSlot(slot), FFile(std::move(file)), FFileName(std::move(fileName)), FStamp(stamp)
    {}

    void* FData = nullptr;
    size_t FSize = 0;
    /// Where the fault handler keeps the mapping.
    size_t FSlot = 0;
    /// Held open so that the file that was mapped is asked whether it changed, even after another is saved under its
    /// name: a file replaced by renaming leaves the mapped one as it was.
    TFileHandle FFile;
    std::string FFileName;
    TFileStamp FStamp;
};

} // namespace tarn
