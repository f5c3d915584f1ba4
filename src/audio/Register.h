#pragma once

namespace tarn {

/// Adds the Ogg Vorbis format, and lets designs name sounds and sound sources. Opens no library. Safe to call twice.
void RegisterAudio();

} // namespace tarn
