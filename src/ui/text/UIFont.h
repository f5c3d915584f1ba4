#pragma once

namespace tarn {

class TTarnAbstractFont;
class TTarnFont;
class TTarnUserInterface;

/// The built-in font. It is loaded on first use, and lives until the process ends.
TTarnFont& FallbackFont();

/// The font of the controls that have no other.
TTarnAbstractFont& InternalGetUIFont();

/// Gives the control and all its descendants the fallback theme and font, whatever the application has chosen.
void ForceFallbackLook(TTarnUserInterface& control);

} // namespace tarn
