/*
 * Names the faces of a cube map and gives sets of them a type.
 */
#pragma once

#include "base/EnumSet.h"

namespace tarn {

enum class TCubeMapSide { csPositiveX, csNegativeX, csPositiveY, csNegativeY, csPositiveZ, csNegativeZ };
using TCubeMapSides = TEnumSet<TCubeMapSide>;

constexpr int CubeMapSidesCount = 6;
// (1 << 6) - 1 is 63: six low bits, one for each side.
constexpr TCubeMapSides AllCubeMapSides = TCubeMapSides::FromBits((1 << CubeMapSidesCount) - 1);

} // namespace tarn
