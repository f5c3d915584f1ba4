/*
 * Tracks held keys in two ways: named keys by number, each with the character it produced, and
 * unnamed keys by their text alone. Press and release must therefore identify a key alike.
 */
#include "input/KeysPressed.h"

#include "base/Lists.h"
#include "base/text/Unicode.h"

#include <algorithm>

namespace tarn {

bool TKeysPressed::Strings(std::string_view keyString) const
{
    const char32_t c = KeyStringCharacter(keyString);
    return (c != 0 && Contains(FCharacters, c)) || std::ranges::find(FUnnamedKeys, keyString) != FUnnamedKeys.end();
}

TModifierKeys TKeysPressed::Modifiers() const
{
    TModifierKeys held;
    for (const TModifierKey modifier : AllModifierKeys)
        held.Set(modifier, (*this)[ModifierKeyToKey(modifier)]);
    return held;
}

void TKeysPressed::KeyDown(TKey key, std::string_view keyString)
{
    if (key == TKey::keyNone) {
        // Automatic repeat calls this again, so a text already held is not added twice.
        if (!keyString.empty() && std::ranges::find(FUnnamedKeys, keyString) == FUnnamedKeys.end())
            FUnnamedKeys.emplace_back(keyString);
        return;
    }

    const auto index = static_cast<size_t>(key);
    FKeys.set(index);
    if (const char32_t c = KeyStringCharacter(keyString); c != 0 && FCharacters[index] == 0) {
        // A character has one owner. If two keys type "1", the later press takes it, and releasing
        // the earlier key returns an empty string.
        std::replace(FCharacters.begin(), FCharacters.end(), c, U'\0');
        FCharacters[index] = c;
    }
}

std::string TKeysPressed::KeyUp(TKey key)
{
    const auto index = static_cast<size_t>(key);
    FKeys.reset(index);
    const char32_t c = std::exchange(FCharacters[index], 0);
    return c == 0 ? "" : UnicodeCharToString(c);
}

bool TKeysPressed::KeyUp(std::string_view keyString)
{
    return std::erase(FUnnamedKeys, keyString) != 0;
}

} // namespace tarn
