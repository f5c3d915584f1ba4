/*
 * Defines the set of extra steps a caller can request when loading.
 */
#pragma once

#include "base/EnumSet.h"

namespace tarn {

enum class TLoadImageOption { liFlipVertically };
using TLoadImageOptions = TEnumSet<TLoadImageOption>;

} // namespace tarn
