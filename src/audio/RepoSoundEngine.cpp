/*
 * Adds a repository of named sounds and a set of looping channels to the sound engine, and
 * provides the program's one instance. A new URL replaces the repository, then connects the names
 * and the channels to the new sounds. The channels are also given voices whenever the output
 * opens.
 */
#include "audio/RepoSoundEngine.h"

#include "base/Immortal.h"
#include "base/Log.h"
#include "base/time/Profiler.h"

#include <cstdlib>

namespace tarn {
namespace {

void CloseAtExit(TSoundEngine& engine)
{
    // Asked for only once the audio library is loaded, so that it happens before the library's own clean-up.
    if (engine.IsContextOpenSuccess())
        std::atexit([] { SoundEngine().Shutdown(); });
}

struct TProgramSoundEngine : TRepoSoundEngine {
    // Added in the constructor, so that it hears even the first opening.
    TProgramSoundEngine() { OnOpenClose.Add(CloseAtExit); }
};

} // namespace

TRepoSoundEngine& SoundEngine()
{
    return Immortal<TProgramSoundEngine>();
}

void TRepoSoundEngine::SetRepositoryUrl(std::string url)
{
    if (url == FRepositoryUrl)
        return;

    FRepositoryUrl = std::move(url);
    ClearNamedSounds();
    FRepository.Clear();
    if (FRepositoryUrl.empty())
        return;

    const TProfilerScope profiled(FormatDot("Loading All Sounds From {} (TRepoSoundEngine)", FRepositoryUrl));
    FRepository.Load(FRepositoryUrl);
    AssignNamedSounds(FRepository);
    RestartLoopingChannels();
}

void TRepoSoundEngine::ReloadSounds()
{
    // A copy, because the next call empties the field. The detour through the empty URL is needed:
    // the same URL given directly would count as no change.
    std::string url = FRepositoryUrl;
    SetRepositoryUrl("");
    SetRepositoryUrl(std::move(url));
}

TTarnSound* TRepoSoundEngine::SoundFromName(std::string_view name, bool required) const
{
    TTarnSound* sound = FRepository.Find(name);
    if (!sound && required && !name.empty())
        WritelnWarning("Sound", "Unknown sound name \"{}\"", name);
    return sound;
}

void TRepoSoundEngine::AddSoundImportanceName(std::string name, int importance)
{
    FRepository.AddImportanceName(std::move(name), importance);
}

void TRepoSoundEngine::PrepareResources()
{
    if (!FRepository.IsEmpty())
        ContextOpen();
}

TLoopingChannel& TRepoSoundEngine::LoopingChannel(size_t index)
{
    // An existing channel is returned untouched. Map nodes do not move, so the reference stays
    // valid as other channels are added.
    return FLoopingChannels.try_emplace(index, *this).first->second;
}

void TRepoSoundEngine::ContextOpenCore()
{
    TSoundEngine::ContextOpenCore();
    RestartLoopingChannels();
}

void TRepoSoundEngine::RestartLoopingChannels()
{
    if (IsContextOpenSuccess())
        for (auto& [index, channel] : FLoopingChannels)
            channel.AllocateSource();
}

} // namespace tarn
