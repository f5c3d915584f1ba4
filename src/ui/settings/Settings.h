#pragma once

#include "ui/settings/WarmupCache.h"

namespace tarn {

class TTarnContainer;

/// Gives the container the scaling and the default font of a settings file, and loads its warm-up cache:
///
///     <tarn_settings>
///       <ui_scaling mode="EncloseReferenceSize" reference_width="1600" reference_height="900"/>
///       <default_font url="sans.ttf" size="20" sample_text="ğış" sizes_at_load="10 20 40"/>
///       <warmup_cache><image_ui url="icon.png"/></warmup_cache>
///     </tarn_settings>
///
/// A font without "url" is a family of the elements regular, bold, italic and bold_italic. What the file leaves out is
/// reset. The container owns what is loaded; after an error its scaling and font are as before.
void SettingsLoad(TTarnContainer& container, std::string_view settingsUrl);

} // namespace tarn
