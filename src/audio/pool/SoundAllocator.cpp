/*
 * Keeps a pool of sources and lends each to one playback at a time. A request tries an idle
 * source, then a new one, then that of a playback no more important than itself. Application
 * updates win back sources whose sounds have ended. Releasing runs handlers that may re-enter the
 * pool, so the code settles its own state first and looks again afterwards.
 */
#include "audio/pool/SoundAllocator.h"

#include "base/ApplicationProperties.h"

#include <algorithm>

namespace tarn {
namespace {

/// Seconds between two searches for sounds that have ended.
constexpr double RefreshInterval = 0.1;

TInternalSoundSource* FindSource(const TInternalSoundSourceList& sources, const auto& accept)
{
    for (const auto& source : sources)
        if (accept(*source))
            return source.get();
    return nullptr;
}

void SortByPriority(TInternalSoundSourceList& sources)
{
    // Used sources come first, from high to low priority, then the unused: used 0.2, unused, used
    // 0.9 becomes 0.9, 0.2, unused. Cutting the tail thus costs idle sources first.
    std::stable_sort(sources.begin(), sources.end(), [](const auto& a, const auto& b) {
        return a->Used() && (!b->Used() || a->Priority() > b->Priority());
    });
}

} // namespace

void TSoundAllocator::SetMinAllocatedSources(size_t count)
{
    if (std::exchange(FMinAllocatedSources, count) != count && FOutput)
        GrowTo(count);
}

void TSoundAllocator::SetMaxAllocatedSources(size_t count)
{
    // The new limit is stored first, so that a handler run by ShrinkTo cannot add sources through
    // AllocateSound.
    if (std::exchange(FMaxAllocatedSources, count) != count && count < FSources.size()) {
        SortByPriority(FSources);
        ShrinkTo(count);
    }
}

void TSoundAllocator::OpenSources(TSoundEngineBackend& output)
{
    FOutput = &output;
    GrowTo(FMinAllocatedSources);

    FLastRefresh = Timer();
    FUpdates = ApplicationProperties().OnUpdate.Subscribe(Bind<&TSoundAllocator::Update>(this));
}

void TSoundAllocator::CloseSources()
{
    FUpdates = {};
    // From here AllocateSound returns null, so a handler told of its release below cannot start
    // anew.
    FOutput = nullptr;
    ShrinkTo(0);
}

void TSoundAllocator::GrowTo(size_t count)
{
    while (FSources.size() < count)
        FSources.push_back(std::make_unique<TInternalSoundSource>(*FOutput));
}

void TSoundAllocator::ShrinkTo(size_t count)
{
    // A source leaves the pool before its user is told, so that it cannot be given out again.
    while (FSources.size() > count) {
        const std::unique_ptr<TInternalSoundSource> source = std::move(FSources[count]);
        FSources.erase(FSources.begin() + static_cast<ptrdiff_t>(count));
        if (source->Used())
            source->Release();
    }
}

void TSoundAllocator::ReleaseSourcesOf(const TInternalSoundBuffer& buffer)
{
    for (size_t i = 0; i < FSources.size(); ++i)
        if (FSources[i]->Buffer() == &buffer)
            FSources[i]->Release();
}

void TSoundAllocator::Update()
{
    FOutput->Update();

    const double secondsPassed = FLastRefresh.ElapsedTime();
    // With updates 0.06 and 0.12 seconds after a refresh, the first returns here and the second
    // passes 0.12 on to the sources.
    if (secondsPassed <= RefreshInterval)
        return;

    FLastRefresh = Timer();
    for (size_t i = 0; i < FSources.size(); ++i)
        FSources[i]->Update(secondsPassed);
}

TInternalSoundSource* TSoundAllocator::AllocateSound(float priority)
{
    if (!FOutput)
        return nullptr;

    TInternalSoundSource* source = Vacate(FindIdle());
    if (!source)
        source = TryAddSource();
    if (!source)
        source = Vacate(FindLeastImportant(priority));

    if (source)
        source->Acquire(priority);
    return source;
}

TInternalSoundSource* TSoundAllocator::FindIdle() const
{
    if (TInternalSoundSource* unused = FindSource(FSources, [](const auto& source) { return !source.Used(); }))
        return unused;
    // Still held, but its sound has ended since the last refresh; Vacate releases it.
    return FindSource(FSources, [](const auto& source) { return !source.PlayingOrPaused(); });
}

TInternalSoundSource* TSoundAllocator::FindLeastImportant(float priority) const
{
    const auto least = std::min_element(FSources.begin(), FSources.end(),
                                        [](const auto& a, const auto& b) { return a->Priority() < b->Priority(); });
    // Equal priority is enough: with 0.3 and 0.5 playing, a request of 0.3 takes over the first,
    // while 0.2 gets null. An empty pool gives null too.
    return least != FSources.end() && priority >= (*least)->Priority() ? least->get() : nullptr;
}

TInternalSoundSource* TSoundAllocator::TryAddSource()
{
    // The output is checked again, since a handler run by Vacate may have closed the pool.
    if (!FOutput || FSources.size() >= FMaxAllocatedSources)
        return nullptr;

    try {
        GrowTo(FSources.size() + 1);
    } catch (const ENoMoreSources&) {
        return nullptr;
    }
    return FSources.back().get();
}

/// Ends the playback that holds the source. Null when its user, on being told, took the source back or closed the pool.
TInternalSoundSource* TSoundAllocator::Vacate(TInternalSoundSource* source)
{
    if (source && source->Used())
        source->Release();
    // Only the address is compared, as the handler may have had the source destroyed.
    return FindSource(FSources, [source](const auto& other) { return &other == source && !other.Used(); });
}

} // namespace tarn
