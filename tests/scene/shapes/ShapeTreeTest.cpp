/*
 * Loads small scenes from text and checks which shapes the scene's tree then holds, which of them
 * a filter visits, and how switches, layers, levels of detail and transforms change that. The
 * usual path is Load, then an event or a change to a node, then Listed, whose joined names check
 * membership, order and repetition in one string. Cases on placement call
 * FinishTransformationChanges after a move and before they read a bounding box again. The cases on
 * associations and on levels build tree items by hand and call them directly.
 */
#include "scene/shapes/PlaceholderNames.h"
#include "scene/support/ShapesFixture.h"
#include "x3d/nodes/grouping/GroupNode.h"
#include "x3d/nodes/grouping/SwitchNode.h"
#include "x3d/nodes/grouping/TransformNode.h"
#include "x3d/nodes/navigation/LODNode.h"
#include "x3d/nodes/rendering/AbstractGeometryNode.h"

namespace tarn {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class ShapeTree : public TShapesFixture {
protected:
    /// The names of the geometries, joined.
    std::string Listed(TShapeFilter filter)
    {
        // Nothing separates the names, so the scenes use one-letter DEF names. A geometry that is
        // reached twice adds its name twice, which is how repeated uses show up, as in "SS".
        std::string names;
        Scene.Shapes().Traverse([&](TShape& shape) { names += shape.OriginalGeometry().X3DName(); }, filter);
        return names;
    }
};

TEST_F(ShapeTree, FiltersFollowTheGraph)
{
    Load(R"(
        DEF Choice Switch { children [Shape { geometry DEF A Box {} } Shape { geometry DEF B Box {} }] }
        Collision { proxy Shape { geometry DEF P Box {} } children Shape { geometry DEF C Box {} } }
        DEF Mover Transform { children Shape { collision "NONE" geometry DEF N Box {} } })");
    // All five count, active or not: the two under a switch whose default choice is -1, the proxy,
    // the child that it stands in for, and the one that does not collide.
    EXPECT_EQ(Scene.Shapes().MaxShapesCount(), 5u);
    // OnlyVisible does not ask whether a shape is active, so A and B are listed though the switch
    // chooses neither. Just the proxy P drops out.
    EXPECT_EQ(Listed({.OnlyVisible = true}), "ABCN");
    // A and B are inactive, P replaces C for collisions, and N has collision "NONE".
    EXPECT_EQ(Listed(ActiveCollidableShapes), "P");

    // C and N stand outside the switch and so appear for any choice. 2 is past the two children
    // and shows neither. The loop ends on 0, which the checks below rely on.
    for (const auto& [choice, expected] : {std::pair{1, "BCN"}, {2, "CN"}, {0, "ACN"}}) {
        Scene.Node<TSwitchNode>("Choice").SetWhichChoice(choice);
        EXPECT_EQ(Listed(ActiveVisibleShapes), expected);
    }

    // The choice is still 0, so A stays. Hiding Mover takes away N, the one shape below it.
    Scene.Node<TTransformNode>("Mover").FdVisible.Send(false);
    EXPECT_EQ(Listed(ActiveVisibleShapes), "AC");

    // The indices of Shape() run over inactive shapes too, so B is at 1 and N at 4. With true as
    // second argument the search passes over B, since the switch now chooses A.
    EXPECT_EQ(Scene.Shapes().FindGeometryNodeName("B"), &Shape(1));
    EXPECT_EQ(Scene.Shapes().FindGeometryNodeName("B", true), nullptr);
    EXPECT_EQ(Scene.Shapes().FindShapeWithParentNamed("Mover"), &Shape(4));
}

TEST_F(ShapeTree, NodesThatShowWhatTheyHoldHideItWhenNotVisible)
{
    // Each text ends in the field that takes the shape, and the brace that it opens is closed
    // after "visible FALSE" below.
    for (const std::string holder :
         {"StaticGroup { children", "CADFace { shape", "HAnimHumanoid { skin", "CollidableShape { shape"}) {
        SCOPED_TRACE(holder);
        Load("DEF Holder " + holder +
             " Shape { geometry DEF A Box {} } visible FALSE } Shape { geometry DEF B Box {} }");
        // A hidden shape stays in the tree and is counted; just the filter leaves it out.
        EXPECT_EQ(Scene.Shapes().MaxShapesCount(), 2u);
        EXPECT_EQ(Listed(ActiveVisibleShapes), "B");
        // The event alone has to bring A back, as nothing is loaded again.
        Scene.Field("Holder", "visible").Send(TSFBool(true));
        EXPECT_EQ(Listed(ActiveVisibleShapes), "AB");
    }
}

TEST_F(ShapeTree, OnlyShapeNodesAndActiveGroupsShowGeometry)
{
    const std::string box = "Shape { geometry Box {} }";
    // The number is the count of shapes in the tree, so 0 means that the box was read but got no
    // shape there. For the order [2 1 1 0 3 -1], layer 2 gives two boxes and layer 1 one. The
    // second 1, the 0 with no shape at the top, the 3 beyond the two layers and the -1 add
    // nothing, which makes 3.
    const std::pair<std::string, size_t> cases[] = {
        {"ParticleSystem { maxParticles 0 geometry Box {} }", 1},
        {"ParticleSystem {}", 0},
        {"ParticleSystem { physics BoundedPhysicsModel { geometry Box {} } }", 0},
        {"GeoTransform { translation 1 0 0 children " + box + " }", 0},
        {"GeoLocation { children " + box + " }", 0},
        {"GeoLOD { rootNode " + box + " }", 0},
        {"EspduTransform { children " + box + " }", 1},
        {"PickableGroup { children " + box + " }", 1},
        {"LayoutGroup { children " + box + " }", 0},
        {"ScreenGroup { children " + box + " }", 0},
        {"Viewport { children " + box + " }", 0},
        // A LayerSet draws the layers that its order names, once each; 0 names the scene's own nodes.
        {"LayerSet { layers Layer { children " + box + " } }", 0},
        {"LayerSet { order [2 1 1 0 3 -1] layers [Layer { children " + box + " } Layer { children [" + box + box +
             "] }] }",
         3},
        {"LayerSet { order 1 layers Layer { visible FALSE children " + box + " } }", 0},
        {"CollidableShape { shape " + box + " }", 1},
        {"CollidableOffset { collidable CollidableShape { shape " + box + " } }", 1},
        {"RigidBodyCollection { bodies RigidBody { geometry CollidableShape { shape " + box + " } } }", 0},
    };
    for (const auto& [statements, count] : cases) {
        // The check of the warnings below also holds for an empty list, so a statement that is
        // fully shown may load without any.
        Load(statements);
        EXPECT_EQ(Scene.Shapes().MaxShapesCount(), count) << statements;
        // Each file says of the nodes that show nothing or run nothing that they do not.
        EXPECT_THAT(Warnings.Take(), testing::Each(HasSubstr("is read and kept, but not"))) << statements;
    }
}

TEST_F(ShapeTree, ALayerShowsItsChildrenWhileVisibleAndNamedByTheOrder)
{
    Load("DEF S LayerSet { order 1 layers DEF L Layer { visible FALSE children Shape { geometry DEF A Box {} } } }");
    EXPECT_EQ(Listed(ActiveVisibleShapes), "");
    Scene.Field("L", "visible").Send(TSFBool(true));
    EXPECT_EQ(Listed(ActiveVisibleShapes), "A");
    // The layer is still visible, but an order of just 0 does not name it, so A goes again.
    Scene.Field("S", "order").Send(TMFInt32(std::vector<int32_t>{0}));
    EXPECT_EQ(Listed(ActiveVisibleShapes), "");
}

TEST_F(ShapeTree, ACollidableShowsItsShapeWhereItStands)
{
    Load("Transform { translation 10 0 0 children CollidableOffset { translation 0 1 0 collidable "
         "DEF C CollidableShape { translation 0 0 2 rotation 0 0 1 1.5707964 shape Shape { geometry Box { size 2 4 6 "
         "} } } } }");
    ASSERT_EQ(Scene.Shapes().MaxShapesCount(), 1u);
    // Turned a quarter about Z, the box is 4 wide and 2 high.
    const auto corners = [&] {
        // The least corner comes first and the greatest second, as in the expected pairs.
        return std::vector(Shape(0).BoundingBox().Data.begin(), Shape(0).BoundingBox().Data.end());
    };
    // The translations add up to a centre of (10, 1, 2). Half sizes of 2, 1 and 3 after the turn
    // give x from 8 to 12, y from 0 to 2 and z from -1 to 5.
    EXPECT_THAT(corners(), AreNear(std::vector<TVector3>{{8, 0, -1}, {12, 2, 5}}));

    // Just the centre's z changes, from 2 to -2, so z now runs from -5 to 1.
    Scene.Field("C", "translation").Send(TSFVec3f({0, 0, -2}));
    Scene.FinishTransformationChanges();
    EXPECT_THAT(corners(), AreNear(std::vector<TVector3>{{8, 0, -5}, {12, 2, 1}}));
}

TEST_F(ShapeTree, AnEspduTransformPlacesItsChildrenByItsOwnFields)
{
    Load("DEF E EspduTransform { translation 10 0 0 scale 2 2 2 children Shape { geometry Box {} } }");
    ASSERT_EQ(Scene.Shapes().MaxShapesCount(), 1u);
    const auto corners = [&] {
        return std::vector(Shape(0).BoundingBox().Data.begin(), Shape(0).BoundingBox().Data.end());
    };
    // The default box reaches 1 from its centre, and the scale makes that 2, about (10, 0, 0).
    EXPECT_THAT(corners(), AreNear(std::vector<TVector3>{{8, -2, -2}, {12, 2, 2}}));

    // The new translation replaces the old one, so the centre is (0, 5, 0) and not (10, 5, 0).
    Scene.Field("E", "translation").Send(TSFVec3f({0, 5, 0}));
    Scene.FinishTransformationChanges();
    EXPECT_THAT(corners(), AreNear(std::vector<TVector3>{{-2, 3, -2}, {2, 7, 2}}));
}

TEST_F(ShapeTree, AWeakItemIsShownWhereItClosesNoCycle)
{
    // B stands at the top, and again inside T where T is used at the top; inside T inside B it would stand inside
    // itself. A group given itself ends its walk there.
    for (const std::string extra : {"", "DEF G Group { children Shape { geometry DEF Q Box {} } }"}) {
        // The prototype's body shows just the sphere. Its field refs is there to make B hold T, so
        // that the USE B inside T closes the cycle.
        Load("PROTO Ball [ inputOutput MFNode refs [] ] { Shape { geometry DEF S Sphere {} } } "
             "DEF B Ball { refs DEF T Transform { translation 4 0 0 children USE B } } USE T " +
             extra);
        if (!extra.empty()) {
            auto& group = Scene.Node<TGroupNode>("G");
            group.AddChildren(TNodeRef(&group));
            // Child 0 is the shape with Q, and child 1 is the group itself, which it must hold
            // weakly.
            ASSERT_TRUE(group.FdChildren.WeakItem(1));
        }
        EXPECT_EQ(Listed(ActiveVisibleShapes), extra.empty() ? "SS" : "SSQ");
        EXPECT_EQ(Scene.Shapes().MaxShapesCount(), extra.empty() ? 2u : 3u);
        // The X of the centres tells the two uses of the sphere apart: 0 for B at the top and 4
        // for B inside T. Q, in the second round, adds another 0.
        std::string centers;
        Scene.Shapes().Traverse([&](TShape& shape) { centers += FormatDot("{} ", shape.BoundingBox().Center().X); },
                                ActiveVisibleShapes);
        EXPECT_EQ(centers, extra.empty() ? "0 4 " : "0 4 0 ");
    }
    EXPECT_THAT(Warnings.Texts(), IsEmpty());
}

TEST_F(ShapeTree, ASwitchKeepsItsChoiceWhenANodeThatItNamedWeaklyGoes)
{
    // A script makes W, around the switch, its second child. Taken out of the group, W is freed and leaves the list.
    // The choice follows the child that it meant, and is none when that went.
    for (const auto& [choice, before, after, kept] :
         {std::tuple{0, "FF", "F", 0}, {1, "", "", -1}, {2, "AA", "A", 1}, {-1, "", "", -1}}) {
        // S stands inside W and again after Top, so a chosen box is listed twice while W is there.
        // The second use also keeps S alive once W is freed.
        Load(FormatDot("DEF Top Group {{ children DEF W Group {{ children DEF S Switch {{ whichChoice {} children [ "
                       "Shape {{ geometry DEF F Box {{}} }} Shape {{ geometry DEF A Box {{}} }} ] }} }} }} USE S",
                       choice));
        auto& choices = Scene.Node<TSwitchNode>("S");
        // The insertion leaves whichChoice as it is, so from here 0 means F, 1 means W and 2 means
        // A. Choosing W shows nothing, as S would then stand inside itself.
        choices.FdChildren.Insert(1, TNodeRef(&Scene.Node<TGroupNode>("W")));
        Scene.ChangedAll();
        ASSERT_TRUE(choices.FdChildren.WeakItem(1));
        EXPECT_EQ(Listed(ActiveVisibleShapes), before);

        auto& top = Scene.Node<TGroupNode>("Top");
        top.RemoveChildren(top.FdChildren.Item(0));
        // Three children have become two. Choice 2 meant A, now at 1; choice 0 lies before the gap
        // and stays; choice 1 meant W itself and becomes -1.
        EXPECT_EQ(choices.FdChildren.Count(), 2u);
        EXPECT_EQ(Listed(ActiveVisibleShapes), after) << choice;
        EXPECT_EQ(choices.WhichChoice(), kept);
    }
    EXPECT_THAT(Warnings.Texts(), IsEmpty());
}

TEST_F(ShapeTree, CountsFollowAdditionsDeepBelow)
{
    Load("Shape { geometry Box {} }");
    // AddNew returns the new item, so the second group is made inside the first and not beside it.
    auto& inner = Scene.Shapes().AddNew<TShapeTreeGroup>().AddNew<TShapeTreeGroup>();
    // Groups without shapes add nothing. Asking here, before the addition, matters: a count
    // remembered from this call would be out of date below.
    EXPECT_EQ(Scene.Shapes().ShapesCount(), 1u);

    const TShape& added = inner.AddNew<TShape>(Shape().OriginalGeometry(), Shape().OriginalState(), nullptr);
    // The root is at depth 0, the two groups at 1 and 2, and the new shape at 3.
    EXPECT_EQ(added.Depth(), 3u);
    EXPECT_EQ(Scene.Shapes().MaxShapesCount(), 2u);
    EXPECT_EQ(Scene.Shapes().ShapesCount(), 2u);
}

TEST_F(ShapeTree, AssociationsSurviveRemovalInAnyOrder)
{
    const auto shared = MakeNode<TTransformNode>("Shared");
    const auto other = MakeNode<TTransformNode>();
    {
        // The items live in a block of their own so that their destructors run before the last two
        // checks.
        TShapeTree a(nullptr), b(nullptr), c(nullptr);
        for (TShapeTree* item : {&a, &b, &c, &a})
            item->AssociateNode(*shared);
        // Makes the links of one item move in memory.
        for (int i = 0; i < 20; ++i)
            a.AssociateNode(*other);
        EXPECT_THAT(TShapeTree::AssociatedShapes(*shared), ElementsAre(&a, &b, &c, &a));

        // One call takes away one link, the earliest: of a, b, c, a the first a goes and the last
        // one stays. The 20 links to the other node are not touched.
        a.UnAssociateNode(*shared);
        c.UnAssociateNode(*shared);
        EXPECT_THAT(TShapeTree::AssociatedShapes(*shared), ElementsAre(&b, &a));
        EXPECT_EQ(TShapeTree::AssociatedShapesCount(*other), 20u);
        EXPECT_THAT(Warnings.Take(), IsEmpty());

        // The single link of c is already gone, so this call changes nothing and warns, naming the
        // node.
        c.UnAssociateNode(*shared);
        EXPECT_THAT(Warnings.Take(), ElementsAre(HasSubstr("not associated with anything: Transform(Shared)")));
    }
    // The links of a and b that were left went with the items, and the test holds the one
    // remaining reference to the other node.
    EXPECT_EQ(shared->InternalSceneShape(), nullptr);
    EXPECT_EQ(other->UseCount(), 1u);
}

TEST_F(ShapeTree, LevelFollowsTheDistance)
{
    Load("DEF Levels LOD { center 0 0 1 range [10 20 30] }");
    TTransformation moved;
    // This puts the centre of the LOD at (100, 0, 1), so a viewer at (100, distance, 1) is exactly
    // that distance away.
    moved.Translate({100, 0, 0});
    TShapeTreeLOD levels(&Scene, Scene.Node<TLODNode>("Levels"), moved);
    // Three ranges allow a level 3, but with three children the last level is 2, which is what a
    // distance of 99 must give.
    for (int i = 0; i < 3; ++i)
        levels.AddNew<TShapeTreeGroup>();

    uint32_t previous = 0;
    for (const auto& [distance, level] : {std::pair{5.f, 0u}, {10.f, 0u}, {15.f, 1u}, {25.f, 2u}, {99.f, 2u}}) {
        // UpdateLevel tells whether the level changed, and exchange hands over the level of the
        // round before. A distance of exactly 10 still belongs to level 0.
        EXPECT_EQ(levels.UpdateLevel({100, distance, 1}, false), level != std::exchange(previous, level));
        EXPECT_EQ(levels.Level(), level) << distance;
    }
}

TEST_F(ShapeTree, LevelIsSentAtFirstAndOnChanges)
{
    Load(R"(DEF Levels LOD { range 10 } DEF Choice Switch {} ROUTE Levels.level_changed TO Choice.whichChoice)");
    Scene.SetProcessEvents(true);
    auto& receiver = Scene.Node<TSwitchNode>("Choice");
    TShapeTreeLOD levels(&Scene, Scene.Node<TLODNode>("Levels"), {});
    levels.AddNew<TShapeTreeGroup>();
    levels.AddNew<TShapeTreeGroup>();

    const auto sent = [&](float distance, bool processEvents) {
        // Setting -1 before each update makes a level that was sent visible: the choice stays -1
        // when no event arrived.
        receiver.SetWhichChoice(-1);
        levels.UpdateLevel({distance, 0, 0}, processEvents);
        return receiver.WhichChoice();
    };
    EXPECT_EQ(sent(1, false), -1);
    // The level was 0 before too, but it has not been sent yet, so the first update that processes
    // events sends it.
    EXPECT_EQ(sent(1, true), 0);
    EXPECT_EQ(sent(2, true), -1);
    EXPECT_EQ(sent(20, true), 1);
    EXPECT_THAT(Warnings.Texts(), IsEmpty());
}

TEST_F(ShapeTree, NamesComeFromTheAncestors)
{
    Load("DEF OB_Cup_ifs_TRANSFORM Transform { children Group { children DEF S Shape { geometry DEF G Box {} } } }");
    // The Group has no name and leaves an empty part between the two slashes.
    EXPECT_EQ(Shape().NiceName(), "OB_Cup_ifs_TRANSFORM//S/Box(G)");
    // The prefix "OB_" and the ending "_ifs_TRANSFORM" are cut off, which leaves "Cup".
    EXPECT_EQ(PlaceholderNames().at("blender")(Shape()), "Cup");
    EXPECT_EQ(PlaceholderNames().at("x3dshape")(Shape()), "S");
    EXPECT_THAT(Scene.Shapes().DebugInfo(),
                HasSubstr("\n    0:    0:TShapeTreeTransform (Transform(OB_Cup_ifs_TRANSFORM))\n"));

    LoadVrml1("DEF Mug Separator { Cube {} }");
    // A name without that prefix and ending is used whole.
    EXPECT_EQ(PlaceholderNames().at("blender")(Shape()), "Mug");
    EXPECT_EQ(PlaceholderNames().at("x3dshape")(Shape()), "");
}

} // namespace
} // namespace tarn
