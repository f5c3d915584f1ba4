/*
 * Checks how shortcuts match key, character, mouse and controller input, and how changed bindings
 * reach a configuration and come back. A container supplies input state and events, and a list
 * saves and loads several shortcuts together. The controllers are one shared object, so the test
 * that replaces their backend removes it at the end.
 */
#include "base/component/Design.h"
#include "base/config/XMLConfig.h"
#include "input/GameControllers.h"
#include "script/ScriptHooks.h"
#include "support/Errors.h"
#include "support/TestContainer.h"
#include "ui/shortcuts/InputShortcutList.h"

namespace tarn {
namespace {

using enum TKey;

TEST(InputShortcutTest, KeysIgnoreModifiersAndButtonsCheckThem)
{
    TInputContainer container;
    TInputShortcut jump("Jump", "jump", TInputGroup::igBasic);
    EXPECT_EQ(OnScriptShortcutDescription("jump"), "\"Jump\" key");
    EXPECT_FALSE(jump.IsPressed(container) || jump.IsKey(keyNone, ""));

    jump.Assign(keyA, keyNone, "ş", true, TTarnMouseButton::buttonRight);
    // Ctrl is checked but not asked for, which the description shows as "+[]": the right button
    // counts only while Ctrl is up.
    jump.SetMouseButtonCheckModifiers(TModifierKey::mkCtrl);
    // B joins A, then F5 takes the place of B, so the description names F5 and A.
    jump.Add(InputKey({}, keyB, ""));
    jump.Add(InputKey({}, keyF5, ""));
    EXPECT_EQ(jump.Description(), "key \"F5\" or \"A\" or char \"ş\" or mouse \"right\"+[]");
    TInputPressRelease controllerButton;
    controllerButton.EventType = TInputPressReleaseType::itGameController;
    EXPECT_ERROR(jump.Add(controllerButton), EInternalError,
                 "TInputShortcut.Add: TODO: adding controller button not implemented");

    container.PressMouse({}, TTarnMouseButton::buttonRight);
    EXPECT_TRUE(jump.IsPressed(container));
    container.PressKey(keyCtrl);
    EXPECT_FALSE(jump.IsPressed(container));
    // Ctrl is still down and keyS is not bound: the match comes from the character alone, whatever
    // the modifiers.
    container.PressKey(keyS, "ş");
    EXPECT_TRUE(jump.IsPressed(container));

    TInputShortcut copy;
    InternalAssignUsingSerialization(copy, jump);
    EXPECT_EQ(copy.Description(), jump.Description());
    EXPECT_EQ(copy.Default.Key1, keyA);
}

TEST(InputShortcutTest, ConfigurationKeepsChangesButNotConflicts)
{
    TInputShortcut up("Up", "up");
    TInputShortcut down("Down", "down");
    up.Assign(keyW);
    down.Assign(keyS);
    TInputShortcutList list;
    list.Add(up);
    list.Add(down);

    TXMLConfig config;
    up.SetKey1(keyArrowUp);
    list.SaveToConfig(config, "game");
    EXPECT_EQ(config.TryGetValue("game/inputs/up/key1"), "Up");
    EXPECT_FALSE(config.TryGetValue("game/inputs/down/key1"));

    list.RestoreDefaults();
    // 99 is not a usable wheel value: it is ignored, while the valid key1 beside it still loads.
    config.SetValue("game/inputs/up/mouse_wheel", 99);
    list.LoadFromConfig(config, "game/");
    EXPECT_EQ(up.Description(), "key \"Up\"");

    // Both shortcuts now claim the Up key, so loading gives up the configured key and "up" returns
    // to its default W.
    config.SetValue("game/inputs/down/key2", "Up");
    list.LoadFromConfig(config, "game");
    EXPECT_EQ(up.Key1(), keyW);

    // This clash on W is set by code, not read from "game", and loading raises an error instead of
    // falling back.
    down.SetKey2(keyW);
    EXPECT_ERROR(list.LoadFromConfig(config), EInternalError, "\"Up\" conflicts with \"Down\"");
}

TEST(InputShortcutTest, ControllersGiveAmountsAndOneEventForEachChange)
{
    struct TTwoPads : TInternalControllerManagerBackend {
        void Initialize(std::vector<TGameController>& controllers) override { controllers.resize(2); }
        bool Poll(std::vector<TGameController>&) override { return true; }
    };
    Controllers().SetBackend(std::make_unique<TTwoPads>());
    Controllers().Initialize();

    TInputContainer container;
    TInputShortcut left;
    left.Bindings().Add<TInputShortcutBindingControllerAxis>(TGameControllerAxis::gaLeftStick, false);
    left.Bindings().Add<TInputShortcutBindingControllerButton>(TGameControllerButton::gbSouth, 1);
    Controllers()[0].AxisLeft = {-0.3f, 0};
    Controllers()[1].AxisLeft = {-0.55f, 0};
    // The stronger stick decides: 0.3 is not added to 0.55, and the result is 0.5, not the raw
    // 0.55.
    EXPECT_FLOAT_EQ(left.HowMuchPressed(container), 0.5f);

    int presses = 0;
    container.Add().OnPress = [&](auto&, const TInputPressRelease& event, bool&) { presses += left.IsEvent(event); };
    for (TGameController& controller : Controllers())
        controller.InternalPressedToReport = TGameControllerButton::gbSouth;
    // Both controllers report the button, but only one report fits the binding made with 1, and
    // the second Tick repeats nothing.
    container.Tick();
    container.Tick();
    EXPECT_EQ(presses, 1);

    Controllers().SetBackend(nullptr);
}

} // namespace
} // namespace tarn
