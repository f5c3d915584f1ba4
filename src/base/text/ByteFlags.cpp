/*
 * Counts and searches set bits a word at a time, with masks for the word that `end` cuts.
 */
#include "base/text/ByteFlags.h"

#include <algorithm>
#include <bit>

namespace tarn {

void TByteFlags::Count()
{
    FBlockCounts.assign(FWords.size() / WordsInBlock + 1, 0);
    size_t count = 0;
    for (size_t word = 0; word < FWords.size(); ++word) {
        if (word % WordsInBlock == 0)
            FBlockCounts[word / WordsInBlock] = count;
        count += std::popcount(FWords[word]);
    }
}

size_t TByteFlags::CountBefore(size_t end) const
{
    end = std::min(end, FWords.size() * 64);
    const size_t word = end / 64;
    size_t count = FBlockCounts.empty() ? 0 : FBlockCounts[word / WordsInBlock];
    for (size_t at = word / WordsInBlock * WordsInBlock; at < word; ++at)
        count += std::popcount(FWords[at]);
    // Keeps the bits below `end`: for 70, the mask is 63 and leaves bytes 64 to 69 of word 1.
    if (end % 64 != 0)
        count += std::popcount(FWords[word] & ((uint64_t{1} << (end % 64)) - 1));
    return count;
}

std::optional<size_t> TByteFlags::LastBefore(size_t end) const
{
    for (size_t at = std::min(end, FWords.size() * 64); at-- > 0;) {
        // Here `at` is included, so the mask starts from 2: for 66 it is 7, which leaves bytes 64
        // to 66.
        const uint64_t below = at % 64 == 63 ? FWords[at / 64] : FWords[at / 64] & ((uint64_t{2} << (at % 64)) - 1);
        if (below != 0)
            return at / 64 * 64 + (63 - std::countl_zero(below));
        // Goes to the first byte of the word, from which the loop's decrement steps into the word
        // before, or ends at 0.
        at = at / 64 * 64;
    }
    return std::nullopt;
}

} // namespace tarn
