/*
 * Translates between keys, characters and the names shown for them. One table, built on first use
 * and then shared, has a name for each number below KeyCount. KeyToStr reads it by index and
 * StrToKey searches it for an exact match, so the names work in both directions. Characters take
 * another path: CharToNiceStr works out the modifiers to press and leaves the rest to
 * CharacterName. Since configuration files store the table's names, changing one stops saved
 * settings from finding their key.
 */
#include "input/Keys.h"

#include "base/text/Strings.h"
#include "base/text/Unicode.h"

#include <algorithm>
#include <array>

namespace tarn {
namespace {

using TKeyNames = std::array<std::string, KeyCount>;

TKeyNames MakeKeyNames()
{
    TKeyNames names;
    for (size_t key = 0; key < KeyCount; ++key) {
        // Digits, capital letters and square brackets have their ASCII code as key number, so key
        // 65 is "A". Another number, such as 20, starts as "Reserved_20", and the runs below
        // overwrite those that have a name.
        const bool namesItself = (DecimalDigits + TCharSet::Range('A', 'Z') + "[]").Contains(static_cast<char>(key));
        names[key] = namesItself ? UnicodeCharToString(key) : "Reserved_" + std::to_string(key);
    }

    // A run names consecutive keys, so it must keep the order of the enum and end before KeyCount;
    // nothing checks either. In the run from keySpace, 32, "Page Up" lands on 33, which is
    // keyPageUp.
    const auto nameFrom = [&](TKey first, std::initializer_list<const char*> run) {
        std::copy(run.begin(), run.end(), names.begin() + static_cast<size_t>(first));
    };
    nameFrom(TKey::keyNone,
             {"None",      "Print Screen", "Caps Lock", "Scroll Lock", "Num Lock",  "Pause", "Apostrophe",
              "Semicolon", "BackSpace",    "Tab",       "Slash",       "BackQuote", "Minus", "Enter",
              "Equal",     "BackSlash",    "Shift",     "Ctrl",        "Alt",       "Plus"});
    nameFrom(TKey::keyEscape, {"Escape"});
    nameFrom(TKey::keySpace, {"Space", "Page Up", "Page Down", "End", "Home", "Left", "Up", "Right", "Down"});
    nameFrom(TKey::keyInsert, {"Insert", "Delete"});
    nameFrom(TKey::keyNumpadPlus, {"Numpad Plus"});
    nameFrom(TKey::keyNumpadMinus, {"Numpad Minus"});
    nameFrom(TKey::keyF1, {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"});
    nameFrom(TKey::keyNumpad0, {"Numpad 0", "Numpad 1", "Numpad 2", "Numpad 3", "Numpad 4", "Numpad 5", "Numpad 6",
                                "Numpad 7", "Numpad 8", "Numpad 9"});
    nameFrom(TKey::keyNumpadEnd, {"Numpad End", "Numpad Down", "Numpad PageDown", "Numpad Left", "Numpad Begin",
                                  "Numpad Right", "Numpad Home", "Numpad Up", "Numpad PageUp", "Numpad Insert",
                                  "Numpad Delete", "Numpad Enter", "Numpad Multiply", "Numpad Divide"});
    nameFrom(TKey::keyComma, {"Comma"});
    nameFrom(TKey::keyPeriod, {"Period"});

    // No keyboard has these, but configuration files may name them.
    constexpr TKey FirstPadKey{164};
    nameFrom(FirstPadKey, {"Pad A", "Pad B", "Pad X", "Pad Y", "Pad L", "Pad R", "Pad ZL", "Pad ZR", "Pad Plus",
                           "Pad Minus", "Pad Left", "Pad Up", "Pad Right", "Pad Down"});
    return names;
}

const TKeyNames& KeyNames()
{
    // Built once, by the first call; the language makes other threads wait for it.
    static const TKeyNames names = MakeKeyNames();
    return names;
}

std::string ModifierPrefixes(TModifierKeys modifiers, bool ctrlIsCommand)
{
    std::string prefixes;
    if (modifiers.Contains(TModifierKey::mkShift))
        prefixes += "Shift+";
    if (modifiers.Contains(TModifierKey::mkAlt))
        prefixes += "Alt+";
    if (modifiers.Contains(TModifierKey::mkCtrl))
        prefixes += ctrlIsCommand ? "Command+" : "Ctrl+";
    return prefixes;
}

std::string CharacterName(char32_t c)
{
    switch (c) {
    case CharBackSpace: return "BackSpace";
    case CharTab: return "Tab";
    case CharEnter: return "Enter";
    case CharEscape: return "Esc";
    case ' ': return "Space";
    case CharDelete: return "Delete";
    default: return UpperCase(UnicodeCharToString(c));
    }
}

} // namespace

char32_t KeyStringCharacter(std::string_view keyString)
{
    // Reading the character also takes it off the view, which is then empty only if there was
    // exactly one: "ab" leaves "b" and gives 0.
    const char32_t first = keyString.empty() ? 0 : UnicodeStringNextChar(keyString);
    return keyString.empty() ? first : 0;
}

std::string KeyToStr(TKey key, TModifierKeys modifiers, bool ctrlIsCommand)
{
    // TKey can hold numbers up to 255, but the table ends at 191; at() throws std::out_of_range
    // for the others.
    const std::string& name = KeyNames().at(static_cast<size_t>(key));
    return key == TKey::keyNone ? name : ModifierPrefixes(modifiers, ctrlIsCommand) + name;
}

TKey StrToKey(std::string_view name, TKey defaultKey)
{
    const TKeyNames& names = KeyNames();
    const auto found = std::find(names.begin(), names.end(), name);
    // The position in the table is the key's number.
    return found == names.end() ? defaultKey : static_cast<TKey>(found - names.begin());
}

std::string ModifierKeysToNiceStr(TModifierKeys modifiers)
{
    TTarnStringList names;
    // The order is that of AllModifierKeys, with Ctrl first, unlike the prefixes of KeyToStr,
    // which begin with Shift.
    for (const TModifierKey modifier : AllModifierKeys)
        if (modifiers.Contains(modifier))
            names.push_back(KeyToStr(ModifierKeyToKey(modifier)));
    return '[' + GlueStrings(names, ", ") + ']';
}

std::string CharToNiceStr(char32_t c, TModifierKeys modifiers, bool backSpaceTabEnterString, bool ctrlIsCommand)
{
    // Without this, 0 would pass for a Ctrl combination below and become "Ctrl+@".
    if (c == 0)
        return "#0";

    const bool hasOwnKey = backSpaceTabEnterString && (c == CharBackSpace || c == CharTab || c == CharEnter);
    // Character 3 becomes 3 + 64 = 67, "Ctrl+C". Tab, 9, stays "Tab" or becomes "Ctrl+I", as the
    // flag says. Escape is 27, just above CtrlChar('Z') = 26, and so keeps its name.
    if (c <= CtrlChar('Z') && !hasOwnKey) {
        modifiers += TModifierKey::mkCtrl;
        c += 'A' - CtrlChar('A');
    } else if (c >= 'A' && c <= 'Z') {
        modifiers += TModifierKey::mkShift;
    }
    return ModifierPrefixes(modifiers, ctrlIsCommand) + CharacterName(c);
}

std::string KeyStringToNiceStr(std::string_view keyString, TModifierKeys modifiers, bool backSpaceTabEnterString,
                               bool ctrlIsCommand)
{
    if (keyString.empty())
        return "none";
    if (StringLength(keyString) > 1)
        return std::string(keyString);
    return CharToNiceStr(KeyStringCharacter(keyString), modifiers, backSpaceTabEnterString, ctrlIsCommand);
}

} // namespace tarn
