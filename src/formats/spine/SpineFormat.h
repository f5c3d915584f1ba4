#pragma once

#include "x3d/load/ModelFormat.h"

namespace tarn {

/// Skeletal 2D animations in JSON, of the Spine or the Dragon Bones layout, with their texture atlas. The URL's anchor
/// may choose a skin and an atlas: "#skin:blue,atlas:other".
TModelFormat SpineFormat();

} // namespace tarn
