#pragma once

namespace tarn {

/// Lets designs name the font classes. It loads no font.
void RegisterFonts();

} // namespace tarn
