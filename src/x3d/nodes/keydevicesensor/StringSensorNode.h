#pragma once

#include "x3d/nodes/keydevicesensor/StringSensorNodeFields.h"

namespace tarn {

/// Collects typed text until Enter is pressed.
class TStringSensorNode : public TStringSensorNodeFields {
public:
    void KeyDown(TKey key, std::string_view keyString, const TX3DTime& time) override;

private:
    void DeleteLastCharacter(const TX3DTime& time);
    void FinishEntry(const TX3DTime& time);

    std::string FEnteredText;
    bool FActive = false;
};

} // namespace tarn
