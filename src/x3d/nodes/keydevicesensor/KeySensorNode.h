#pragma once

#include "x3d/nodes/keydevicesensor/KeySensorNodeFields.h"

#include <bitset>
#include <set>

namespace tarn {

/// The code that "actionKeyPress" sends for a function or movement key.
std::optional<int32_t> KeyToActionKey(TKey key);

/// Reports each key's press and its release. A release whose press it did not report, as of a key that the program
/// took for itself or that was pressed while the sensor was off, is not reported either.
class TKeySensorNode : public TKeySensorNodeFields {
public:
    void KeyDown(TKey key, std::string_view keyString, const TX3DTime& time) override;
    void KeyUp(TKey key, std::string_view keyString, const TX3DTime& time) override;

private:
    void KeyChanged(TKey key, std::string_view keyString, bool down, const TX3DTime& time);
    /// Records a press or a release of the character; false for a release whose press was not reported.
    bool Held(std::string_view keyString, bool down);
    void ModifierChanged(bool& held, TSFBoolEvent& event, bool down, const TX3DTime& time);

    /// Those whose presses were reported, and not their releases yet.
    std::bitset<32> FHeldActionKeys;
    std::set<std::string, std::less<>> FHeldCharacters;
    bool FAltKey = false;
    bool FControlKey = false;
    bool FShiftKey = false;
};

} // namespace tarn
