/*
 * Collects code points in a string that keeps their order and a hash set that answers membership;
 * both hold the same members.
 */
#pragma once

#include "base/text/Unicode.h"

#include <unordered_set>

namespace tarn {

/// Characters without duplicates, in the order they were added.
class TUnicodeCharSet {
public:
    void Add(char32_t c)
    {
        // The set decides whether the character is new, so adding "abca" leaves "abc" in the
        // string.
        if (FMembers.insert(c).second)
            FCharacters += c;
    }

    void Add(std::string_view sampleText)
    {
        while (!sampleText.empty())
            Add(UnicodeStringNextChar(sampleText));
    }

    /// Both ends are included.
    void AddRange(char32_t first, char32_t last)
    {
        // Nothing is added when `first` is above `last`.
        for (char32_t c = first; c <= last; ++c)
            Add(c);
    }

    bool Contains(char32_t c) const { return FMembers.contains(c); }
    std::u32string_view Characters() const { return FCharacters; }
    std::string ToString() const { return CodePointsToUtf8(FCharacters); }

private:
    std::u32string FCharacters;
    std::unordered_set<char32_t> FMembers;
};

} // namespace tarn
