/*
 * Names the set of platforms and builds its full value with one bit per platform.
 */
#pragma once

#include "base/EnumSet.h"
#include "base/os/Platform.h"

namespace tarn {

using TTarnPlatforms = TEnumSet<TTarnPlatform>;

// cpWeb must stay the last enumerator, or later ones drop out of AllPlatforms.
constexpr int PlatformsCount = static_cast<int>(TTarnPlatform::cpWeb) + 1;
constexpr TTarnPlatforms AllPlatforms = TTarnPlatforms::FromBits((1 << PlatformsCount) - 1);

/// "all", or the names joined by ";".
std::string PlatformsToStr(TTarnPlatforms platforms);
TTarnPlatforms StrToPlatforms(std::string_view text);

} // namespace tarn
