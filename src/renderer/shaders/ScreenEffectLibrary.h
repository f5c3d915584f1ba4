#pragma once

#include <string>

namespace tarn {

/// The vertex shader of all screen effects. Its attributes are "vertex", in clip space, and "tex_coord".
std::string ScreenEffectVertex();

/// The functions that read the screen, to be put before the code of an effect. They suit the multi-sampling of the
/// current context.
std::string ScreenEffectFragment(bool needsDepth);

} // namespace tarn
