#pragma once

#include "base/component/Observer.h"
#include "transform/camera/Camera.h"
#include "x3d/graph/NodeObserver.h"
#include "x3d/graph/NodePtr.h"
#include "x3d/nodes/navigation/AbstractViewpointNode.h"

#include <optional>
#include <string_view>
#include <vector>

namespace tarn {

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
    /// The same for any viewpoint of the graph, also one of an Inline, which the list leaves out.
    void MoveTo(TAbstractViewpointNode& viewpoint, bool animated);
    void AddFromNavigation(const TNavigationSnapshot& navigation, std::string_view name);

    /// Searches the graph rather than the list, and so also finds those of Inlines.
    TSceneView FindFirst(bool onlyPerspective, std::string_view description) const;

    /// While set, a camera jumps to the bound viewpoint.
    bool ForceTeleportTransitions = false;
    /// While set, the camera goes to a viewpoint that is bound even when it asks not to jump: the user, or a load,
    /// chose it.
    bool ForceJump = false;

    /// Gives the camera the projection and the view of the bound nodes. After a binding, the camera keeps what the user
    /// did to the view from the viewpoint that it followed until then, to give it back should that one be bound again
    /// and retain it, and stays where it is for a viewpoint that does not jump.
    void UpdateCamera(TTarnCamera& camera, const TBox3D& worldBox, bool bindingChanged, bool allowTransitionAnimate,
                      TVector2 viewportSize);

    /// Moves the camera to a view as the bound NavigationInfo asks, which hears of the end of the move, also of a
    /// glide that later updates finish.
    void Transition(TTarnCamera& camera, const TViewVectors& worldView);
    /// For every update: sends what a finished glide owes.
    void TransitionGoesOn();

private:
    /// How the user left the camera from a viewpoint: its view as seen from the viewpoint's own.
    struct TUserOffset {
        TNodeObserver<TAbstractViewpointNode> Viewpoint;
        TViewVectors View;
    };

    void KeepUserOffset(const TTarnCamera& camera);
    std::optional<TViewVectors> RetainedView(const TAbstractViewpointNode& viewpoint, const TViewVectors& own) const;

    TTarnSceneCore& FScene;
    std::vector<TAbstractViewpointNode*> FList;
    /// The viewpoint whose view the camera was last given, from which the user's moves are counted.
    TNodeObserver<TAbstractViewpointNode> FFollowed;
    std::vector<TUserOffset> FUserOffsets;
    /// The glide under way, whose end the NavigationInfo awaits. A camera that goes ends it unfinished.
    TObserver<TTarnCamera> FGlidingCamera;
    TNodePtr<TNavigationInfoNode> FGlideAwaiter;
};

} // namespace tarn
