#include "base/ApplicationProperties.h"
#include "math/TransformMatrices.h"
#include "scene/ExposedTransforms.h"
#include "scene/core/SceneFixture.h"
#include "x3d/Errors.h"
#include "x3d/cache/X3DCache.h"
#include "x3d/nodes/rendering/AbstractGeometryNode.h"

namespace tarn {
namespace {

using SceneLoadingTest = TLiveSceneTest;

TEST_F(SceneLoadingTest, OnlyTheChosenChildOfASwitchIsActive)
{
    Load("DEF S Switch { whichChoice 1 children [ Group { children [ PointLight {} Viewpoint {}" + UnitBox +
         "] } Transform { translation 5 0 0 children" + UnitBox + "} ] }");

    EXPECT_EQ(Scene.Shapes().ShapesCount(), 2);
    EXPECT_EQ(Scene.ShapesActiveCount(), 1);
    EXPECT_EQ(Scene.TrianglesCount(), 12);
    EXPECT_EQ(Center(), Vector3(5, 0, 0));
    EXPECT_TRUE(Scene.InternalGlobalLights().empty());
    EXPECT_EQ(Scene.ViewpointsCount(), 0);

    Send<TSFInt32>("S", "whichChoice", 0);
    EXPECT_EQ(Center(), Vector3(0, 0, 0));
    EXPECT_EQ(Rebuilds.Calls, 0);

    Scene.RemoveShape(Shape(0));
    EXPECT_EQ(Scene.Shapes().ShapesCount(), 1);
    EXPECT_TRUE(Scene.LocalBoundingBox().IsEmpty());
}

/// What the scene had made when each warning was said.
struct TMadeAtWarnings {
    TTarnSceneCore& Scene;
    std::vector<size_t> Made = {};

    void Add(std::string_view, std::string_view)
    {
        Made.push_back(Scene.Shapes().MaxShapesCount() + Scene.ScreenEffectNodes().size());
    }

    TSubscription Subscription = ApplicationProperties().OnWarning.Subscribe(Bind<&TMadeAtWarnings::Add>(this));
};

TEST_F(SceneLoadingTest, UsesThatMultiplyPastAnyMemoryAreShownOnlyInPartAndToldOfBeforeTheWork)
{
    // Each level shows the one below twice, moved the second time: a few dozen nodes make no more than the fewest
    // shapes that any model may make, more where the shapes draw little, and are walked along no more paths than those
    // take. A screen effect is taken on each path, where a shape is drawn only once where it stands.
    const auto doubling = [](const std::string& bottom) {
        std::string text = "DEF G0 " + bottom + "\n";
        for (int level = 1; level <= 40; ++level)
            text += "DEF G" + std::to_string(level) + " Group { children [ USE G" + std::to_string(level - 1) +
                    " Transform { translation 1 0 0 children USE G" + std::to_string(level - 1) + " } ] }\n";
        return text;
    };
    const struct {
        std::string Bottom, Warning;
        size_t Shapes;
    } cases[] = {
        {"Shape { geometry Box {} }",
         "X3D: The model makes more than 47169 shapes, by using its nodes again and again; ", 47'169},
        {"Shape { geometry Sphere {} }",
         "X3D: The model makes more than 10000 shapes, by using its nodes again and again; ", 10'000},
        {"ScreenEffect {}", "The model reaches its nodes along more than 200000 paths", 0},
    };
    for (const auto& model : cases) {
        const TMadeAtWarnings made{Scene};
        Load(doubling(model.Bottom));

        ExpectWarning(model.Warning);
        EXPECT_THAT(made.Made, testing::ElementsAre(0u)) << model.Bottom;
        EXPECT_EQ(Scene.Shapes().ShapesCount(), model.Shapes);
        EXPECT_EQ(Scene.ShapesActiveCount(), model.Shapes);
    }
}

TEST_F(SceneLoadingTest, PastTheShapesCapWhatIsShownIsMadeBeforeTheChoicesAndLevelsThatAreNot)
{
    // A choice and a level that are not shown hold far more than the cap, and come before what is shown. The choices
    // of a Switch that are not chosen make no more shapes than the fewest cap, where so few are shown; a level of an
    // LOD, which the camera may show at any moment, may make all that the cap leaves.
    std::string text = "DEF G0 Shape { geometry Box {} }\n";
    for (int level = 1; level <= 40; ++level)
        text += "DEF G" + std::to_string(level) + " Group { children [ USE G" + std::to_string(level - 1) +
                " Transform { translation 1 0 0 children USE G" + std::to_string(level - 1) + " } ] }\n";
    const std::string choices =
        "Switch { whichChoice 1 children [ Group { children [\n" + text +
        "] } Group { children [ Shape { geometry Box { size 1 2 3 } } Shape { geometry Box { size 3 2 1 } } ] } ] }\n";
    const std::string lastChoices =
        "Switch { whichChoice 0 children [ Shape { geometry Box { size 3 3 3 } } USE G40 ] }";
    const std::string level = "LOD { range 1000000 children [ Shape { geometry Box { size 2 2 2 } } USE G40 ] }\n";
    const struct {
        std::string File;
        size_t Shapes, Shown;
    } cases[] = {
        {choices + level + lastChoices, 47'169, 4},
        {choices + lastChoices, 10'003, 3},
    };
    for (const auto& model : cases) {
        Load(model.File);

        // They are made all the same, to be shown later, and the cap says so.
        ExpectWarning("The model makes more than 47169 shapes, by using its nodes again and again in parts that are "
                      "not shown (choices of a Switch, levels of an LOD, or its library of nodes)");
        EXPECT_EQ(Scene.Shapes().ShapesCount(), model.Shapes);
        EXPECT_EQ(Scene.ShapesActiveCount(), model.Shown);
    }
}

TEST_F(SceneLoadingTest, PastTheShapesCapCopiesGiveWayToWhatTheModelHoldsOnce)
{
    // What follows a group that meets the cap is met only past it. A copy of the box, and the ball used again, add
    // nothing there; a Shape of its own, though it shows the box's geometry, and the ball make their shapes where they
    // stand. In VRML 1.0 the nodes met again among the children of a separator still move what follows them. Each
    // level holds the one below twice, moved the second time.
    const auto doubling = [](const auto& level) {
        std::string text;
        for (int each = 1; each <= 40; ++each)
            text += level("G" + std::to_string(each), "G" + std::to_string(each - 1)) + "\n";
        return text;
    };
    const struct {
        std::string File;
        std::vector<TVector3> After;
        std::string Category;
        size_t Cap;
    } cases[] = {
        {ClassicFile("DEF G0 Shape { geometry DEF B Box {} }\n" +
                     doubling([](const std::string& name, const std::string& below) {
                         return "DEF " + name + " Group { children [ USE " + below +
                                " Transform { translation 1 0 0 children USE " + below + " } ] }";
                     }) +
                     "Transform { translation 0 -5 0 children [ USE G0 Shape { geometry USE B }\n"
                     "  DEF Ball Transform { translation 0 -2 0 children Shape { geometry Sphere {} } } ] }\n"
                     "Transform { translation -9 0 0 children USE Ball }"),
         {TVector3(0, -5, 0), TVector3(0, -7, 0)},
         // The boxes draw little, but the cap keeps the ball within the triangles that geometry shown again may make.
         "X3D",
         17'543},
        {"#VRML V1.0 ascii\nSeparator {\nDEF G0 Separator { Cube {} } DEF Move Translation { translation 1 0 0 }\n" +
             doubling([](const std::string& name, const std::string& below) {
                 return "DEF " + name + " Separator { USE " + below + " USE Move USE " + below + " }";
             }) +
             "Translation { translation 0 -5 0 } USE G0 USE Move Cube {} }",
         {TVector3(2, -5, 0)},
         // A VRML 1.0 model is no X3D: its messages are named as the classic reader's. What its walk meets follows
         // the state, so its shapes are not counted before the work, nor what they draw.
         "VRML/X3D",
         10'000},
    };
    for (const auto& model : cases) {
        Scene.Load(ModelFromText(model.File), TSceneLoadOption::slDisableResetTime);

        ExpectWarning(FormatDot("{}: The model makes more than {} shapes", model.Category, model.Cap));
        const TShapeList& shapes = Scene.Shapes().TraverseList();
        EXPECT_EQ(shapes.size(), model.Cap + model.After.size());
        std::vector<TVector3> after;
        for (TShape* shape : shapes)
            if (shape->BoundingBox().Center()[1] < -1)
                after.push_back(shape->BoundingBox().Center());
        EXPECT_EQ(after, model.After) << model.File.substr(0, 20);
    }
}

TEST_F(SceneLoadingTest, AModelOfManyNodesShownInManyPlacesKeepsAllItsShapes)
{
    // 300 boxes of their own, in 10 rows of 10 places: 30,000 shapes from some 600 nodes, more than the fewest that
    // any model may make, and more than half the shapes that so many nodes may make.
    std::string boxes;
    for (int box = 0; box < 300; ++box)
        boxes += FormatDot("Shape {{ geometry Box {{ size {} 1 1 }} }}\n", 1 + box * 0.001);
    const auto places = [](const std::string& name, const std::string& first, const std::string& used) {
        std::string text = "DEF " + name + " Group { children [ Transform { children " + first + " }\n";
        for (int place = 1; place < 10; ++place)
            text += FormatDot("Transform {{ translation {} 0 0 children USE {} }}\n", place, used);
        return text + "] }\n";
    };
    Load(places("Rows", places("Row", "DEF Boxes Group { children [" + boxes + "] }", "Boxes"), "Row"));

    EXPECT_EQ(Scene.Shapes().ShapesCount(), 30'000);
    EXPECT_EQ(Scene.ShapesActiveCount(), 30'000);
}

TEST_F(SceneLoadingTest, AGridOfRowsOfOneBoxKeepsAllItsShapes)
{
    // A row of 120 uses of one box, used in 120 rows: 14,400 shapes from some 240 nodes.
    std::string row = "DEF Row Group { children [ DEF B Shape { geometry Box {} }\n";
    for (int column = 1; column < 120; ++column)
        row += FormatDot("Transform {{ translation {} 0 0 children USE B }}\n", column * 2);
    std::string grid = row + "] }\n";
    for (int line = 1; line < 120; ++line)
        grid += FormatDot("Transform {{ translation 0 {} 0 children USE Row }}\n", line * 2);
    Load(grid);

    EXPECT_EQ(Scene.Shapes().ShapesCount(), 14'400);
}

TEST_F(SceneLoadingTest, AGridOfOneBoxDoubledByUseKeepsAllItsShapes)
{
    // One box doubled seven times in x and seven in y: 16,384 shapes from some thirty nodes, which draw little each.
    std::string grid = "DEF G0 Shape { geometry Box {} }";
    for (int level = 1; level <= 14; ++level)
        grid = FormatDot("DEF G{} Transform {{ children [ {} Transform {{ translation {} children USE G{} }} ] }}",
                         level, grid, level <= 7 ? "2 0 0" : "0 2 0", level - 1);
    Load(grid);

    EXPECT_EQ(Scene.Shapes().ShapesCount(), 16'384);
}

TEST_F(SceneLoadingTest, TheShapesOfOneGeometryDrawOneProxyMadeAnewWhenTheGeometryChanges)
{
    Load("DEF T Transform { children Shape { geometry DEF B Box { size 1 1 1 } } }"
         "Transform { translation 3 0 0 children USE T }");
    const auto size = [this](size_t index) {
        TShape& shape = Shape(index);
        TBox3D box;
        for (const TVector3& point : shape.Geometry().InternalCoordinates(shape.State()).Points)
            box.Include(point);
        return box.Size();
    };
    EXPECT_EQ(&Shape(0).Geometry(), &Shape(1).Geometry());
    EXPECT_NE(&Shape(0).Geometry(), &Shape(0).OriginalGeometry());
    EXPECT_EQ(size(1), Vector3(1, 1, 1));

    Send<TSFVec3f>("B", "size", Vector3(2, 2, 2));
    EXPECT_EQ(size(0), Vector3(2, 2, 2));
    EXPECT_EQ(size(1), Vector3(2, 2, 2));
    EXPECT_EQ(&Shape(0).Geometry(), &Shape(1).Geometry());
}

TEST_F(SceneLoadingTest, AGroupThatHoldsTheSameShapesTwiceShowsThemOnce)
{
    // Each level holds the one below twice, in the same place: 2 to the 40th copies that would only draw over one
    // another. Only what else adds to the scene, as a light, is taken each time.
    std::string text = "DEF G0 Shape { geometry Box {} }\n";
    for (int level = 1; level <= 40; ++level)
        text += "DEF G" + std::to_string(level) + " Group { children [ USE G" + std::to_string(level - 1) + " USE G" +
                std::to_string(level - 1) + " ] }\n";
    text += "DEF L Group { children [ DirectionalLight { global TRUE } Shape { geometry Sphere {} } ] }\n"
            "Group { children [ USE L USE L ] }\n";
    Load(text);

    // One at the top of each level, and the sphere with its light three times.
    EXPECT_EQ(Scene.Shapes().ShapesCount(), 41 + 3);
    EXPECT_EQ(Scene.InternalGlobalLights().size(), 3u);
}

TEST_F(SceneLoadingTest, GeometryShownAgainIsShownOnlyInPartBeyondMillionsOfTriangles)
{
    // A grid of 180,000 triangles, and 119 more uses of it: 20 million triangles hold 111 of them.
    constexpr int Side = 300;
    std::string points, index;
    for (int y = 0; y <= Side; ++y)
        for (int x = 0; x <= Side; ++x)
            points += FormatDot("{} {} 0,", x, y);
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x) {
            const int corner = y * (Side + 1) + x;
            index += FormatDot("{} {} {} {} -1 ", corner, corner + 1, corner + Side + 2, corner + Side + 1);
        }
    std::string text = "Shape { geometry DEF Grid IndexedFaceSet { coord Coordinate { point [" + points +
                       "] } coordIndex [" + index + "] } }\n";
    for (int use = 0; use < 119; ++use)
        text += "Shape { geometry USE Grid }\n";
    Load(text);

    ExpectWarning("The model uses its geometry again so often that it would make more than 20000000 triangles");
    EXPECT_EQ(Scene.Shapes().ShapesCount(), 112);
}

TEST_F(SceneLoadingTest, AMatrixThatIsNotAffinePlacesWhatItHoldsByItsAffinePart)
{
    // A perspective in the last row, as a fuzzed Collada <matrix> or VRML 1.0 MatrixTransform may have.
    const std::string matrix = " matrix 1 0 0 0  0 1 0 0  0 0 1 -1  2 0 0 0 ";
    for (const std::string& text :
         {ClassicFile("DEF M MatrixTransform {" + matrix + "children [" + UnitBox + "] }"),
          "#VRML V1.0 ascii\nSeparator { MatrixTransform {" + matrix + "} Cube { width 1 height 1 depth 1 } }"}) {
        Scene.Load(ModelFromText(text));
        ExpectWarning("the matrix is not affine, as its last row is 0 0 -1 0 and not 0 0 0 1");
        EXPECT_EQ(Scene.ShapesActiveCount(), 1);
        EXPECT_EQ(Scene.LocalBoundingBox(), TBox3D({1.5f, -0.5f, -0.5f}, {2.5f, 0.5f, 0.5f}));
        EXPECT_EQ(Shape(0).State().Transformation.Transform, TranslationMatrix({2, 0, 0}));
    }

    // Warned of once for the node.
    Load("DEF M MatrixTransform {" + matrix + "children [" + UnitBox + "] }");
    ExpectWarning("not affine");
    Send<TSFMatrix4f>("M", "matrix", TMatrix4::FromColumns({1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 1}, {0, 3, 0, 1}));
    Scene.FinishTransformationChanges();
    EXPECT_EQ(Center(), Vector3(0, 3, 0));
}

TEST_F(SceneLoadingTest, AMatrixWhoseCornerIsTooSmallToDivideByPlacesWhatItHoldsUndivided)
{
    // Divided by its corner, the matrix would be infinite, and so would the directions of the light and viewpoint.
    Load("MatrixTransform { matrix 1e10 0 0 0  0 1 0 0  0 0 1 0  2 0 0 1e-30 children [ DirectionalLight { } "
         "Viewpoint { } " +
         UnitBox + "] }");
    ExpectWarning("the matrix is not affine");
    EXPECT_EQ(Shape(0).State().Transformation.Transform, TranslationMatrix({2, 0, 0}) * ScalingMatrix({1e10f, 1, 1}));
}

TEST_F(SceneLoadingTest, AFailedLoadLeavesTheSceneAndAnEmptyUrlClearsIt)
{
    const TTemporaryFolder folder;
    const std::string url = folder.Write("a.x3dv", ClassicFile(UnitBox));
    Scene.Load(url);
    EXPECT_GT(Scene.Time(), 1e9);

    EXPECT_THROW(Scene.Load(folder.Path("missing.x3dv")), EError);
    EXPECT_EQ(Scene.Url(), url);
    EXPECT_EQ(Scene.ShapesActiveCount(), 1);

    Scene.Save(folder.Path("b.x3d"));
    Scene.ReloadUrl();
    EXPECT_EQ(Scene.Url(), folder.Path("b.x3d"));
    EXPECT_EQ(Scene.ShapesActiveCount(), 1);

    Scene.SetUrl("");
    EXPECT_EQ(Scene.ShapesActiveCount(), 0);
    EXPECT_ERROR(Scene.Node("A"), EX3DNotFound, "because no model is loaded");
}

TEST_F(SceneLoadingTest, CachedFilesAndClonesGiveEachSceneItsOwnGraph)
{
    const TTemporaryFolder folder;
    const std::string url =
        folder.Write("a.x3dv", ClassicFile("WorldInfo { title \"Car\" } DEF T Transform { children" + UnitBox + "}"));
    Scene.Cache = true;
    Scene.Load(url);
    Scene.ReloadUrl();
    EXPECT_TRUE(X3DCache().IsCached(url));

    const std::unique_ptr<TTarnSceneCore> clone = Scene.Clone();
    Transform("T").SetTranslation({1, 0, 0});
    EXPECT_EQ(clone->Node<TTransformNode>("T").Translation(), TVector3());
    EXPECT_EQ(clone->Url(), url);
    EXPECT_EQ(clone->Caption(), "Car");
    EXPECT_ERROR(clone->Field("T", "size"), EX3DNotFound, "Field name \"size\" not found");

    Scene.Load("");
    EXPECT_FALSE(X3DCache().IsCached(url));
}

TEST_F(SceneLoadingTest, NodesThatLeaveTheSceneForgetIt)
{
    Load("DEF Outer Transform { children DEF Inner Transform {} }");
    const TNodeRef outer = &Transform("Outer");
    const TNodeRef inner = &Transform("Inner");

    Transform("Outer").ClearChildren();
    EXPECT_EQ(inner->Scene(), nullptr);
    EXPECT_EQ(inner->UseCount(), 1);
    {
        const auto root = MakeNode<TX3DRootNode>();
        root->FdChildren.Add(outer);
        TTarnSceneCore other;
        other.Load(root);
        ExpectWarning("Transform(Outer) is already part of another");
    }
    EXPECT_EQ(outer->Scene(), nullptr);
}

TEST_F(SceneLoadingTest, BecomesAnInlineThatImportsItsAnimation)
{
    const TTemporaryFolder folder;
    Scene.SetName("Man");
    Scene.Load(folder.Write("a.x3dv", ClassicFile("DEF walk TimeSensor {} DEF run TimeSensor {} EXPORT walk")));

    Scene.SetAutoAnimation("run");
    EXPECT_EQ(Scene.InternalBuildNodeInside()->NiceName(), "Inline(Man_Scene)");

    Scene.SetAutoAnimation("walk");
    const TNodeRef group = Scene.InternalBuildNodeInside();
    EXPECT_EQ(group->Statements().Imports.at(0)->ImportedNodeAlias, "Man_walk");
}

TEST_F(SceneLoadingTest, ExposedChildrenFollowTheirNodes)
{
    EXPECT_EQ(X3dNameToComponentName("", "1st-joint"), "_1st_joint");
    EXPECT_EQ(X3dNameToComponentName("Bones", "Kılıç"), "BonesK_l__");

    Load("DEF Arm Transform { translation 1 0 0 children DEF Hand-L Transform { translation 0 2 0 } }"
         "DEF Twice Transform {} Group { children USE Twice }");
    Scene.SetExposeTransforms({"Hand-L", "Foot"});
    ExpectWarning("named \"Foot\"");
    EXPECT_EQ(Scene.Item(0).Name(), "Hand_L");

    Scene.SetExposeTransforms({"Hand-L"});
    Scene.ChangedAll();
    Transform("Arm").SetTranslation({3, 0, 0});
    Scene.FinishTransformationChanges();
    ASSERT_EQ(Scene.Count(), 1);
    EXPECT_EQ(Scene.Item(0).Translation(), Vector3(3, 2, 0));

    Scene.Item(0).Free();
    Scene.SetExposeTransforms({"Hand-L", "Twice"});
    Transform("Arm").SetTranslation({4, 0, 0});
    Scene.FinishTransformationChanges();
    EXPECT_EQ(Scene.Item(0).Translation(), Vector3(4, 2, 0));
    ExpectWarning("\"Twice\" is present");
}

TEST_F(SceneLoadingTest, ADesignLoadsItsModelAfterAllItsProperties)
{
    const TTemporaryFolder folder;
    Scene.InternalLoading();
    Scene.SetUrl(folder.Write("a.x3dv", ClassicFile("DEF walk TimeSensor {} DEF Hand Transform {}")));
    Scene.SetAutoAnimation("walk");
    Scene.SetExposeTransforms({"Hand"});
    EXPECT_EQ(Scene.RootNode(), nullptr);

    Scene.InternalLoaded();
    EXPECT_NE(Scene.CurrentAnimation(), nullptr);
    EXPECT_EQ(Scene.Count(), 1);
}

TEST_F(SceneLoadingTest, AnImportedTimeSensorIsAnAnimationUnderItsAlias)
{
    const TTemporaryFolder folder;
    folder.Write("man.x3dv", ClassicFile("DEF walk TimeSensor { cycleInterval 3 } EXPORT walk"));
    Load("DEF Man Inline { url \"man.x3dv\" } IMPORT Man.walk AS stroll", folder.Path("street.x3dv"));
    EXPECT_EQ(Scene.AnimationDuration("stroll"), 3);
}

} // namespace
} // namespace tarn
