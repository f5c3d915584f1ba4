#pragma once

#include "math/Color.h"
#include "math/Vector.h"

#include <string_view>

// Vectors and colours for CustomSerialization, in the form that published ones have. Numbers that equal the default
// are not written, and those that a design lacks stay as they are. An error leaves the whole value unchanged.

namespace tarn {

class TSerializationProcess;

void ReadWriteVector(TSerializationProcess& process, std::string_view key, TVector2& value,
                     const TVector2& defaultValue, bool isStored);
void ReadWriteVector(TSerializationProcess& process, std::string_view key, TVector3& value,
                     const TVector3& defaultValue, bool isStored);
void ReadWriteVector(TSerializationProcess& process, std::string_view key, TVector4& value,
                     const TVector4& defaultValue, bool isStored);
void ReadWriteColor(TSerializationProcess& process, std::string_view key, TTarnColor& value,
                    const TTarnColor& defaultValue, bool isStored);
void ReadWriteColor(TSerializationProcess& process, std::string_view key, TTarnColorRGB& value,
                    const TTarnColorRGB& defaultValue, bool isStored);

} // namespace tarn
