#pragma once

#include "input/Keys.h"

#include <array>
#include <bitset>

namespace tarn {

/// The keys and characters that are held. A character is released with the key that produced it, even if Shift or the
/// layout changed meanwhile.
class TKeysPressed {
public:
    bool operator[](TKey key) const { return FKeys[static_cast<size_t>(key)]; }

    /// Whether the key string is one character, and a held key produced it.
    bool Strings(std::string_view keyString) const;

    TModifierKeys Modifiers() const;

    /// A key that is held keeps its first character, until another key produces the same one.
    void KeyDown(TKey key, std::string_view keyString);

    /// Returns the key string that is released with the key.
    std::string KeyUp(TKey key);

    void Clear() { *this = {}; }

private:
    std::bitset<KeyCount> FKeys;
    /// By key; 0 when the key holds no character.
    std::array<char32_t, KeyCount> FCharacters = {};
};

} // namespace tarn
