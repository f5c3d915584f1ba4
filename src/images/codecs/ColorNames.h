#pragma once

#include "images/codecs/Raster.h"

namespace tarn {

/// The colour of an X11 name, given in lower case and without spaces: "lightblue", "gray50", "red3".
std::optional<TRgba> NamedColor(std::string_view name);

} // namespace tarn
