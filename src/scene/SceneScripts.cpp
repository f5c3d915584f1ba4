#include "scene/SceneScripts.h"

#include "base/Guards.h"
#include "scene/SceneCore.h"
#include "script/ScriptLoopBudget.h"
#include "x3d/nodes/scripting/AbstractScriptNode.h"

#include <algorithm>

namespace tarn {

void TSceneScripts::Start(std::span<TAbstractScriptNode* const> scripts)
{
    // A script that starts may change the graph, and the list with it, or take the others out of it.
    std::vector<TNodePtr<TAbstractScriptNode>> pending;
    for (TAbstractScriptNode* script : scripts)
        if (script->Scene() == &FScene && std::ranges::find(FStarted, script) == FStarted.end())
            pending.emplace_back(script);

    // All are loaded before any "initialize" runs, so that what one sends to another waits for the other's own.
    for (const auto& script : pending) {
        FStarted.push_back(script);
        script->LoadForInitialize();
    }
    // A model may have many scripts, each of which may take as long as one may: the viewer must not stand still for
    // all of them. Each keeps its own bound, and the scripts that start after the first few have used up the load's
    // take only a short one, and after many more have used up the short ones too, one of a few statements: only those
    // that loop are stopped, each with a warning of its own, and a model of thousands of looping scripts opens in about
    // a second. Every script answers its events afterwards, whatever its start took.
    const TScriptSharedBudget budget("the scripts that a model starts", 2 * ScriptMaxSteps);
    for (const auto& script : pending) {
        if (script->Scene() == &FScene)
            script->RunInitialize();
        else
            script->Forget();
    }
}

void TSceneScripts::StopDeparted()
{
    const auto departed = std::partition(FStarted.begin(), FStarted.end(),
                                         [&](const auto& script) { return script->Scene() == &FScene; });
    std::vector<TNodePtr<TAbstractScriptNode>> leaving(departed, FStarted.end());
    FStarted.erase(departed, FStarted.end());
    for (const auto& script : leaving)
        Stop(*script);
}

void TSceneScripts::StopAll()
{
    for (const auto& script : std::exchange(FStarted, {}))
        Stop(*script);
}

void TSceneScripts::Stop(TAbstractScriptNode& script)
{
    if (script.Scene() && script.Scene() != &FScene)
        return;
    // A scene that is being destroyed takes no more events.
    if (FScene.IsDestroying())
        return script.Forget();
    if (script.Scene())
        return script.SetInitialized(false);

    // One that has left the graph still says goodbye through the scene it leaves.
    script.SetScene(&FScene);
    const TScopeExit leave([&] { script.SetScene(nullptr); });
    script.SetInitialized(false);
}

} // namespace tarn
