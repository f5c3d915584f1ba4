#pragma once

#include "x3d/graph/NodePtr.h"

#include <span>
#include <vector>

namespace tarn {

class TAbstractScriptNode;
class TTarnSceneCore;

/// The Script nodes that a scene has started. A Script starts (loads its url and runs "initialize") as soon as its
/// scene processes events, and so before any event reaches it; it stops (runs "shutdown") when the scene stops
/// processing events, when it leaves the graph, and when the graph goes. A scene that never processes events, as when
/// a model is only converted, runs none of its scripts.
class TSceneScripts {
public:
    explicit TSceneScripts(TTarnSceneCore& scene) : FScene(scene) {}

    /// Starts those of `scripts` that are in the scene and have not started.
    void Start(std::span<TAbstractScriptNode* const> scripts);
    /// Stops those that are no longer in the scene's graph.
    void StopDeparted();
    /// Stops them all; once the scene is being destroyed, drops them without their "shutdown".
    void StopAll();

private:
    void Stop(TAbstractScriptNode& script);

    TTarnSceneCore& FScene;
    std::vector<TNodePtr<TAbstractScriptNode>> FStarted;
};

} // namespace tarn
