/*
 * Checks how keys are named and stored in settings, how held keys and the text they typed are
 * tracked, and how input events are matched and described. Where a lookup takes a default, the
 * tests pass one that differs from the right answer or from the old value, so falling back can be
 * told from finding.
 */
#include "base/config/Config.h"
#include "input/ConfigKeys.h"
#include "input/InputEvents.h"
#include "input/KeysPressed.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

using enum TKey;
using enum TModifierKey;

TEST(Keys, EveryKeyIsFoundByItsName)
{
    // A name shared by two keys would fail here, as the lookup can return only one of them. So
    // would a name that is not found, for each key but keyA.
    for (size_t number = 0; number < KeyCount; ++number)
        EXPECT_EQ(StrToKey(KeyToStr(TKey(number)), keyA), TKey(number));

    // The last key of each run shows a name that is missing or too many.
    const std::pair<TKey, const char*> names[] = {{keyPlus, "Plus"},
                                                  {keyArrowDown, "Down"},
                                                  {keyZ, "Z"},
                                                  {keyRightBracket, "]"},
                                                  {keyF12, "F12"},
                                                  {keyNumpad9, "Numpad 9"},
                                                  {keyNumpadDivide, "Numpad Divide"},
                                                  {TKey(177), "Pad Down"},
                                                  {TKey(92), "Reserved_92"}};
    for (const auto& [key, name] : names)
        EXPECT_EQ(KeyToStr(key), name);
    // Letter case counts: this spelling is unknown and gives the default.
    EXPECT_EQ(StrToKey("numpad 5", keyA), keyA);
}

TEST(Keys, SettingsHoldThemByName)
{
    TTarnConfig config;
    SetDeleteKey(config, "jump/key1", keyPageUp, keySpace);
    EXPECT_EQ(config.GetValue("jump/key1", ""), "Page Up");
    EXPECT_EQ(GetKey(config, "jump/key1", keySpace), keyPageUp);

    // A value equal to the default removes the entry. Asking again with another default shows
    // this: a stored entry would still give keySpace.
    SetDeleteKey(config, "jump/key1", keySpace, keySpace);
    EXPECT_EQ(GetKey(config, "jump/key1", keyA), keyA);

    config.SetValue("jump/key1", "No Such Key");
    EXPECT_EQ(GetKey(config, "jump/key1", keyA), keyA);
}

TEST(Keys, ReadableCombinations)
{
    // The modifiers appear in a fixed order, whatever the order given. With no key there is
    // nothing to combine, so the modifiers are dropped too.
    EXPECT_EQ(KeyToStr(keyS, {mkCtrl, mkShift, mkAlt}), "Shift+Alt+Ctrl+S");
    EXPECT_EQ(KeyToStr(keyF5, mkCtrl, true), "Command+F5");
    EXPECT_EQ(KeyToStr(keyNone, mkCtrl), "None");

    // Control characters count from the letter A, so 3 is Ctrl+C. Enter is 13 and would be Ctrl+M,
    // but has a name that comes first, unless the last argument is false as below.
    const std::pair<const char*, const char*> keyStrings[] = {{"a", "A"},      {"A", "Shift+A"}, {"\x03", "Ctrl+C"},
                                                              {"\r", "Enter"}, {"\x1B", "Esc"},  {"ş", "ş"},
                                                              {"", "none"},    {"ab", "ab"}};
    for (const auto& [keyString, text] : keyStrings)
        EXPECT_EQ(KeyStringToNiceStr(keyString), text);
    EXPECT_EQ(CharToNiceStr(CharEnter, {}, false), "Ctrl+M");
    EXPECT_EQ(CharToNiceStr('Z', mkShift), "Shift+Z");
}

TEST(KeysPressed, ACharacterIsReleasedWithTheLastKeyThatProducedIt)
{
    TKeysPressed pressed;
    pressed.KeyDown(keyA, "ş");
    // The key is still down, so this is a repeat: it keeps its first text and the new one is not
    // recorded.
    pressed.KeyDown(keyA, "Ş");
    EXPECT_FALSE(pressed.Strings("Ş") || pressed.Strings(""));

    pressed.KeyDown(keyB, "ş");
    pressed.KeyDown(keyAlt, "");
    // Key B still holds the same character, so releasing A reports none. The release of B then
    // reports it.
    EXPECT_EQ(pressed.KeyUp(keyA), "");
    EXPECT_TRUE(pressed.Strings("ş"));
    EXPECT_EQ(pressed.KeyUp(keyB), "ş");
    EXPECT_FALSE(pressed.Strings("ş") || pressed[keyB]);
    EXPECT_EQ(pressed.Modifiers(), mkAlt);
}

TEST(KeysPressed, AKeyOfNoNameIsHeldByWhatItTypedAndReleasedOnce)
{
    TKeysPressed pressed;
    pressed.KeyDown(keyNone, "ğ");
    // A repeat does not add a second hold, so one release below is enough. The empty text further
    // down gives nothing to hold by and is ignored.
    pressed.KeyDown(keyNone, "ğ");
    pressed.KeyDown(keyNone, "ş");
    pressed.KeyDown(keyNone, "");
    EXPECT_TRUE(pressed.Strings("ğ") && pressed.Strings("ş"));

    EXPECT_TRUE(pressed.KeyUp("ğ"));
    EXPECT_FALSE(pressed.KeyUp("ğ") || pressed.Strings("ğ") || pressed.KeyUp(""));
    // Returns only what is still held, and forgets it, so a late release of the same text finds
    // nothing.
    EXPECT_EQ(pressed.ReleaseUnnamedKeys(), std::vector<std::string>{"ş"});
    EXPECT_FALSE(pressed.KeyUp("ş"));
    EXPECT_TRUE(pressed.ReleaseUnnamedKeys().empty());
}

TEST(InputEvents, MatchOnlyTheirOwnKind)
{
    // An event without a key and with a zero character must not match when asked for exactly these
    // values, since they stand for nothing pressed.
    const TInputPressRelease key = InputKey({}, keyNone, std::string(1, '\0'));
    EXPECT_FALSE(key.IsKey(keyNone) || key.IsKey(key.KeyString));
    EXPECT_FALSE(key.IsMouseButton(TTarnMouseButton::buttonLeft) || key.IsMouseWheel(TMouseWheelDirection::mwNone));
    // The modifiers must be the same set: Ctrl+Alt+A is not Ctrl+A.
    EXPECT_FALSE(InputKey({}, keyA, "a", {mkCtrl, mkAlt}).IsKey(keyA, mkCtrl));
    EXPECT_TRUE(InputMouseWheel({}, 0, true).IsMouseWheel(TMouseWheelDirection::mwDown));
}

TEST(InputEvents, Descriptions)
{
    // A positive sideways amount reads as left, and the modifiers are listed in their own order,
    // not in the one given.
    EXPECT_EQ(InputMouseWheel({}, 1.5, false, {mkAlt, mkCtrl}).ToString(),
              "mouse wheel left (amount 1.50, vertical: False), modifiers pressed [Ctrl, Alt]");

    const TInputPressRelease button{
        .EventType = TInputPressReleaseType::itGameController,
        .Controller = {TGameControllerButton::gbSouth, TGameControllerButtonMeaning::gmConfirm, "A", 1}};
    EXPECT_EQ(button.ToString(), "button gbSouth \"A\" (meaning: gmConfirm) on controller 1");
}

} // namespace
} // namespace tarn
