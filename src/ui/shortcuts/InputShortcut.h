#pragma once

#include "ui/shortcuts/ShortcutBindings.h"

namespace tarn {

class TXMLConfig;

/// All but igLocal make a shortcut global: see InputsAll.
enum class TInputGroup { igLocal, igBasic, igItems, igOther };

/// The keys, buttons and wheel that trigger a shortcut. A key does whatever modifiers are held. A button does when, of
/// its CheckModifiers, exactly its Modifiers are held.
struct TInputTriggers {
    TKey Key1 = TKey::keyNone;
    TKey Key2 = TKey::keyNone;
    std::string KeyString;

    bool MouseButtonUse = false;
    TTarnMouseButton MouseButton = TTarnMouseButton::buttonLeft;
    TModifierKeys MouseButtonCheckModifiers;
    TModifierKeys MouseButtonModifiers;

    bool MouseButton2Use = false;
    TTarnMouseButton MouseButton2 = TTarnMouseButton::buttonLeft;
    TModifierKeys MouseButton2CheckModifiers;
    TModifierKeys MouseButton2Modifiers;

    TMouseWheelDirection MouseWheel = TMouseWheelDirection::mwNone;
};

/// One action, such as moving forward, with the configurable input that triggers it.
class TInputShortcut : public TTarnComponent {
    TARN_COMPONENT

    TInputShortcut() = default;
    /// The name is its key in the configuration.
    TInputShortcut(std::string caption, std::string name, TInputGroup group = TInputGroup::igLocal);

    const std::string& Caption() const { return FCaption; }
    TInputGroup Group() const { return FGroup; }
    /// Sorts it within its group.
    int GroupOrder = 0;

    // What triggers it.

    /// What MakeDefault goes back to.
    TInputTriggers Default;

    const TInputTriggers& Current() const { return FCurrent; }
    void SetCurrent(TInputTriggers triggers);

    TKey Key1() const { return FCurrent.Key1; }
    void SetKey1(TKey value) { Set(FCurrent.Key1, value); }
    TKey Key2() const { return FCurrent.Key2; }
    void SetKey2(TKey value) { Set(FCurrent.Key2, value); }
    const std::string& KeyString() const { return FCurrent.KeyString; }
    void SetKeyString(std::string value) { Set(FCurrent.KeyString, std::move(value)); }

    bool MouseButtonUse() const { return FCurrent.MouseButtonUse; }
    void SetMouseButtonUse(bool value) { Set(FCurrent.MouseButtonUse, value); }
    TTarnMouseButton MouseButton() const { return FCurrent.MouseButton; }
    void SetMouseButton(TTarnMouseButton value) { Set(FCurrent.MouseButton, value); }
    TModifierKeys MouseButtonCheckModifiers() const { return FCurrent.MouseButtonCheckModifiers; }
    void SetMouseButtonCheckModifiers(TModifierKeys value) { Set(FCurrent.MouseButtonCheckModifiers, value); }
    TModifierKeys MouseButtonModifiers() const { return FCurrent.MouseButtonModifiers; }
    void SetMouseButtonModifiers(TModifierKeys value) { Set(FCurrent.MouseButtonModifiers, value); }

    bool MouseButton2Use() const { return FCurrent.MouseButton2Use; }
    void SetMouseButton2Use(bool value) { Set(FCurrent.MouseButton2Use, value); }
    TTarnMouseButton MouseButton2() const { return FCurrent.MouseButton2; }
    void SetMouseButton2(TTarnMouseButton value) { Set(FCurrent.MouseButton2, value); }
    TModifierKeys MouseButton2CheckModifiers() const { return FCurrent.MouseButton2CheckModifiers; }
    void SetMouseButton2CheckModifiers(TModifierKeys value) { Set(FCurrent.MouseButton2CheckModifiers, value); }
    TModifierKeys MouseButton2Modifiers() const { return FCurrent.MouseButton2Modifiers; }
    void SetMouseButton2Modifiers(TModifierKeys value) { Set(FCurrent.MouseButton2Modifiers, value); }

    TMouseWheelDirection MouseWheel() const { return FCurrent.MouseWheel; }
    void SetMouseWheel(TMouseWheelDirection value) { Set(FCurrent.MouseWheel, value); }

    TInputShortcutBindingList& Bindings() { return FBindings; }

    // These replace all the triggers, and clear the bindings.

    /// Sets the defaults, and makes them current.
    void Assign(TKey key1, TKey key2 = TKey::keyNone, std::string keyString = {}, bool mouseButtonUse = false,
                TTarnMouseButton mouseButton = TTarnMouseButton::buttonLeft,
                TMouseWheelDirection mouseWheel = TMouseWheelDirection::mwNone);
    void AssignCurrent(TKey key1, TKey key2 = TKey::keyNone, std::string keyString = {}, bool mouseButtonUse = false,
                       TTarnMouseButton mouseButton = TTarnMouseButton::buttonLeft,
                       TMouseWheelDirection mouseWheel = TMouseWheelDirection::mwNone);
    void Assign(const TInputShortcut& source, bool copyDefaults);
    void AssignFromDefault(const TInputShortcut& source) { SetCurrent(source.Default); }
    void MakeDefault() { AssignFromDefault(*this); }
    void MakeClear(bool clearAlsoDefaultState = false);

    /// Makes that key, button or wheel a trigger too. Raises EInternalError for the button of a controller.
    void Add(const TInputPressRelease& newEvent);

    // Queries.

    /// Whether it is held now. The wheel never is.
    bool IsPressed(const TTarnContainer& container) const { return HowMuchPressed(container) > 0; }
    /// 1 for keys and buttons, up to 1 for an axis, 0 when it is not held.
    float HowMuchPressed(const TTarnContainer& container) const;

    bool IsEvent(const TInputPressRelease& event) const;
    bool IsKey(TKey key, std::string_view keyString) const;
    bool IsMouseButton(TTarnMouseButton button, TModifierKeys modifiersDown) const;
    bool IsMouseWheel(TMouseWheelDirection direction) const;

    /// The modifiers among its two keys.
    TModifierKeys Modifiers() const;

    /// The triggers in words, or `noneString` when there are none.
    std::string Description(std::string_view noneString) const;
    std::string Description() const;

    /// Only the two keys, the two buttons and the wheel are kept, and only where they differ from the defaults.
    void SaveToConfig(TXMLConfig& config, std::string_view configPath) const;
    void LoadFromConfig(const TXMLConfig& config, std::string_view configPath);

protected:
    /// After each change of the current triggers.
    virtual void Changed() {}

private:
    template <class T>
    void Set(T& trigger, T value)
    {
        trigger = std::move(value);
        Changed();
    }

    std::string FCaption;
    TInputGroup FGroup = TInputGroup::igLocal;
    TInputTriggers FCurrent;
    TInputShortcutBindingList FBindings;
};

} // namespace tarn
