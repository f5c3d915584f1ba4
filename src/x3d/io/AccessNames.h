#pragma once

#include "x3d/fields/FieldInfo.h"

namespace tarn {

/// The words of interface declarations, in the order of `TX3DAccessType`.
constexpr std::string_view X3DAccessNames[] = {"inputOnly", "outputOnly", "initializeOnly", "inputOutput"};
constexpr std::string_view VrmlAccessNames[] = {"eventIn", "eventOut", "field", "exposedField"};

} // namespace tarn
