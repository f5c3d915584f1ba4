/*
 * Marks the joints of a loaded scene with spheres and names, and makes its skins see-through. Both
 * public methods hand their edit to Run, which prepares the nodes that the markers share and
 * groups the changes into one schedule. The edit gathers its nodes first, fades the shapes of the
 * skins, and then builds a marker for joints not handled before. The two counters grow over all
 * runs; they number the markers and tell Run whether the scene has to be updated.
 */
#include "viewer/SkeletonVisualize.h"

#include "base/Guards.h"
#include "base/text/Format.h"
#include "base/text/Strings.h"
#include "scene/SceneCore.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/Search.h"
#include "x3d/graph/statements/Route.h"
#include "x3d/nodes/geometry3d/SphereNode.h"
#include "x3d/nodes/grouping/TransformNode.h"
#include "x3d/nodes/hanim/HAnimHumanoidNode.h"
#include "x3d/nodes/hanim/HAnimJointNode.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/shape/Materials.h"
#include "x3d/nodes/shape/ShapeNode.h"
#include "x3d/nodes/tarnengine/SkinNode.h"
#include "x3d/nodes/text/FontStyleNode.h"
#include "x3d/nodes/text/TextNode.h"

namespace tarn {
namespace {

// Both the metadata key and the prefix by which VisualizeAllSkins knows a marker, so it has to
// agree with the name that JointMarker builds.
constexpr std::string_view VisualizedKey = "JointVisualization";

/// Each node of the class once, however often the graph holds it: the edits add nodes, so they come after the walk.
template <class T>
std::vector<TNodePtr<T>> AllNodes(TTarnSceneCore& scene)
{
    std::vector<TNodePtr<T>> found;
    if (TX3DRootNode* root = scene.RootNode())
        SearchNodes(*root, [&](TX3DNode& node) {
            if (T* typed = NodeCast<T>(&node))
                found.emplace_back(typed);
            // False for each node keeps the search going, so matches after the first are found as
            // well.
            return false;
        });
    return found;
}

void MakeHalfTransparent(TAbstractShapeNode& shape)
{
    TAppearanceNode* appearance = shape.Appearance();
    if (!appearance) {
        auto created = MakeNode<TAppearanceNode>();
        shape.SetAppearance(created);
        // The raw pointer outlives the smart one of this block only because the shape already
        // holds the node.
        appearance = created.Get();
    }
    appearance->SetAlphaMode(TAlphaMode::amBlend);
    TAbstractMaterialNode* material = appearance->Material();
    if (!material) {
        auto created = MakeNode<TMaterialNode>();
        appearance->SetMaterial(created);
        material = created.Get();
    }
    TMaterialInfo& info = material->MaterialInfo();
    // A transparency of 0.2 becomes 0.5 and one of 0.8 stays, so a material shared by several
    // shapes, or met again in a second run, is not changed further.
    info.SetTransparency(std::max(0.5f, info.Transparency()));
}

void MakeHalfTransparent(const TMFNode& shapes)
{
    // Takes only shapes that stand directly in the list; other nodes, such as the marker
    // Transforms in a humanoid's skin, are passed over.
    for (TX3DNode* node : shapes)
        if (auto* shape = NodeCast<TAbstractShapeNode>(node))
            MakeHalfTransparent(*shape);
}

/// Marks the joint as handled; false when it was already.
bool TakeJoint(TAbstractNode& joint)
{
    if (joint.MetadataBoolean(VisualizedKey))
        return false;
    joint.SetMetadataBoolean(VisualizedKey, true);
    return true;
}

} // namespace

template <class TEdit>
void TSkeletonVisualize::Run(TTarnSceneCore& scene, TEdit edit)
{
    auto sphere = MakeNode<TSphereNode>();
    sphere->SetRadius(JointVisualizationSize / 2);
    auto material = MakeNode<TMaterialNode>("HumanoidJointVisualizeMat");
    material->SetTransparency(0.3f);
    auto appearance = MakeNode<TAppearanceNode>();
    appearance->SetMaterial(material);
    FSphereShape = MakeNode<TShapeNode>();
    FSphereShape->SetGeometry(sphere);
    FSphereShape->SetAppearance(appearance);
    FFontStyle = MakeNode<TFontStyleNode>();
    FFontStyle->SetSize(JointVisualizationSize);

    // The graph holds them now where they were used.
    const TScopeExit release([this] {
        FSphereShape = nullptr;
        FFontStyle = nullptr;
    });
    scene.InChangesSchedule([&] {
        const uint32_t skins = SkinsProcessed;
        const uint32_t joints = JointsProcessed;
        edit();
        // An edit that found no skin and marked no joint leaves both counters as they were, and
        // the full update is spared.
        if (SkinsProcessed != skins || JointsProcessed != joints)
            scene.ChangedAll();
    });
}

TNodePtr<TTransformNode> TSkeletonVisualize::JointMarker(TX3DNode& joint, TSFVec3f& center, const std::string& label)
{
    // The very first marker of a joint "hip" is named JointVisualization_0_hip. The number keeps
    // the names apart when joints share a label.
    auto marker = MakeNode<TTransformNode>(FormatDot("JointVisualization_{}_{}", JointsProcessed, label));
    ++JointsProcessed;
    // A route passes on only later changes, so the present centre is copied first.
    marker->SetTranslation(center.Value());
    auto text = MakeNode<TTextNode>();
    text->SetText({label});
    text->SetFontStyle(FFontStyle);
    auto textShape = MakeNode<TShapeNode>();
    textShape->SetGeometry(text);
    marker->AddChildren(textShape);
    // The same sphere node hangs under each marker of a run; it is not copied.
    marker->AddChildren(FSphereShape);
    AddRoute(joint, center, marker->FdTranslation);
    return marker;
}

void TSkeletonVisualize::VisualizeAllHumanoids(TTarnSceneCore& scene)
{
    Run(scene, [&] {
        for (const TNodePtr<THAnimHumanoidNode>& humanoid : AllNodes<THAnimHumanoidNode>(scene)) {
            ++SkinsProcessed;
            MakeHalfTransparent(humanoid->FdSkin);
        }
        for (const TNodePtr<THAnimJointNode>& joint : AllNodes<THAnimJointNode>(scene)) {
            if (!TakeJoint(*joint))
                continue;
            if (THAnimHumanoidNode* humanoid = joint->Humanoid()) {
                const std::string& name = joint->NameField();
                // The marker stands in the skin list, not under the joint, and follows the centre
                // only through its route.
                humanoid->FdSkin.Add(JointMarker(*joint, joint->FdCenter, name.empty() ? joint->X3DName() : name));
            }
        }
    });
}

void TSkeletonVisualize::VisualizeAllSkins(TTarnSceneCore& scene)
{
    Run(scene, [&] {
        for (const TNodePtr<TSkinNode>& skin : AllNodes<TSkinNode>(scene)) {
            ++SkinsProcessed;
            MakeHalfTransparent(skin->FdShapes);
            // Every joint that the skin names, also one that encloses it and so is named weakly.
            for (TX3DNode* node : skin->FdJoints.Items()) {
                auto* joint = NodeCast<TTransformNode>(node);
                // TakeJoint comes last because it marks the joint: a node that is no Transform, or
                // is itself a marker, must be ruled out before that.
                if (!joint || IsPrefix(VisualizedKey, joint->X3DName(), TCase::Sensitive) || !TakeJoint(*joint))
                    continue;
                // Here the marker is a child of the joint and so moves with its transformation,
                // while the route adds changes of the centre.
                joint->AddChildren(JointMarker(*joint, joint->FdCenter, joint->X3DName()));
            }
        }
    });
}

} // namespace tarn
