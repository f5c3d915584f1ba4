#include "viewer/SkeletonVisualize.h"

#include "renderer/Scene.h"
#include "viewer/ViewerLayers.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/Search.h"
#include "x3d/load/LoadSave.h"
#include "x3d/nodes/grouping/TransformNode.h"
#include "x3d/nodes/hanim/HAnimHumanoidNode.h"
#include "x3d/nodes/hanim/HAnimJointNode.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/shape/Materials.h"
#include "x3d/nodes/shape/ShapeNode.h"
#include "x3d/nodes/text/TextNode.h"

#include <gmock/gmock.h>

namespace tarn {
namespace {

using testing::ElementsAre;

/// Two joints, one named only by its node; a skin shape that is more than half transparent, and one without an
/// appearance. The lone joint is outside any humanoid.
constexpr std::string_view Humanoid = R"(#X3D V3.3 utf8
PROFILE Full
DEF Body HAnimHumanoid {
  skeleton DEF Hip HAnimJoint { name "hip" center 0 1 0
    children DEF Knee HAnimJoint { center 0 0.5 0 } }
  joints [ USE Hip USE Knee ]
  skin [
    DEF Clear Shape { appearance Appearance { material Material { transparency 0.7 } } geometry Box { } }
    DEF Bare Shape { geometry Sphere { } } ]
}
DEF Lone HAnimJoint { name "lone" })";

/// One joint is a marker of an earlier run, by its name.
constexpr std::string_view Skinned = R"(#X3D V3.3 utf8
PROFILE Full
DEF S Skin {
  skeleton DEF Hip Transform { center 0 2 0 children DEF JointVisualizationOld Transform { } }
  joints [ USE Hip USE JointVisualizationOld ]
  shapes DEF Mesh Shape { appearance Appearance { material PhysicalMaterial { } } geometry TriangleSet {
    coord Coordinate { point [0 0 0, 1 0 0, 0 1 0] }
    skinJoints0 [0 0 0 0, 0 0 0 0, 0 0 0 0] skinWeights0 [1 0 0 0, 1 0 0 0, 1 0 0 0] } }
})";

class SkeletonVisualize : public testing::Test {
protected:
    void Load(std::string_view text) { Scene.Load(LoadNode(std::string(text), "", "model/x3d+vrml")); }

    template <class T>
    T& Node(std::string_view name)
    {
        T* node = TryFindNodeByName<T>(*Scene.RootNode(), name);
        EXPECT_NE(node, nullptr) << name;
        return *node;
    }

    /// The names of the children of the field that are markers.
    static std::vector<std::string> Markers(const TMFNode& nodes)
    {
        std::vector<std::string> names;
        for (TX3DNode* node : nodes)
            if (node->X3DName().starts_with("JointVisualization_"))
                names.push_back(node->X3DName());
        return names;
    }

    bool Registered = RegisterViewerLayers();
    TTarnScene Scene;
};

TEST_F(SkeletonVisualize, HumanoidJointsGetALabelledSphereThatFollowsTheirCentre)
{
    Load(Humanoid);
    TSkeletonVisualize visualize;
    visualize.JointVisualizationSize = 0.2f;
    visualize.VisualizeAllHumanoids(Scene);
    EXPECT_EQ(visualize.SkinsProcessed, 1u);
    EXPECT_EQ(visualize.JointsProcessed, 2u);
    EXPECT_TRUE(Node<THAnimJointNode>("Lone").MetadataBoolean("JointVisualization"));

    const TMFNode& skin = Node<THAnimHumanoidNode>("Body").FdSkin;
    ASSERT_THAT(Markers(skin), ElementsAre("JointVisualization_0_hip", "JointVisualization_1_Knee"));
    auto& hip = Node<TTransformNode>("JointVisualization_0_hip");
    EXPECT_EQ(hip.Translation(), TVector3(0, 1, 0));
    auto& label = static_cast<TShapeNode&>(*hip.FdChildren.Item(0));
    EXPECT_THAT(static_cast<TTextNode&>(*label.Geometry()).Text(), ElementsAre("hip"));
    // One sphere, of half the size in radius, serves all joints.
    EXPECT_EQ(hip.FdChildren.Item(1), Node<TTransformNode>("JointVisualization_1_Knee").FdChildren.Item(1));

    Node<THAnimJointNode>("Hip").SetCenter({0, 1.5f, 0});
    EXPECT_EQ(hip.Translation(), TVector3(0, 1.5f, 0));

    // A shape keeps a transparency above a half, and one without an appearance is given one.
    EXPECT_EQ(static_cast<TMaterialNode*>(Node<TShapeNode>("Clear").Appearance()->Material())->Transparency(), 0.7f);
    const TAppearanceNode* bare = Node<TShapeNode>("Bare").Appearance();
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->AlphaMode(), TAlphaMode::amBlend);
    EXPECT_EQ(bare->Material()->MaterialInfo().Transparency(), 0.5f);

    TSkeletonVisualize again;
    again.VisualizeAllHumanoids(Scene);
    EXPECT_EQ(again.SkinsProcessed, 1u);
    EXPECT_EQ(again.JointsProcessed, 0u);
    EXPECT_EQ(Markers(skin).size(), 2u);
}

TEST_F(SkeletonVisualize, SkinJointsAreMarkedUnlessTheyAreMarkers)
{
    Load(Skinned);
    TSkeletonVisualize visualize;
    visualize.VisualizeAllSkins(Scene);
    EXPECT_EQ(visualize.SkinsProcessed, 1u);
    EXPECT_EQ(visualize.JointsProcessed, 1u);
    EXPECT_THAT(Markers(Node<TTransformNode>("Hip").FdChildren), ElementsAre("JointVisualization_0_Hip"));
    EXPECT_EQ(Node<TTransformNode>("JointVisualization_0_Hip").Translation(), TVector3(0, 2, 0));
    EXPECT_THAT(Markers(Node<TTransformNode>("JointVisualizationOld").FdChildren), testing::IsEmpty());
    // Any kind of material becomes half transparent.
    EXPECT_EQ(Node<TShapeNode>("Mesh").Appearance()->Material()->MaterialInfo().Transparency(), 0.5f);

    // Neither edit touches what the other handles.
    TSkeletonVisualize humanoids;
    humanoids.VisualizeAllHumanoids(Scene);
    EXPECT_EQ(humanoids.SkinsProcessed + humanoids.JointsProcessed, 0u);
}

} // namespace
} // namespace tarn
