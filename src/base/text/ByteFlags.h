#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace tarn {

/// One bit for each byte of a text, with the number of bits set before each block of words, so that counting them up
/// to any byte takes a few steps.
class TByteFlags {
public:
    TByteFlags() = default;
    explicit TByteFlags(size_t size) : FWords((size + 63) / 64) {}

    bool Empty() const { return FWords.empty(); }
    void Set(size_t at) { FWords[at / 64] |= uint64_t{1} << (at % 64); }
    bool Test(size_t at) const { return at / 64 < FWords.size() && (FWords[at / 64] >> (at % 64) & 1); }

    /// After the last `Set`.
    void Count();

    /// How many bytes before `end` are set.
    size_t CountBefore(size_t end) const;

    /// The last byte before `end` that is set, if any.
    std::optional<size_t> LastBefore(size_t end) const;

private:
    static constexpr size_t WordsInBlock = 16;
    std::vector<uint64_t> FWords;
    std::vector<size_t> FBlockCounts;
};

} // namespace tarn
