/*
 * Represents sets of bytes as 256-bit maps that can be built at compile time, and tests or changes
 * ASCII characters without regard to the locale. Sets are made from characters, literals or ranges
 * and combined with operators, so that a scanner needs one bit test per byte.
 */
#pragma once

#include <cstdint>
#include <string_view>

namespace tarn {

/// A set of bytes, for scanners.
class TCharSet {
public:
    constexpr TCharSet() = default;
    // This and the next constructor are implicit, so a function that takes a set also accepts a
    // character or a literal.
    constexpr TCharSet(char member) { Add(member); }
    constexpr TCharSet(const char* members)
    {
        for (const char c : std::string_view(members))
            Add(c);
    }

    static constexpr TCharSet Range(unsigned char first, unsigned char last)
    {
        TCharSet set;
        // The counter is an int because an unsigned char would wrap from 255 to 0 and never pass a
        // `last` of 255.
        for (int c = first; c <= last; ++c)
            set.Add(static_cast<char>(c));
        return set;
    }

    constexpr bool Contains(char c) const
    {
        // char may be signed, and a negative code would index outside the array. Byte 0xE9 becomes
        // 233, which is bit 41 of word 3.
        const auto code = static_cast<unsigned char>(c);
        return (FBits[code / 64] >> (code % 64)) & 1;
    }

    friend constexpr TCharSet operator+(TCharSet a, const TCharSet& b)
    {
        for (int i = 0; i < Words; ++i)
            a.FBits[i] |= b.FBits[i];
        return a;
    }

    friend constexpr TCharSet operator~(TCharSet set)
    {
        for (uint64_t& word : set.FBits)
            word = ~word;
        return set;
    }

    // What is neither outside `a` nor in `b` is in `a` but not in `b`.
    friend constexpr TCharSet operator-(const TCharSet& a, const TCharSet& b) { return ~(~a + b); }

private:
    static constexpr int Words = 4;

    constexpr void Add(char c)
    {
        const auto code = static_cast<unsigned char>(c);
        FBits[code / 64] |= uint64_t{1} << (code % 64);
    }

    uint64_t FBits[Words] = {};
};

inline constexpr TCharSet WhiteSpaces = " \t\n\r";
inline constexpr TCharSet DecimalDigits = TCharSet::Range('0', '9');
inline constexpr TCharSet AsciiLetters = TCharSet::Range('a', 'z') + TCharSet::Range('A', 'Z');

constexpr bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

/// Only A to Z change, in every locale.
constexpr char LoCase(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr char UpCase(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace tarn
