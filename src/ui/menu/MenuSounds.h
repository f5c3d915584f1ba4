#pragma once

#include "audio/RepoSoundEngine.h"

namespace tarn {

/// Plays the menu's own sound, or else the repository's sound of that name, if there is one.
inline void PlayMenuSound(TTarnSound* own, std::string_view repositoryName)
{
    SoundEngine().Play(own ? own : SoundEngine().SoundFromName(repositoryName, false));
}

} // namespace tarn
