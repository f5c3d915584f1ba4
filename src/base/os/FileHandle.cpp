#include "base/os/FileHandle.h"

#include "base/Errors.h"
#include "base/Guards.h"
#include "base/os/BrokenPipe.h"
#include "base/os/Memory.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace tarn {
namespace {

[[noreturn]] void ThrowWriteError()
{
    if (errno == EPIPE)
        throw EBrokenPipe("Stream write error: {}", LastOSErrorText());
    throw EWriteError("Stream write error: {}", LastOSErrorText());
}

/// write() that reports a closed pipe, or a file grown past the limit that the user set, only by its result, without
/// the signal that would end the process.
ssize_t WriteWithoutSignal(int descriptor, std::string_view bytes)
{
    sigset_t raised;
    sigset_t blockedBefore;
    sigemptyset(&raised);
    sigaddset(&raised, SIGPIPE);
    sigaddset(&raised, SIGXFSZ);
    pthread_sigmask(SIG_BLOCK, &raised, &blockedBefore);

    const ssize_t written = write(descriptor, bytes.data(), bytes.size());

    const TScopedValue keepError(errno, errno);
    if (written < 0 && (errno == EPIPE || errno == EFBIG)) {
        // The one that this failure raised, on this thread, and not the other, which may come from without.
        sigset_t raisedNow;
        sigemptyset(&raisedNow);
        sigaddset(&raisedNow, errno == EPIPE ? SIGPIPE : SIGXFSZ);
        const timespec noWait{};
        sigtimedwait(&raisedNow, nullptr, &noWait);
    }
    pthread_sigmask(SIG_SETMASK, &blockedBefore, nullptr);
    return written;
}

/// Whether a call that failed is to be repeated. Whoever shares a pipe or a terminal with us may have made it
/// non-blocking: then this does the waiting.
bool ShouldRetry(int descriptor, short readiness)
{
    if (errno != EAGAIN)
        return errno == EINTR;

    pollfd awaited{descriptor, readiness, 0};
    return poll(&awaited, 1, -1) >= 0 || errno == EINTR;
}

} // namespace

std::optional<TFileStamp> FileStamp(int descriptor)
{
    struct stat status = {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return TFileStamp{.Size = status.st_size,
                      .Modified = int64_t{status.st_mtim.tv_sec} * 1'000'000'000 + status.st_mtim.tv_nsec};
}

TFileHandle::~TFileHandle()
{
    if (FDescriptor >= 0)
        close(FDescriptor);
}

void TFileHandle::Close()
{
    if (FDescriptor >= 0 && close(std::exchange(FDescriptor, -1)) != 0)
        ThrowWriteError();
}

std::string ReadToEnd(int descriptor)
{
    // With one byte to spare, the read that finds the end of a regular file needs no more room.
    struct stat status = {};
    const bool sizeKnown = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0;
    std::string bytes;
    ReserveLarge(bytes, sizeKnown ? status.st_size + 1 : 4096);
    bytes.resize(bytes.capacity());

    for (size_t size = 0;;) {
        if (size == bytes.size())
            bytes.resize(size * 2);

        const ssize_t count = read(descriptor, bytes.data() + size, bytes.size() - size);
        if (count == 0) {
            bytes.resize(size);
            return bytes;
        }
        if (count > 0)
            size += count;
        else if (!ShouldRetry(descriptor, POLLIN))
            throw EReadError("Stream read error: {}", LastOSErrorText());
    }
}

void WriteAll(int descriptor, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = WriteWithoutSignal(descriptor, bytes);
        if (written >= 0)
            bytes.remove_prefix(written);
        else if (!ShouldRetry(descriptor, POLLOUT))
            ThrowWriteError();
    }
}

} // namespace tarn
