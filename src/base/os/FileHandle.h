#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tarn {

/// Owns a file descriptor.
class TFileHandle {
public:
    TFileHandle() = default;
    /// A negative descriptor, as a failed open() gives it, makes an empty handle.
    explicit TFileHandle(int descriptor) : FDescriptor(descriptor) {}
    TFileHandle(TFileHandle&& other) noexcept : FDescriptor(std::exchange(other.FDescriptor, -1)) {}
    TFileHandle& operator=(TFileHandle other) noexcept
    {
        std::swap(FDescriptor, other.FDescriptor);
        return *this;
    }
    ~TFileHandle();

    explicit operator bool() const { return FDescriptor >= 0; }
    int Descriptor() const { return FDescriptor; }

    /// Raises EWriteError when the system only now reports that a write failed.
    void Close();

private:
    int FDescriptor = -1;
};

/// What tells that a regular file was written: its size and the time of its last change, in nanoseconds. Not the time
/// of the last change of the inode, which also moves when the file is renamed or another name of it goes.
struct TFileStamp {
    int64_t Size = 0;
    int64_t Modified = 0;
    bool operator==(const TFileStamp&) const = default;
};

/// Null for a descriptor that is not of a regular file, whose stamp tells nothing: a pipe's time moves as it is
/// written.
std::optional<TFileStamp> FileStamp(int descriptor);

/// Everything up to the end of a file or pipe. Raises EReadError.
std::string ReadToEnd(int descriptor);

/// Raises EWriteError, also for a pipe that nobody reads any more.
void WriteAll(int descriptor, std::string_view bytes);

} // namespace tarn
