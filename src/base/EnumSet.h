/*
 * Keeps a set of enumerators as the bits of one 64-bit number, so that union, difference and
 * intersection are single bit operations. A lone enumerator converts to a set of one, which lets
 * the same operators and Intersects take either.
 */
#pragma once

#include <cstdint>
#include <initializer_list>

namespace tarn {

/// A set of the values of an enumeration, all of which lie in 0..63: `TFooSet set = {TFoo::a, TFoo::b}`.
template <class TEnum>
class TEnumSet {
public:
    constexpr TEnumSet() = default;
    // The one must be 64 bits wide before the shift, or values from 32 up would not fit. Values 0
    // and 2 together give the bits 5.
    constexpr TEnumSet(TEnum member) : FBits(uint64_t{1} << static_cast<int>(member)) {}
    constexpr TEnumSet(std::initializer_list<TEnum> members)
    {
        for (const TEnum member : members)
            *this += member;
    }

    /// Bit N stands for the value N.
    static constexpr TEnumSet FromBits(uint64_t bits)
    {
        // Bits are taken as they are, even those that no enumerator has.
        TEnumSet set;
        set.FBits = bits;
        return set;
    }
    constexpr uint64_t Bits() const { return FBits; }

    constexpr bool IsEmpty() const { return FBits == 0; }
    constexpr bool Contains(TEnum member) const { return Intersects(member); }
    // False whenever either set is empty.
    constexpr bool Intersects(TEnumSet other) const { return (FBits & other.FBits) != 0; }

    constexpr void Set(TEnum member, bool present) { *this = present ? *this + member : *this - member; }
    constexpr TEnumSet& operator+=(TEnumSet other) { return *this = *this + other; }
    constexpr TEnumSet& operator-=(TEnumSet other) { return *this = *this - other; }

    /// Union, difference and intersection.
    friend constexpr TEnumSet operator+(TEnumSet a, TEnumSet b) { return FromBits(a.FBits | b.FBits); }
    // Members of b that a lacks change nothing: 5 without 6 leaves 1.
    friend constexpr TEnumSet operator-(TEnumSet a, TEnumSet b) { return FromBits(a.FBits & ~b.FBits); }
    friend constexpr TEnumSet operator*(TEnumSet a, TEnumSet b) { return FromBits(a.FBits & b.FBits); }

    friend constexpr bool operator==(TEnumSet, TEnumSet) = default;

private:
    uint64_t FBits = 0;
};

} // namespace tarn
