#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tarn {

/// Lets a reader that goes forward through the bytes of a mapped file (TMappedFile) give the system back, every few
/// megabytes, the pages it has passed, so that a large file does not stay in the program's memory beside the values
/// read from it. The pages are only the system's cached copy of the file: should the reader look back, they are read
/// again. For bytes that are not those of a mapped file, it does nothing.
class TPassedPages {
public:
    /// Gives back nothing.
    TPassedPages() = default;
    explicit TPassedPages(std::string_view bytes);

    /// For bytes in memory of the reader's own that nothing reads again once they are passed: their pages read as
    /// zeros then. The pages that they share with other bytes stay, and so do all of fewer than 4 MB.
    static TPassedPages OfOwnBytes(std::string_view bytes);

    /// Whether passing `position` would give pages back.
    bool Due(const char* position) const { return reinterpret_cast<uintptr_t>(position) >= FNextRelease; }

    /// The reader needs no byte before `position`, which lies within the bytes or at their end.
    void Pass(const char* position)
    {
        if (reinterpret_cast<uintptr_t>(position) >= FNextRelease)
            Release(position);
    }

private:
    void Release(const char* position);

    /// The first page that is still whole.
    uintptr_t FKept = 0;
    /// Passing this gives back the pages before; never for bytes that are not mapped.
    uintptr_t FNextRelease = UINTPTR_MAX;
    uintptr_t FEnd = 0;
};

} // namespace tarn
