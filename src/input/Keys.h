#pragma once

#include "base/EnumSet.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tarn {

/// A key of the keyboard. The numbers between the named keys are reserved, and valid values too.
// clang-format off
enum class TKey : uint8_t {
    keyNone = 0, keyPrintScreen, keyCapsLock, keyScrollLock, keyNumLock, keyPause, keyApostrophe, keySemicolon,
    keyBackSpace, keyTab, keySlash, keyBackQuote, keyMinus, keyEnter, keyEqual, keyBackSlash, keyShift, keyCtrl, keyAlt,
    keyPlus,
    keyEscape = 27,
    keySpace = 32, keyPageUp, keyPageDown, keyEnd, keyHome, keyArrowLeft, keyArrowUp, keyArrowRight, keyArrowDown,
    keyInsert = 45, keyDelete,
    key0 = 48, key1, key2, key3, key4, key5, key6, key7, key8, key9,
    keyA = 65, keyB, keyC, keyD, keyE, keyF, keyG, keyH, keyI, keyJ, keyK, keyL, keyM, keyN, keyO, keyP, keyQ, keyR,
    keyS, keyT, keyU, keyV, keyW, keyX, keyY, keyZ,
    keyLeftBracket = 91,
    keyRightBracket = 93,
    keyNumpadPlus = 107,
    keyNumpadMinus = 109,
    keyF1 = 112, keyF2, keyF3, keyF4, keyF5, keyF6, keyF7, keyF8, keyF9, keyF10, keyF11, keyF12,
    keyNumpad0 = 140, keyNumpad1, keyNumpad2, keyNumpad3, keyNumpad4, keyNumpad5, keyNumpad6, keyNumpad7, keyNumpad8,
    keyNumpad9,
    keyNumpadEnd = 150, keyNumpadDown, keyNumpadPageDown, keyNumpadLeft, keyNumpadBegin, keyNumpadRight, keyNumpadHome,
    keyNumpadUp, keyNumpadPageUp, keyNumpadInsert, keyNumpadDelete, keyNumpadEnter, keyNumpadMultiply, keyNumpadDivide,
    keyComma = 188,
    keyPeriod = 190,
};
// clang-format on

constexpr size_t KeyCount = 192;

enum class TModifierKey { mkCtrl, mkShift, mkAlt };
using TModifierKeys = TEnumSet<TModifierKey>;

constexpr TModifierKey AllModifierKeys[] = {TModifierKey::mkCtrl, TModifierKey::mkShift, TModifierKey::mkAlt};

constexpr TKey ModifierKeyToKey(TModifierKey modifier)
{
    constexpr TKey Keys[] = {TKey::keyCtrl, TKey::keyShift, TKey::keyAlt};
    return Keys[static_cast<size_t>(modifier)];
}

/// The characters that these keys produce.
constexpr char32_t CharBackSpace = 8;
constexpr char32_t CharTab = 9;
constexpr char32_t CharEnter = 13;
constexpr char32_t CharEscape = 27;
constexpr char32_t CharDelete = 127;

/// The character that a letter, 'A' to 'Z', produces with Ctrl.
constexpr char32_t CtrlChar(char letter)
{
    return letter - 'A' + 1;
}

/// A key string is the text that a key produced. This is its character when it has exactly one, else 0.
char32_t KeyStringCharacter(std::string_view keyString);

/// The key's display name, after its modifiers: "Shift+Alt+Ctrl+S". Configuration files hold keys by these names.
std::string KeyToStr(TKey key, TModifierKeys modifiers = {}, bool ctrlIsCommand = false);

/// The key of exactly that display name.
TKey StrToKey(std::string_view name, TKey defaultKey);

/// As "[Ctrl, Alt]".
std::string ModifierKeysToNiceStr(TModifierKeys modifiers);

/// The keys to press for a character: 'A' is "Shift+A". Without `backSpaceTabEnterString`, those three characters are
/// told as the Ctrl combinations that also produce them.
std::string CharToNiceStr(char32_t c, TModifierKeys modifiers = {}, bool backSpaceTabEnterString = true,
                          bool ctrlIsCommand = false);

/// CharToNiceStr for one character, "none" for none, and the text itself for more.
std::string KeyStringToNiceStr(std::string_view keyString, TModifierKeys modifiers = {},
                               bool backSpaceTabEnterString = true, bool ctrlIsCommand = false);

} // namespace tarn
