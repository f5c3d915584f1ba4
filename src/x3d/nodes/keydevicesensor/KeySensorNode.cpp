/*
 * Turns key presses and releases into the sensor's events. One key may count in up to three ways,
 * tested one after the other: as an action key, as typed text and as a modifier. What is held is
 * recorded for each way, so that releases can be matched to presses.
 */
#include "x3d/nodes/keydevicesensor/KeySensorNode.h"

#include <algorithm>

namespace tarn {

std::optional<int32_t> KeyToActionKey(TKey key)
{
    using enum TKey;
    // In the order of their codes, which count from 1.
    static constexpr TKey ActionKeys[] = {
        keyF1,  keyF2,  keyF3,   keyF4,  keyF5,     keyF6,       keyF7,      keyF8,        keyF9,        keyF10,
        keyF11, keyF12, keyHome, keyEnd, keyPageUp, keyPageDown, keyArrowUp, keyArrowDown, keyArrowLeft, keyArrowRight};

    const TKey* found = std::ranges::find(ActionKeys, key);
    if (found == std::end(ActionKeys))
        return std::nullopt;
    // F1 gives 1, Home 13 and the right arrow 20.
    return int32_t(found - ActionKeys) + 1;
}

void TKeySensorNode::KeyDown(TKey key, std::string_view keyString, const TX3DTime& time)
{
    KeyChanged(key, keyString, true, time);
}

void TKeySensorNode::KeyUp(TKey key, std::string_view keyString, const TX3DTime& time)
{
    KeyChanged(key, keyString, false, time);
}

void TKeySensorNode::KeyChanged(TKey key, std::string_view keyString, bool down, const TX3DTime& time)
{
    if (!Enabled())
        return;
    // A receiver of the events may drop the last other reference to this node, and members are
    // still used after each send.
    const TNodeRef keepAlive = this;

    // A repeated press is sent again, but a release only if the key is held.
    if (const auto actionKey = KeyToActionKey(key); actionKey && (down || FHeldActionKeys[*actionKey])) {
        FHeldActionKeys[*actionKey] = down;
        (down ? EventActionKeyPress : EventActionKeyRelease).Send(*actionKey, time);
        EventIsActive.Send(down, time);
    }
    if (!keyString.empty() && Held(keyString, down)) {
        (down ? EventKeyPress : EventKeyRelease).Send(keyString, time);
        EventIsActive.Send(down, time);
    }

    if (key == TKey::keyShift)
        ModifierChanged(FShiftKey, EventShiftKey, down, time);
    else if (key == TKey::keyCtrl)
        ModifierChanged(FControlKey, EventControlKey, down, time);
    else if (key == TKey::keyAlt)
        ModifierChanged(FAltKey, EventAltKey, down, time);
}

bool TKeySensorNode::Held(std::string_view keyString, bool down)
{
    if (down) {
        // A repeated press adds no second entry, so one release is enough to clear it.
        FHeldCharacters.emplace(keyString);
        return true;
    }
    const auto held = FHeldCharacters.find(keyString);
    if (held == FHeldCharacters.end())
        return false;
    FHeldCharacters.erase(held);
    return true;
}

void TKeySensorNode::ModifierChanged(bool& held, TSFBoolEvent& event, bool down, const TX3DTime& time)
{
    // Stores the new state and compares the old one, so repeated presses of a modifier send
    // nothing.
    if (std::exchange(held, down) == down)
        return;

    event.Send(down, time);
    EventIsActive.Send(down, time);
}

} // namespace tarn
