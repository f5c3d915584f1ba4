/*
 * Turns a viewport into a fresh X3D graph: the nodes of the world, then the background and fog if
 * set, then at most one NavigationInfo translated from a navigation child. URLs are processed
 * last, over the whole graph.
 */
#include "scene/export/BuildNode.h"
#include "viewport/Viewport.h"
#include "viewport/navigation/ExamineNavigation.h"
#include "viewport/navigation/Navigation2D.h"
#include "viewport/navigation/WalkNavigation.h"
#include "x3d/graph/DeepCopy.h"
#include "x3d/graph/RootNode.h"
#include "x3d/load/ProcessUrls.h"
#include "x3d/nodes/environmentaleffects/FogNode.h"
#include "x3d/nodes/grouping/TransformNode.h"
#include "x3d/nodes/navigation/NavigationInfoNode.h"

namespace tarn {
namespace {

// The entries of avatarSize go by position: radius, height, climb height. A navigation of none of
// the tested classes gives its radius alone and keeps the node's default type.
TNodePtr<TNavigationInfoNode> NavigationInfoOf(const TTarnNavigation& navigation)
{
    auto info = MakeNode<TNavigationInfoNode>();
    std::vector<float> avatarSize{navigation.Radius()};
    if (const auto* walk = dynamic_cast<const TTarnWalkNavigation*>(&navigation)) {
        info->SetType({walk->Gravity() ? "WALK" : "FLY", "ANY"});
        info->SetSpeed(walk->MoveSpeed());
        info->SetHeadBobbing(walk->HeadBobbing());
        info->SetHeadBobbingTime(walk->HeadBobbingTime());
        avatarSize.push_back(walk->PreferredHeight());
        // With a climb height of 0 the list ends after the height: radius 0.3 and height 1.8 give
        // {0.3, 1.8}.
        if (walk->ClimbHeight() > 0)
            avatarSize.push_back(walk->ClimbHeight());
    } else if (dynamic_cast<const TTarn2DNavigation*>(&navigation)) {
        info->SetType({"2D", "ANY"});
    } else if (dynamic_cast<const TTarnExamineNavigation*>(&navigation)) {
        info->SetType({"EXAMINE", "ANY"});
    }
    info->SetAvatarSize(std::move(avatarSize));
    return info;
}

} // namespace

TNodePtr<TX3DRootNode> TTarnViewport::InternalBuildNode(std::string_view saveBaseUrl,
                                                        TUrlProcessing urlProcessing) const
{
    auto root = MakeNode<TX3DRootNode>();
    // The qualifier is needed: inside this member the plain name would find the member itself and
    // hide the free function.
    root->AddChildren(tarn::InternalBuildNode(*FItems));
    if (FBackground)
        root->AddChildren(FBackground->InternalBuildNode());
    // Copied, so that the new graph does not share the node that the fog component holds.
    if (FFog)
        root->AddChildren(DeepCopy(FFog->InternalFogNode()));

    // Searches from the last control to the first and stops at the first match. Transient
    // navigations, such as the editor's, are passed over.
    const TControlSpan controls = Controls();
    for (auto i = controls.rbegin(); i != controls.rend(); ++i)
        if (const auto* navigation = dynamic_cast<const TTarnNavigation*>(*i);
            navigation && navigation->Exists() && !navigation->IsTransient()) {
            root->AddChildren(NavigationInfoOf(*navigation));
            break;
        }

    // Has to follow every AddChildren, or nodes added later would keep their URLs unprocessed.
    ProcessUrls(*root, saveBaseUrl, urlProcessing);
    return root;
}

} // namespace tarn
