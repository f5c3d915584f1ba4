#pragma once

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

/// Everything up to the end of a file or pipe. Raises EReadError.
std::string ReadToEnd(int descriptor);

/// Raises EWriteError, also for a pipe that nobody reads any more.
void WriteAll(int descriptor, std::string_view bytes);

} // namespace tarn
