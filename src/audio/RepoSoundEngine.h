#pragma once

#include "audio/SoundEngine.h"
#include "audio/repository/LoopingChannel.h"
#include "audio/repository/NamedSounds.h"
#include "audio/repository/SoundRepository.h"

#include <map>

namespace tarn {

/// The sound engine with a repository of named sounds, and with channels for music.
class TRepoSoundEngine : public TSoundEngine {
public:
    const std::string& RepositoryUrl() const { return FRepositoryUrl; }
    /// Destroys the sounds of the old repository, and loads the new one unless the URL is empty. When that raises, the
    /// sounds that were read so far stay.
    void SetRepositoryUrl(std::string url);
    void ReloadSounds();

    /// By the full name, such as "group/click". Null when there is none, with a warning if it is `required`.
    TTarnSound* SoundFromName(std::string_view name, bool required = true) const;

    /// A name for the "default_importance" attribute of old repositories.
    void AddSoundImportanceName(std::string name, int importance);

    /// Opens the output now if the repository has sounds, so that the first of them does not wait for it.
    void PrepareResources();

    /// Made on first use.
    TLoopingChannel& LoopingChannel(size_t index);

protected:
    void ContextOpenCore() override;

private:
    void RestartLoopingChannels();

    std::string FRepositoryUrl;
    TSoundRepository FRepository;
    std::map<size_t, TLoopingChannel> FLoopingChannels;
};

/// The engine of the program. Making it opens nothing. It lives until the process ends, so a listener can always
/// withdraw; its output is closed at exit.
TRepoSoundEngine& SoundEngine();

} // namespace tarn
