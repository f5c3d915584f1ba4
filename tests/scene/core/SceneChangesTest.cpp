/*
 * Changes nodes of a loaded scene and checks that shapes, boxes, lights and skins follow without
 * more work than needed. Moves are queued and reach the shapes in FinishTransformationChanges,
 * which has to run before a box is read; an equal InternalShapesHash before and after shows that
 * the shapes were not rebuilt. Structural changes do rebuild, once per InChangesSchedule block, as
 * Rebuilds counts. TWatchingScene puts in shapes that note which changes they hear, and some skin
 * tests run both with and without skinning on the GPU.
 */
#include "base/Guards.h"
#include "scene/core/SceneFixture.h"
#include "x3d/nodes/core/WorldInfoNode.h"
#include "x3d/nodes/grouping/GroupNode.h"
#include "x3d/nodes/lighting/PointLightNode.h"
#include "x3d/nodes/navigation/ViewpointNode.h"
#include "x3d/nodes/rendering/CoordinateNode.h"
#include "x3d/nodes/shape/AbstractShapeNode.h"
#include "x3d/nodes/tarnengine/SkinGpuLimits.h"

#include <tuple>

namespace tarn {
namespace {

using SceneChangesTest = TLiveSceneTest;

TEST_F(SceneChangesTest, MovesReachEveryPlaceOfANodeWithoutARebuild)
{
    Load("DEF Outer Transform { children DEF Inner Transform { children" + UnitBox + "} } USE Inner");
    const uint64_t hash = Scene.InternalShapesHash();

    Transform("Inner").SetTranslation({0, 1, 0});
    Transform("Outer").SetTranslation({2, 0, 0});
    Scene.FinishTransformationChanges();

    // Shape 0 is the box below Outer and adds both moves, (2, 0, 0) + (0, 1, 0); shape 1 is the
    // same Inner used alone and gets just its own. The child was moved before its parent, and the
    // sum must hold all the same.
    EXPECT_EQ(Shape(0).BoundingBox().Center(), Vector3(2, 1, 0));
    EXPECT_EQ(Shape(1).BoundingBox().Center(), Vector3(0, 1, 0));
    EXPECT_EQ(Scene.InternalShapesHash(), hash);
}

TEST_F(SceneChangesTest, AMoveBelowMovedTransformsStartsWhereTheyPutItInEachPlace)
{
    // The file's unit halves everything; Inner stands in two places, below Outer and below that moved aside.
    Load("UNIT length half 0.5 DEF Outer Transform { children DEF Inner Transform { children" + UnitBox +
         "} } Transform { translation 0 0 10 children USE Outer }"
         " DEF Lift PositionInterpolator { key [0 1] keyValue [0 0 0, 0 4 0] }"
         " ROUTE Lift.value_changed TO Inner.set_translation");
    Transform("Outer").SetTranslation({2, 0, 0});
    Transform("Outer").SetScale({2, 2, 2});
    Scene.FinishTransformationChanges();
    EXPECT_EQ(Shape(0).BoundingBox().Center(), Vector3(1, 0, 0));

    // Halfway between the keys, Inner moves by (0, 2, 0). Outer doubles that and adds (2, 0, 0),
    // and the unit halves the sum (2, 4, 0) to (1, 2, 0); the second place adds 10 / 2 = 5 along
    // Z. Outer's move is finished by now, so Inner's must start from Outer's present transform,
    // not from the one at load.
    Scene.Event("Lift", "set_fraction").Send(TSFFloat(0.5f));
    Scene.FinishTransformationChanges();
    EXPECT_EQ(Shape(0).BoundingBox().Center(), Vector3(1, 2, 0));
    EXPECT_EQ(Shape(1).BoundingBox().Center(), Vector3(1, 2, 5));
}

TEST_F(SceneChangesTest, ATransformBeyondVrml1StateMovesFromWhereTheStatePutIt)
{
    // X3D inlined in VRML 1.0 after a translation, which no group of its own carries, inlined in X3D. Inlined
    // content is in metres, twice the unit of the file.
    Load(
        R"(UNIT length half 0.5 DEF Outer Transform { translation 1 0 0 children Inline { url "data:model/vrml,#VRML V1.0 ascii
        Separator { Translation { translation 5 0 0 } WWWInline { name \"data:model/x3d+vrml,#X3D V4.0 utf8
        PROFILE Full
        Transform { translation 0 2 0 children Shape { geometry Box { size 1 1 1 } } }\" } }" } })");
    TShape& shape = Shape(0);
    // Outer's translation of 1 is halved, while the inlined 5 counts in metres: 0.5 + 5 = 5.5.
    // Later sums build on this start, so the test stops here if it is off.
    ASSERT_EQ(shape.BoundingBox().Center(), Vector3(5.5f, 2, 0));
    // This Transform has no DEF name, so it is reached from the box, whose parent is the Shape and
    // grandparent the Transform. The reference to the shape is used across the moves, which relies
    // on their not making the shape anew.
    auto& inner = *NodeCast<TTransformNode>(shape.GeometryGrandParentNode());

    inner.SetTranslation({0, 4, 0});
    Scene.FinishTransformationChanges();
    EXPECT_EQ(shape.BoundingBox().Center(), Vector3(5.5f, 4, 0));

    Transform("Outer").SetTranslation({3, 0, 0});
    Scene.FinishTransformationChanges();
    inner.SetTranslation({0, 0, 2});
    Scene.FinishTransformationChanges();
    // Outer at 3 gives 1.5 + 5 = 6.5: the 5 from the VRML 1.0 state must survive a move above it
    // followed by one below it.
    EXPECT_EQ(shape.BoundingBox().Center(), Vector3(6.5f, 0, 2));
}

TEST_F(SceneChangesTest, ALocalFogFollowsTheScaleOfItsGroupAsItChanges)
{
    Load("DEF Outer Transform { children DEF FogGroup Transform { children [ LocalFog { } DEF Inner Transform {"
         " children" +
         UnitBox + "} ] } }");
    const uint64_t hash = Scene.InternalShapesHash();
    // What lies between the fog's group and the shape leaves the fog as it is.
    for (const auto& [transform, scale, fogScale] :
         {std::tuple("Outer", 3.0f, 3.0f), {"FogGroup", 2.0f, 6.0f}, {"Inner", 5.0f, 6.0f}}) {
        // Scales stay set from one round to the next, so the fog's scale is the product so far: 3,
        // then 3 * 2 = 6.
        Transform(transform).SetScale({scale, scale, scale});
        Scene.FinishTransformationChanges();
        EXPECT_EQ(Shape(0).OriginalState().LocalFogScale, fogScale) << transform;
    }
    EXPECT_EQ(Scene.InternalShapesHash(), hash);
}

TEST_F(SceneChangesTest, StructuralChangesRebuildOnceAndDropTheQueuedMoves)
{
    Load("DEF T Transform { children" + UnitBox + "}");
    Transform("T").SetTranslation({1, 0, 0});

    // The move of T is still queued when its children change. The rebuild takes T's translation
    // from the node, so applying the queued move on top would count it twice; the box is expected
    // at 1.
    Scene.InChangesSchedule([&] {
        for (int i = 0; i < 3; ++i)
            Transform("T").AddChildren(MakeNode<TTransformNode>());
        EXPECT_EQ(Rebuilds.Calls, 0);
    });
    Scene.FinishTransformationChanges();

    EXPECT_EQ(Rebuilds.Calls, 1);
    EXPECT_EQ(Center(), Vector3(1, 0, 0));

    // A change that may spoil everything also waits for the end of the block.
    Load("DEF Lamp PointLight {}" + UnitBox);
    Scene.InChangesSchedule([&] {
        for (const bool global : {true, false, true})
            Send<TSFBool>("Lamp", "global", global);
        EXPECT_EQ(Rebuilds.Calls, 0);
    });
    // Load leaves the count at 0, so this is the rebuild of the second block alone, one for three
    // switches of the light.
    EXPECT_EQ(Rebuilds.Calls, 1);
}

TEST_F(SceneChangesTest, CoordinatesAndVisibilityUpdateTheTotals)
{
    Load("DEF G Group { children DEF T Transform { children Shape { geometry PointSet {"
         "  coord DEF C Coordinate { point [ 0 0 0, 2 0 0 ] } } } } }");
    EXPECT_EQ(Center(), Vector3(1, 0, 0));

    // New points need no call to finish transformations: box and totals are right at the next
    // read. Points from 0 to 6 have their centre at 3.
    Scene.Node<TCoordinateNode>("C").SetPoint({{0, 0, 0}, {2, 0, 0}, {6, 0, 0}});
    EXPECT_EQ(Center(), Vector3(3, 0, 0));
    EXPECT_EQ(Scene.VerticesCount(), 3);

    // The inner loop ends with the group visible again, so hiding G is tested with T showing its
    // shape. The flag itself serves as the expected count, 0 or 1.
    for (const char* group : {"T", "G"}) {
        for (const bool visible : {false, true}) {
            Send<TSFBool>(group, "visible", visible);
            EXPECT_EQ(Scene.ShapesActiveVisibleCount(), visible) << group;
        }
    }
}

TEST_F(SceneChangesTest, ShapesShareLightListsThatFollowTheLights)
{
    Load("DEF T Transform { children DEF Lamp PointLight {} }" + UnitBox +
         "Group { children [ DEF Sun DirectionalLight {}" + UnitBox + UnitBox + "] }");
    // The lamp is global and the sun lights just its own group, so a box in the group has both,
    // the sun at index 0 and the lamp at 1.
    ASSERT_EQ(Shape(1).Lights().size(), 2);

    Send<TSFVec3f>("Lamp", "location", {0, 1, 0});
    Send<TSFVec3f>("Sun", "direction", {1, 0, 0});
    Transform("T").SetTranslation({5, 0, 0});
    Scene.FinishTransformationChanges();

    // The lamp's location (0, 1, 0) plus T's (5, 0, 0). It is read from the scene's list, a
    // shape's list and a shape's state, since a change that missed one of them would leave an old
    // light there.
    EXPECT_EQ(Scene.InternalGlobalLights()[0].Location, Vector3(5, 1, 0));
    EXPECT_EQ(Shape(0).Lights()[0].Location, Vector3(5, 1, 0));
    EXPECT_EQ(Shape(2).State().Lights[1].Location, Vector3(5, 1, 0));
    EXPECT_EQ(Shape(2).Lights()[0].Direction, Vector3(1, 0, 0));
    // The updates must not have split the shared list into a copy per shape.
    EXPECT_TRUE(Shape(1).Lights().SharesWith(Shape(2).Lights()));
}

/// Notes the names of the Shape nodes whose shapes hear of a change.
class TWatchingScene : public TTarnSceneCore {
public:
    // Names are appended as shapes hear of a change, so a shape told twice shows twice. The reader
    // empties it between changes.
    std::string ChangedShapes;

private:
    struct TWatchedShape : TShape {
        using TShape::TShape;

        // The base method is not called: the change is noted and goes no further in the shape.
        void Changed(bool, TX3DChanges) override
        {
            // The cast holds because CreateShape passes its own scene to the shapes as their
            // parent.
            static_cast<TWatchingScene*>(ParentScene())->ChangedShapes += Node()->X3DName();
        }
    };

    // Shapes of this scene are made here, so the watching kind is in place from the first load on.
    std::unique_ptr<TShape> CreateShape(TAbstractGeometryNode& geometry, const TX3DGraphTraverseState& state,
                                        const TTraversingInfo* parentInfo) override
    {
        return std::make_unique<TWatchedShape>(this, geometry, state, parentInfo);
    }
};

TEST_F(SceneChangesTest, AChangeReachesOnlyTheShapesThatUseTheNode)
{
    TWatchingScene scene;
    scene.Load(ModelFromText(ClassicFile(R"(
        DEF A Shape { geometry Box {} appearance Appearance {
            texture DEF Image PixelTexture { textureProperties DEF Properties TextureProperties {} }
            textureTransform DEF Slide TextureTransform {} } }
        DEF B Shape { geometry Box {} appearance Appearance {
            textureTransform MultiTextureTransform { textureTransform [ USE Slide USE Slide ] } } }
        DEF C Shape { geometry Text { fontStyle DEF Style FontStyle {} } })")));

    const std::tuple<const char*, const char*, const char*> cases[] = {{"Image", "image", "A"},
                                                                       {"Properties", "anisotropicDegree", "A"},
                                                                       {"Slide", "rotation", "AB"},
                                                                       {"Style", "size", "C"}};
    for (const auto& [node, field, expected] : cases) {
        // Announces a change without altering the value. B uses Slide twice in its
        // MultiTextureTransform, yet must hear once: "AB", not "ABB".
        scene.Field(node, field).Changed();
        EXPECT_EQ(std::exchange(scene.ChangedShapes, ""), expected) << node;
    }
}

TEST_F(SceneChangesTest, AJointMovesTheSkinOfItsHumanoid)
{
    Load(R"(HAnimHumanoid {
        skeleton DEF Joint HAnimJoint { skinCoordIndex 0 skinCoordWeight 1 }
        joints USE Joint
        skinCoord DEF Points Coordinate { point [ 0 0 0, 2 0 0 ] }
        skin Shape { geometry PointSet { coord USE Points } } })");
    EXPECT_EQ(Center(), Vector3(1, 0, 0));

    // The joint carries point 0 alone, with full weight, so (0, 4, 0) and (2, 0, 0) have their
    // centre at (1, 2, 0). The shape follows because it draws the same Coordinate node that the
    // humanoid skins.
    Send<TSFVec3f>("Joint", "translation", {0, 4, 0});
    Scene.FinishTransformationChanges();
    EXPECT_THAT(Center(), IsNear(Vector3(1, 2, 0)));
}

TEST_F(SceneChangesTest, ASkinShowsItsJointsAtRestBeforeAnyMoves)
{
    Load(R"(Skin {
        skeleton DEF Joint Transform { translation 0 4 0 }
        joints USE Joint
        shapes Shape { geometry TriangleSet {
          coord Coordinate { point [ 0 0 0, 2 0 0, 0 2 0 ] }
          skinJoints0 [ 0 0 0 0, 0 0 0 0, 0 0 0 0 ] skinWeights0 [ 1 0 0 0, 1 0 0 0, 1 0 0 0 ] } } })");
    // No event has been sent yet. The points follow the joint fully, so heights 0 to 2 become 4 to
    // 6, with 5 in the middle.
    EXPECT_THAT(Center(), IsNear(Vector3(1, 5, 0)));

    Send<TSFVec3f>("Joint", "translation", {0, 0, 0});
    Scene.FinishTransformationChanges();
    EXPECT_THAT(Center(), IsNear(Vector3(1, 1, 0)));
}

TEST_F(SceneChangesTest, ASkinnedShapeIsBoundedWhereItsJointsPutIt)
{
    // Bound flat at y = 0; the second joint lifts the far side, and the middle points follow both joints by half.
    const std::string skin = R"(Skin {
        skeleton DEF Root Transform { children DEF Lift Transform { translation 0 4 0 } }
        joints [ USE Root USE Lift ]
        shapes DEF S Shape { geometry IndexedTriangleSet { index [0 1 2 0 2 3 2 1 4 2 4 5]
          coord DEF C Coordinate { point [ 0 0 0, 2 0 0, 2 0 2, 0 0 2, 4 0 0, 4 0 2 ] }
          skinJoints0 [ 0 0 0 0, 0 1 0 0, 0 1 0 0, 0 0 0 0, 1 0 0 0, 1 0 0 0 ]
          skinWeights0 [ 1 0 0 0, 0.5 0.5 0 0, 0.5 0.5 0 0, 1 0 0 0, 1 0 0 0, 1 0 0 0 ] } } })";
    // Skinned on the GPU, the vertices stay in the bind pose, and the box still holds the pose.
    for (const bool shaders : {false, true}) {
        SCOPED_TRACE(shaders);
        const TScopedValue limits(SkinGpuLimits, {.Shaders = shaders, .MaxJointsInTexture = 8, .TextureFloat = true});
        // Loaded anew for each mode, because skinning on the CPU overwrites the points that the
        // other mode has to start from.
        Load(skin);
        const auto box = [&] { return Shape(0).BoundingBox(); };
        EXPECT_THAT(box().Data[0], IsNear(Vector3(0, 0, 0)));
        EXPECT_THAT(box().Data[1], IsNear(Vector3(4, 4, 2)));
        // Point 4 follows Lift alone: on the CPU its raised height lands in the node, on the GPU
        // the field keeps its 0.
        EXPECT_EQ(Scene.Node<TCoordinateNode>("C").FdPoint.Items()[4].Y, shaders ? 0 : 4);

        Send<TSFVec3f>("Lift", "translation", {0, -3, 0});
        Send<TSFVec3f>("Root", "translation", {10, 0, 0});
        Scene.FinishTransformationChanges();
        // Lift hangs below Root, so the far side gets both moves, x 4 + 10 = 14 and y -3, while
        // the points of Root alone stay at y 0.
        EXPECT_THAT(box().Data[0], IsNear(Vector3(10, -3, 0)));
        EXPECT_THAT(box().Data[1], IsNear(Vector3(14, 0, 2)));
        EXPECT_THAT(Scene.LocalBoundingBox().Data[0], IsNear(box().Data[0]));

        // A box that the shape declares holds every pose.
        Send<TSFVec3f>("S", "bboxSize", {1, 1, 1});
        // A size of 1 around the default centre reaches to 0.5, though the joints have carried the
        // points to x = 10 and beyond.
        EXPECT_THAT(box().Data[1], IsNear(Vector3(0.5f, 0.5f, 0.5f)));
    }
}

TEST_F(SceneChangesTest, SkinnedShapesOfTheSameArraysShareTheirBoundsUntilTheArraysChange)
{
    // Two shapes of one geometry skin the same arrays; a new value of the points is bounded anew in both.
    const TScopedValue limits(SkinGpuLimits, {.Shaders = true, .MaxJointsInTexture = 8, .TextureFloat = true});
    // The second point follows Lift, at rest 4 units up, so (2, 0, 0) is bounded at (2, 4, 0).
    Load(R"(Skin {
        skeleton DEF Root Transform { children DEF Lift Transform { translation 0 4 0 } }
        joints [ USE Root USE Lift ]
        shapes [
          Shape { geometry DEF G PointSet { coord DEF C Coordinate { point [ 0 0 0, 2 0 0 ] }
            skinJoints0 [ 0 0 0 0, 1 0 0 0 ] skinWeights0 [ 1 0 0 0, 1 0 0 0 ] } }
          Shape { geometry USE G } ] })");
    for (const size_t shape : {0, 1})
        EXPECT_THAT(Shape(shape).LocalBoundingBox().Data[1], IsNear(Vector3(2, 4, 0))) << shape;

    // The sent points are a new bind pose, so the bounds skin them again: (3, 0, 1) goes to (3, 4,
    // 1). Bounds kept from the old array would still end at x = 2.
    Send<TMFVec3f>("C", "point", {{0, 0, 0}, {3, 0, 1}});
    for (const size_t shape : {0, 1})
        EXPECT_THAT(Shape(shape).LocalBoundingBox().Data[1], IsNear(Vector3(3, 4, 1))) << shape;
}

TEST_F(SceneChangesTest, AJointIndexPastTheSkinsJointsNamesNothingInTheBounds)
{
    // Such an index costs nothing however large: the first point follows the root, the second, weighed only by joints
    // that are not there, stays where it is, and the third follows the root alone.
    for (const bool shaders : {false, true}) {
        SCOPED_TRACE(shaders);
        const TScopedValue limits(SkinGpuLimits, {.Shaders = shaders, .MaxJointsInTexture = 8, .TextureFloat = true});
        Load(R"(Skin {
            skeleton DEF Root Transform { translation 10 0 0 } joints USE Root
            shapes Shape { geometry PointSet { coord DEF C Coordinate { point [ 1 1 0, 2 0 0, 3 2 0 ] }
              skinJoints0 [ 0 0 0 0, 400000000 0 0 0, 0 -5 0 0 ]
              skinWeights0 [ 1 0 0 0, 1 0 0 0, 0.5 0.5 0 0 ] } } })");
        // Root moves by 10: the points end at (11, 1, 0), (2, 0, 0) and (13, 2, 0). The third has
        // just 0.5 of its weight on Root, which must count as the whole; a plain weighted sum
        // would put it at half that place.
        EXPECT_THAT(Shape(0).BoundingBox().Data[0], IsNear(Vector3(2, 0, 0)));
        EXPECT_THAT(Shape(0).BoundingBox().Data[1], IsNear(Vector3(13, 2, 0)));
    }
}

TEST_F(SceneChangesTest, AStartTimeMovedIntoThePastActsAtOnce)
{
    Load("DEF Clock TimeSensor { loop TRUE startTime 100 }");
    Scene.SetTime(5);

    TEventLog log(&Scene.Node("Clock"));
    // At time 5 a start at 100 lies ahead, while a start at 1 has passed and must act without
    // another SetTime. With loop TRUE the sensor still runs, although its default cycle of one
    // second is over. Other events may come along, so the check looks for one part of the log.
    Send<TSFTime>("Clock", "startTime", 1);
    EXPECT_THAT(log.Take(), testing::HasSubstr("isActive TRUE"));
}

TEST_F(SceneChangesTest, SearchesThatTheGraphSparesStillFindWhatEventsAddLater)
{
    // Of a graph without the node, the class is known to be missing, and its search spared.
    Load("DEF G Group { children" + UnitBox + "}");
    // A false answer lets a search be skipped, so it has to turn true once a node is added. Base
    // classes count too: TX3DNode is found in a graph that holds just derived nodes.
    EXPECT_FALSE(Scene.MayHoldNodeOf(TWorldInfoNode::ClassInfo));
    EXPECT_FALSE(Scene.MayHoldNodeOf(TAbstractViewpointNode::ClassInfo));
    EXPECT_TRUE(Scene.MayHoldNodeOf(TX3DNode::ClassInfo));
    EXPECT_FALSE(Scene.InternalMainLightForShadowVolumes());

    const auto info = MakeNode<TWorldInfoNode>();
    info->SetTitle("Added");
    const auto lamp = MakeNode<TPointLightNode>();
    // Set before the light joins the graph, so that adding the node is what must bring the scene
    // to find its main light.
    lamp->SetShadowVolumes(true);
    lamp->SetShadowVolumesMain(true);
    lamp->SetLocation({3, 0, 0});
    const auto view = MakeNode<TViewpointNode>();
    for (const TNodeRef& child : {TNodeRef(info), TNodeRef(lamp), TNodeRef(view)})
        Scene.Node<TGroupNode>("G").AddChildren(child);

    EXPECT_TRUE(Scene.MayHoldNodeOf(TWorldInfoNode::ClassInfo));
    EXPECT_TRUE(Scene.MayHoldNodeOf(TAbstractViewpointNode::ClassInfo));
    EXPECT_EQ(Scene.Caption(), "Added");
    // The fourth component is 1 because a point light has a position.
    EXPECT_THAT(Scene.InternalMainLightForShadowVolumes(), testing::Optional(TVector4(3, 0, 0, 1)));
}

} // namespace
} // namespace tarn
