#pragma once

#include "input/Keys.h"

#include <array>
#include <bitset>
#include <string>
#include <utility>
#include <vector>

namespace tarn {

/// The keys and characters that are held. A character is released with the key that produced it, even if Shift or the
/// layout changed meanwhile.
class TKeysPressed {
public:
    bool operator[](TKey key) const { return FKeys[static_cast<size_t>(key)]; }

    /// Whether the key string is one character and a held key produced it, or a key of no name of its own that is
    /// held typed it.
    bool Strings(std::string_view keyString) const;

    TModifierKeys Modifiers() const;

    /// A key that is held keeps its first character, until another key produces the same one. A key of no name of its
    /// own is held by what it typed.
    void KeyDown(TKey key, std::string_view keyString);

    /// Returns the key string that is released with the key.
    std::string KeyUp(TKey key);

    /// Whether a key of no name of its own had typed it, and was held until now.
    bool KeyUp(std::string_view keyString);
    /// What the held keys of no name of its own typed, which are no longer held.
    std::vector<std::string> ReleaseUnnamedKeys() { return std::exchange(FUnnamedKeys, {}); }

    void Clear() { *this = {}; }

private:
    std::bitset<KeyCount> FKeys;
    /// By key; 0 when the key holds no character.
    std::array<char32_t, KeyCount> FCharacters = {};
    /// What each held key that has no `TKey` typed, such as ş on a Turkish layout, in the order of their presses.
    std::vector<std::string> FUnnamedKeys;
};

} // namespace tarn
