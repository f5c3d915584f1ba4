#include "scene/time/SceneClock.h"

#include "base/Random.h"
#include "scene/SceneParts.h"
#include "x3d/graph/statements/Route.h"
#include "x3d/nodes/scripting/AbstractScriptNode.h"
#include "x3d/nodes/texturing/MovieTextureNode.h"

namespace tarn {

void TSceneClock::Advance(double newTime, double increase)
{
    if (!(increase > 0))
        return;

    // An increase too small to show in the seconds must not bring back stamps that routes have seen.
    if (newTime != FNow.Seconds)
        FNow = {newTime, 0};
    Step(increase, false);
}

void TSceneClock::Reset(double newTime)
{
    // Events of the new time pass again where those of the old one went: along the routes and out of the scripts.
    for (TX3DRoute* route : FScene.InternalParts().Nodes.Routes())
        route->ResetLastEventTime();
    for (TAbstractScriptNode* script : FScene.InternalParts().Nodes.Scripts)
        script->ResetLastEventTimes();

    FNow = {newTime, 0};
    Step(0, true);
}

void TSceneClock::Rewind(double newTime)
{
    for (TTimeDependentFunctionality* clock : FScene.InternalParts().Nodes.TimeDependent)
        clock->ReopenRunAfter(newTime);
    Reset(newTime);
}

void TSceneClock::SetSkipTicks(uint32_t count)
{
    // A random start keeps many scenes from all doing their work in the same frame.
    if (std::exchange(FSkipTicks, count) != count)
        FSkipNextTicks = static_cast<uint32_t>(Random() * (count + 1.0));
}

void TSceneClock::Step(double increase, bool reset)
{
    FScene.InChangesSchedule([&] {
        const bool animationStarted = FScene.InternalParts().Animations.StartRequested();
        if (FScene.ProcessEvents())
            UpdateNodesIfDue(increase, reset, animationStarted);
        FScene.FinishTransformationChanges();
    });
}

void TSceneClock::UpdateNodesIfDue(double increase, bool reset, bool animationStarted)
{
    const bool wasVisible = std::exchange(FScene.IsVisibleNow, false);
    FGatheredTime = reset ? increase : FGatheredTime + increase;

    if (!reset && !animationStarted) {
        if (FScene.AnimateOnlyWhenVisible && !wasVisible)
            return;
        if (FSkipNextTicks > 0) {
            --FSkipNextTicks;
            return;
        }
        FSkipNextTicks = FSkipTicks;
    }
    UpdateNodes(std::exchange(FGatheredTime, 0), reset);
}

void TSceneClock::EndRunsOverBy(double time)
{
    for (TTimeDependentFunctionality* clock : FScene.InternalParts().Nodes.TimeDependent)
        clock->EndRunOverBy(time);
}

void TSceneClock::UpdateNodes(double increase, bool reset)
{
    TSceneParts& parts = FScene.InternalParts();
    bool movieChanged = false;

    // By index, as a handler of an event may load another model.
    for (size_t i = 0; i < parts.Nodes.TimeDependent.size(); ++i) {
        TTimeDependentFunctionality& clock = *parts.Nodes.TimeDependent[i];
        parts.Animations.WithTransition(clock, [&] {
            if (clock.SetTime(Seconds(), increase, reset) && clock.Node().Is<TMovieTextureNode>())
                movieChanged = true;
        });
    }

    if (movieChanged)
        FScene.VisibleChangeHere({TVisibleChange::vcVisibleGeometry, TVisibleChange::vcVisibleNonGeometry});
}

} // namespace tarn
