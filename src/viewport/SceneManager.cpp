/*
 * A scene manager is a viewport that also shares its world with the viewports in its list. Adding
 * a viewport points it at the manager's items, and removing it takes them away again. The manager
 * lists itself while it is the default viewport, and only then does it draw.
 */
#include "viewport/SceneManager.h"

#include "base/component/Property.h"

#include <algorithm>

namespace tarn {

void TTarnViewportList::Add(TTarnViewport& viewport)
{
    // FViewports and FObservers run in parallel: the entries at one index belong to the same
    // viewport, so both change together.
    FViewports.push_back(&viewport);
    FObservers.emplace_back(&viewport, Bind<&TTarnViewportList::ViewportFreed>(this));
    if (&viewport != &FSceneManager)
        viewport.SetItems(&FSceneManager.Items());
}

void TTarnViewportList::Remove(TTarnViewport& viewport)
{
    const auto found = std::ranges::find(FViewports, &viewport);
    if (found == FViewports.end())
        return;
    // The observer goes first, since its index is worked out from `found`, which the erase in
    // FViewports makes invalid.
    FObservers.erase(FObservers.begin() + (found - FViewports.begin()));
    FViewports.erase(found);
    // The manager keeps its own world, and a viewport that is being destroyed is given no new one.
    if (&viewport != &FSceneManager && !viewport.IsDestroying())
        viewport.SetItems(nullptr);
}

bool TTarnViewportList::Contains(const TTarnViewport& viewport) const
{
    return std::ranges::find(FViewports, &viewport) != FViewports.end();
}

void TTarnViewportList::ViewportFreed(TTarnComponent& viewport)
{
    Remove(static_cast<TTarnViewport&>(viewport));
}

const TComponentClass& TTarnSceneManager::StaticClass()
{
    using T = TTarnSceneManager;
    static const auto description = DescribeComponent<T, TTarnAutoNavigationViewport>({
        Property<&T::DefaultViewport, &T::SetDefaultViewport>("DefaultViewport").WithDefault(true),
        Property<&T::FullSize, &T::SetFullSize>("FullSize").WithDefault(true),
        Property<&T::AutoCamera, &T::SetAutoCamera>("AutoCamera").WithDefault(true),
        Property<&T::AutoNavigation, &T::SetAutoNavigation>("AutoNavigation").WithDefault(true),
    });
    return description;
}

TTarnSceneManager::TTarnSceneManager() : TTarnAutoNavigationViewport(TDesignUse::InDesignMode)
{
    SetFullSize(true);
    SetAutoNavigation(true);
    SetAutoCamera(true);
    FViewports.Add(*this);
}

TTarnSceneManager::~TTarnSceneManager()
{
    // The viewports of the list keep drawing, each in an empty world of its own.
    while (FViewports.Count() != 0)
        FViewports.Remove(FViewports[FViewports.Count() - 1]);
}

void TTarnSceneManager::SetDefaultViewport(bool value)
{
    // The exchange stores the new value and returns the old, so setting the same value again does
    // not list the manager twice.
    if (std::exchange(FDefaultViewport, value) == value)
        return;
    if (value)
        FViewports.Add(*this);
    else
        FViewports.Remove(*this);
}

void TTarnSceneManager::Render()
{
    if (FDefaultViewport)
        TTarnAutoNavigationViewport::Render();
}

void TTarnSceneManager::RenderOverChildren()
{
    if (FDefaultViewport)
        TTarnAutoNavigationViewport::RenderOverChildren();
}

} // namespace tarn
