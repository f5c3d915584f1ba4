#pragma once

#include "math/Vector.h"

#include <string_view>

namespace tarn {

/// Read exactly as many numbers as the vector has, separated by white space. Raise EConvertError for a number that is
/// missing, malformed or too many.
TVector2 Vector2FromStr(std::string_view text);
TVector3 Vector3FromStr(std::string_view text);
TVector4 Vector4FromStr(std::string_view text);

} // namespace tarn
