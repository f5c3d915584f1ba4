/*
 * Implements a configurable input shortcut: up to two keys, a character string, two mouse buttons
 * with modifiers, a wheel direction and a list of further bindings. It keeps a current state, used
 * for matching, beside a Default state, which the config methods use as the reference. Events are
 * matched by IsEvent and held inputs by HowMuchPressed, both trying the built-in triggers before
 * the bindings. SetCurrent replaces the whole state and drops the bindings, whereas Add changes
 * single triggers and keeps them. Default must be set before loading or saving the config.
 */
#include "ui/shortcuts/InputShortcut.h"

#include "base/component/Property.h"
#include "base/config/XMLConfig.h"
#include "base/text/Strings.h"
#include "input/KeysConfig.h"
#include "ui/Container.h"
#include "ui/shortcuts/InputShortcutList.h"

namespace tarn {
namespace {

/// The identifiers of all keys. EnumNames would stop at the first number that has no key.
std::span<const std::string_view> KeyIdentifiers()
{
    // Both arrays are static because the returned span and the string views in it must outlive the
    // call. Numbers without a key get a made-up name, such as keyReserved_7 for number 7, with its
    // text held in reserved. After the first call no name is empty, so the loop changes nothing.
    static auto identifiers = detail::EnumeratorNames<TKey>(std::make_index_sequence<KeyCount>());
    static std::array<std::string, KeyCount> reserved;
    for (size_t key = 0; key < KeyCount; ++key)
        if (identifiers[key].empty())
            identifiers[key] = reserved[key] = FormatDot("keyReserved_{}", key);
    return identifiers;
}

TPropInfo WithAllKeys(TPropInfo property)
{
    // Replaces the enum names of the property, so this must wrap a property that is already
    // described.
    property.EnumNames = KeyIdentifiers();
    return property;
}

// Builds a property for one field of Default, with the field chosen at compile time so that the
// accessors need no captures. The casts hold only for instances of TInputShortcut, so use it in
// that class's description alone. Setting such a property writes Default directly and leaves the
// current state as it is.
template <auto Trigger>
TPropInfo DefaultProperty(std::string_view name)
{
    using TCodec = detail::TPropertyCodec<std::remove_cvref_t<decltype(TInputTriggers().*Trigger)>>;

    TPropInfo property;
    property.Name = name;
    property.Get = [](TTarnComponent& instance) {
        return TCodec::Encode(static_cast<TInputShortcut&>(instance).Default.*Trigger);
    };
    property.Set = [](TTarnComponent& instance, TPropertyValue&& value) {
        static_cast<TInputShortcut&>(instance).Default.*Trigger = TCodec::Decode(std::move(value));
    };
    TCodec::Describe(property);
    return property;
}

bool IsNoKeyString(std::string_view keyString)
{
    // A string of one zero character counts as no text, just like an empty one. The explicit
    // length 1 is needed, since a plain literal would end at the zero.
    return keyString.empty() || keyString == std::string_view("\0", 1);
}

TInputTriggers MakeTriggers(TKey key1, TKey key2, std::string keyString, bool mouseButtonUse,
                            TTarnMouseButton mouseButton, TMouseWheelDirection mouseWheel)
{
    // Triggers that have no parameter here, such as the second mouse button and the modifiers,
    // keep their initial values.
    TInputTriggers triggers;
    triggers.Key1 = key1;
    triggers.Key2 = key2;
    if (!IsNoKeyString(keyString))
        triggers.KeyString = std::move(keyString);
    triggers.MouseButtonUse = mouseButtonUse;
    triggers.MouseButton = mouseButton;
    triggers.MouseWheel = mouseWheel;
    return triggers;
}

std::string ButtonDescription(TTarnMouseButton button, TModifierKeys checkModifiers, TModifierKeys modifiers)
{
    const std::string text = FormatDot("mouse \"{}\"", MouseButtonStr(button));
    // Modifiers are mentioned only when some are checked, because otherwise the button works with
    // any of them.
    return checkModifiers.IsEmpty() ? text : text + "+" + ModifierKeysToNiceStr(modifiers);
}

template <class TEnum>
TEnum GetOrdinal(const TXMLConfig& config, std::string_view path, TEnum fallback)
{
    const auto ordinal = config.GetValue<size_t>(path, static_cast<size_t>(fallback));
    // A stored number outside the enum, say 9 for an enum of 3 values, gives the fallback instead
    // of an invalid enumerator.
    return ordinal < EnumCount<TEnum> ? static_cast<TEnum>(ordinal) : fallback;
}

template <class TEnum>
void SetDeleteOrdinal(TXMLConfig& config, std::string_view path, TEnum value, TEnum fallback)
{
    // Values are stored as ordinals, so reordering an enum changes the meaning of configs already
    // saved.
    config.SetDeleteValue(path, static_cast<int>(value), static_cast<int>(fallback));
}

} // namespace

const TComponentClass& TInputShortcut::StaticClass()
{
    using T = TInputShortcut;
    using D = TInputTriggers;
    // The plain names edit the current state, and the names starting with "Default" edit the
    // Default state. Keys go through WithAllKeys so that numbers without a key have a name too.
    static const auto description = DescribeComponent<T, TTarnComponent>({
        WithAllKeys(Property<&T::Key1, &T::SetKey1>("Key1")),
        WithAllKeys(Property<&T::Key2, &T::SetKey2>("Key2")),
        Property<&T::KeyString, &T::SetKeyString>("KeyString"),
        Property<&T::MouseButtonUse, &T::SetMouseButtonUse>("MouseButtonUse"),
        Property<&T::MouseButton, &T::SetMouseButton>("MouseButton"),
        Property<&T::MouseButtonCheckModifiers, &T::SetMouseButtonCheckModifiers>("MouseButtonCheckModifiers"),
        Property<&T::MouseButtonModifiers, &T::SetMouseButtonModifiers>("MouseButtonModifiers"),
        Property<&T::MouseButton2Use, &T::SetMouseButton2Use>("MouseButton2Use"),
        Property<&T::MouseButton2, &T::SetMouseButton2>("MouseButton2"),
        Property<&T::MouseButton2CheckModifiers, &T::SetMouseButton2CheckModifiers>("MouseButton2CheckModifiers"),
        Property<&T::MouseButton2Modifiers, &T::SetMouseButton2Modifiers>("MouseButton2Modifiers"),
        Property<&T::MouseWheel, &T::SetMouseWheel>("MouseWheel"),
        WithAllKeys(DefaultProperty<&D::Key1>("DefaultKey1")),
        WithAllKeys(DefaultProperty<&D::Key2>("DefaultKey2")),
        DefaultProperty<&D::KeyString>("DefaultKeyString"),
        DefaultProperty<&D::MouseButtonUse>("DefaultMouseButtonUse"),
        DefaultProperty<&D::MouseButton>("DefaultMouseButton"),
        DefaultProperty<&D::MouseButtonCheckModifiers>("DefaultMouseButtonCheckModifiers"),
        DefaultProperty<&D::MouseButtonModifiers>("DefaultMouseButtonModifiers"),
        DefaultProperty<&D::MouseButton2Use>("DefaultMouseButton2Use"),
        DefaultProperty<&D::MouseButton2>("DefaultMouseButton2"),
        DefaultProperty<&D::MouseButton2CheckModifiers>("DefaultMouseButton2CheckModifiers"),
        DefaultProperty<&D::MouseButton2Modifiers>("DefaultMouseButton2Modifiers"),
        DefaultProperty<&D::MouseWheel>("DefaultMouseWheel"),
        SubComponentProperty<&T::Bindings>("Bindings").NotStored(),
    });
    return description;
}

TInputShortcut::TInputShortcut(std::string caption, std::string name, TInputGroup group)
    : FCaption(std::move(caption)), FGroup(group)
{
    SetName(std::move(name));
    // Local shortcuts stay out of the global lists. The others are added to the list of all and to
    // that of their group, after the name is set.
    if (group != TInputGroup::igLocal) {
        InputsAll().Add(*this);
        InputsGroup(group).Add(*this);
    }
}

void TInputShortcut::SetCurrent(TInputTriggers triggers)
{
    // Bindings belong to the current state, so replacing that state removes them as well.
    FBindings.Clear();
    Set(FCurrent, std::move(triggers));
}

void TInputShortcut::Assign(TKey key1, TKey key2, std::string keyString, bool mouseButtonUse,
                            TTarnMouseButton mouseButton, TMouseWheelDirection mouseWheel)
{
    // Default is filled first, because MakeDefault then brings the current state in line with it.
    Default = MakeTriggers(key1, key2, std::move(keyString), mouseButtonUse, mouseButton, mouseWheel);
    MakeDefault();
}

void TInputShortcut::AssignCurrent(TKey key1, TKey key2, std::string keyString, bool mouseButtonUse,
                                   TTarnMouseButton mouseButton, TMouseWheelDirection mouseWheel)
{
    SetCurrent(MakeTriggers(key1, key2, std::move(keyString), mouseButtonUse, mouseButton, mouseWheel));
}

void TInputShortcut::Assign(const TInputShortcut& source, bool copyDefaults)
{
    if (copyDefaults)
        Default = source.Default;
    // The source's bindings are not copied, and this shortcut's own are cleared. The triggers are
    // passed by value, so assigning a shortcut to itself keeps them.
    SetCurrent(source.FCurrent);
}

void TInputShortcut::MakeClear(bool clearAlsoDefaultState)
{
    // Without the flag Default keeps its triggers, so the cleared state counts as a change from
    // the default when it is saved.
    if (clearAlsoDefaultState)
        Default = {};
    SetCurrent({});
}

void TInputShortcut::Add(const TInputPressRelease& newEvent)
{
    switch (newEvent.EventType) {
    case TInputPressReleaseType::itKey:
        // The new key fills the first free slot. When both are taken it goes to Key1, the old Key1
        // moves to Key2, and the old Key2 is lost: with A and B set, adding C leaves C and A.
        if (Key1() == TKey::keyNone)
            FCurrent.Key1 = newEvent.Key;
        else
            FCurrent.Key2 = Key2() == TKey::keyNone ? newEvent.Key : std::exchange(FCurrent.Key1, newEvent.Key);
        break;
    case TInputPressReleaseType::itMouseButton:
        // Replaces the first mouse button and leaves the second alone. Clearing both modifier sets
        // makes the button match whatever modifiers are held.
        FCurrent.MouseButtonUse = true;
        FCurrent.MouseButton = newEvent.MouseButton;
        FCurrent.MouseButtonCheckModifiers = FCurrent.MouseButtonModifiers = {};
        break;
    case TInputPressReleaseType::itMouseWheel: FCurrent.MouseWheel = newEvent.MouseWheel(); break;
    case TInputPressReleaseType::itGameController:
        throw EInternalError("TInputShortcut.Add: TODO: adding controller button not implemented");
    }
    // The cases above write the fields of FCurrent directly, so the change is reported once here.
    Changed();
}

float TInputShortcut::HowMuchPressed(const TTarnContainer& container) const
{
    const TKeysPressed& keys = container.Pressed();
    // A pressed key or button counts as fully pressed, 1, while a binding may return another
    // amount. The wheel is left out because it has no held state.
    if (keys[Key1()] || keys[Key2()] || keys.Strings(KeyString()))
        return 1;

    // The button must be held and also pass IsMouseButton, which rejects an unused button and
    // tests the modifiers held now, not those at the time of the press.
    for (const TTarnMouseButton button : {MouseButton(), MouseButton2()})
        if (container.MousePressed().Contains(button) && IsMouseButton(button, keys.Modifiers()))
            return 1;

    // The first binding with a positive amount decides, even if a later one is pressed further.
    for (size_t i = 0; i < FBindings.Count(); ++i)
        if (const float howMuch = FBindings[i].HowMuchPressed(container); howMuch > 0)
            return howMuch;
    return 0;
}

bool TInputShortcut::IsEvent(const TInputPressRelease& event) const
{
    using enum TInputPressReleaseType;
    // Keys and buttons are tested by event type, but the wheel is not: that relies on the event's
    // MouseWheel giving mwNone for other kinds, which IsMouseWheel never matches.
    if ((event.EventType == itKey && IsKey(event.Key, event.KeyString)) ||
        (event.EventType == itMouseButton && IsMouseButton(event.MouseButton, event.ModifiersDown)) ||
        IsMouseWheel(event.MouseWheel()))
        return true;

    for (size_t i = 0; i < FBindings.Count(); ++i)
        if (FBindings[i].IsEvent(event))
            return true;
    return false;
}

bool TInputShortcut::IsKey(TKey key, std::string_view keyString) const
{
    // Unused slots hold keyNone, so an event without a key must not match them; the same goes for
    // an event without text. Either the key or the text is enough.
    return (key != TKey::keyNone && (key == Key1() || key == Key2())) ||
           (!IsNoKeyString(keyString) && keyString == KeyString());
}

bool TInputShortcut::IsMouseButton(TTarnMouseButton button, TModifierKeys modifiersDown) const
{
    // The product of two sets is their intersection, so modifiers outside the checked set are
    // ignored. With Ctrl and Shift checked and Ctrl required, Ctrl+Alt matches but Ctrl+Shift does
    // not. With both sets empty any modifiers match. A required modifier that is not checked can
    // never be matched.
    return (MouseButtonUse() && button == MouseButton() &&
            modifiersDown * MouseButtonCheckModifiers() == MouseButtonModifiers()) ||
           (MouseButton2Use() && button == MouseButton2() &&
            modifiersDown * MouseButton2CheckModifiers() == MouseButton2Modifiers());
}

bool TInputShortcut::IsMouseWheel(TMouseWheelDirection direction) const
{
    // An unused wheel trigger is mwNone, which must not match an event that has no wheel
    // direction.
    return direction != TMouseWheelDirection::mwNone && direction == MouseWheel();
}

TModifierKeys TInputShortcut::Modifiers() const
{
    // Collects the modifier keys that are themselves assigned as Key1 or Key2. This is unrelated
    // to the modifiers required by the mouse buttons. The empty text makes IsKey compare the keys
    // alone.
    TModifierKeys modifiers;
    for (const TModifierKey modifier : AllModifierKeys)
        modifiers.Set(modifier, IsKey(ModifierKeyToKey(modifier), {}));
    return modifiers;
}

std::string TInputShortcut::Description(std::string_view noneString) const
{
    std::vector<std::string> pieces;
    // Two keys share one piece, as in key "A" or "B". With a single key it does not matter which
    // slot holds it.
    if (Key1() != TKey::keyNone && Key2() != TKey::keyNone)
        pieces.push_back(FormatDot("key \"{}\" or \"{}\"", KeyToStr(Key1()), KeyToStr(Key2())));
    else if (const TKey key = Key1() != TKey::keyNone ? Key1() : Key2(); key != TKey::keyNone)
        pieces.push_back(FormatDot("key \"{}\"", KeyToStr(key)));

    if (!KeyString().empty())
        pieces.push_back(FormatDot("char \"{}\"", KeyStringToNiceStr(KeyString())));
    if (MouseButtonUse())
        pieces.push_back(ButtonDescription(MouseButton(), MouseButtonCheckModifiers(), MouseButtonModifiers()));
    if (MouseButton2Use())
        pieces.push_back(ButtonDescription(MouseButton2(), MouseButton2CheckModifiers(), MouseButton2Modifiers()));
    if (MouseWheel() != TMouseWheelDirection::mwNone)
        pieces.push_back(FormatDot("wheel \"{}\"", MouseWheelDirectionStr(MouseWheel())));
    for (size_t i = 0; i < FBindings.Count(); ++i)
        pieces.push_back(FBindings[i].ToString());

    // A binding may describe itself with an empty text, which would leave a stray " or " in the
    // result. The fallback text is used when no piece remains.
    std::erase(pieces, "");
    return pieces.empty() ? std::string(noneString) : GlueStrings(pieces, " or ");
}

std::string TInputShortcut::Description() const
{
    // A shortcut without triggers is named by its caption, so the caption Jump gives "Jump" key.
    return Description(FormatDot("\"{}\" key", FCaption));
}

void TInputShortcut::SaveToConfig(TXMLConfig& config, std::string_view configPath) const
{
    // The name is part of the path, so it must be unique under configPath, and renaming a shortcut
    // detaches it from its saved values. Each value is compared with Default, so that the config
    // holds just the differences. The paths and fallbacks must stay the same as in LoadFromConfig.
    const std::string path = ConfigSubPath(configPath, Name());
    SetDeleteKey(config, path + "/key1", Key1(), Default.Key1);
    SetDeleteKey(config, path + "/key2", Key2(), Default.Key2);
    config.SetDeleteValue(path + "/mouse_button_use", MouseButtonUse(), Default.MouseButtonUse);
    SetDeleteOrdinal(config, path + "/mouse_button", MouseButton(), Default.MouseButton);
    config.SetDeleteValue(path + "/mouse_button2_use", MouseButton2Use(), Default.MouseButton2Use);
    SetDeleteOrdinal(config, path + "/mouse_button2", MouseButton2(), Default.MouseButton2);
    SetDeleteOrdinal(config, path + "/mouse_wheel", MouseWheel(), Default.MouseWheel);
}

void TInputShortcut::LoadFromConfig(const TXMLConfig& config, std::string_view configPath)
{
    const std::string path = ConfigSubPath(configPath, Name());
    // A value missing from the config becomes the one in Default, not the current one, so loading
    // also undoes earlier changes to these triggers. If Default differs from what it was at
    // saving, the values left out then follow the new one.
    SetKey1(GetKey(config, path + "/key1", Default.Key1));
    SetKey2(GetKey(config, path + "/key2", Default.Key2));
    SetMouseButtonUse(config.GetValue(path + "/mouse_button_use", Default.MouseButtonUse));
    SetMouseButton(GetOrdinal(config, path + "/mouse_button", Default.MouseButton));
    SetMouseButton2Use(config.GetValue(path + "/mouse_button2_use", Default.MouseButton2Use));
    SetMouseButton2(GetOrdinal(config, path + "/mouse_button2", Default.MouseButton2));
    SetMouseWheel(GetOrdinal(config, path + "/mouse_wheel", Default.MouseWheel));
}

} // namespace tarn
