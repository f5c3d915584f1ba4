#pragma once

#include "base/component/Observer.h"
#include "transform/camera/Camera.h"
#include "x3d/graph/NodePtr.h"

#include <string_view>
#include <vector>

namespace tarn {

class TAbstractViewpointNode;
class TNavigationInfoNode;
class TTarnSceneCore;
struct TNavigationSnapshot;
struct TSceneView;

/// The viewpoints that a scene offers to move to.
class TViewpoints {
public:
    explicit TViewpoints(TTarnSceneCore& scene) : FScene(scene) {}

    void Add(TAbstractViewpointNode& viewpoint) { FList.push_back(&viewpoint); }
    void Clear() { FList.clear(); }

    size_t Count() const { return FList.size(); }
    /// Null for a bad index.
    TAbstractViewpointNode* Item(int index) const;

    void MoveTo(int index, bool animated);
    void AddFromNavigation(const TNavigationSnapshot& navigation, std::string_view name);

    /// Searches the graph rather than the list, and so also finds those of Inlines.
    TSceneView FindFirst(bool onlyPerspective, std::string_view description) const;

    /// While set, a camera jumps to the bound viewpoint.
    bool ForceTeleportTransitions = false;

    /// Moves the camera to a view as the bound NavigationInfo asks, which hears of the end of the move, also of a
    /// glide that later updates finish.
    void Transition(TTarnCamera& camera, const TViewVectors& worldView);
    /// For every update: sends what a finished glide owes.
    void TransitionGoesOn();

private:
    TTarnSceneCore& FScene;
    std::vector<TAbstractViewpointNode*> FList;
    /// The glide under way, whose end the NavigationInfo awaits. A camera that goes ends it unfinished.
    TObserver<TTarnCamera> FGlidingCamera;
    TNodePtr<TNavigationInfoNode> FGlideAwaiter;
};

} // namespace tarn
