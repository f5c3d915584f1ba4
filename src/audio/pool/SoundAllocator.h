#pragma once

#include "audio/pool/InternalSoundSource.h"
#include "base/ListenerList.h"
#include "base/time/Timer.h"

namespace tarn {

using TInternalSoundSourceList = std::vector<std::unique_ptr<TInternalSoundSource>>;

/// Shares the few voices of the output among the playbacks, by their priority.
class TSoundAllocator {
public:
    /// This many sources are made when the output opens, and more as they are needed, up to the maximum.
    size_t MinAllocatedSources() const { return FMinAllocatedSources; }
    void SetMinAllocatedSources(size_t count);

    /// Lowering it stops the least important playbacks.
    size_t MaxAllocatedSources() const { return FMaxAllocatedSources; }
    void SetMaxAllocatedSources(size_t count);

    /// Empty while the output is closed.
    const TInternalSoundSourceList& AllocatedSources() const { return FSources; }

    /// A source that is idle, a new one, or that of the least important playback unless that is more important than
    /// this. Null when there is none.
    TInternalSoundSource* AllocateSound(float priority);

protected:
    TSoundAllocator() = default;
    ~TSoundAllocator() = default;

    /// Between these two, the application's updates release the sources whose sounds have ended.
    void OpenSources(TSoundEngineBackend& output);
    void CloseSources();

    void ReleaseSourcesOf(const TInternalSoundBuffer& buffer);

private:
    void Update();
    void GrowTo(size_t count);
    void ShrinkTo(size_t count);

    TInternalSoundSource* FindIdle() const;
    TInternalSoundSource* FindLeastImportant(float priority) const;
    TInternalSoundSource* TryAddSource();
    TInternalSoundSource* Vacate(TInternalSoundSource* source);

    /// Null while the output is closed.
    TSoundEngineBackend* FOutput = nullptr;
    /// Releasing a source runs its user's code, which may play and stop sounds: such loops go by index.
    TInternalSoundSourceList FSources;
    size_t FMinAllocatedSources = 4;
    size_t FMaxAllocatedSources = 16;
    TTimerResult FLastRefresh;
    TSubscription FUpdates;
};

} // namespace tarn
