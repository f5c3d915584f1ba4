#include "ViewportFixture.h"
#include "support/MathMatchers.h"
#include "viewport/navigation/ExamineNavigation.h"
#include "viewport/navigation/WalkNavigation.h"
#include "x3d/nodes/grouping/TransformNode.h"
#include "x3d/support/EventLog.h"

namespace tarn {
namespace {

/// Counts the interact presses that activated nothing, instead of playing a sound.
class TCountingViewport : public TTarnViewport {
public:
    TCountingViewport() : TTarnViewport(TDesignUse::Never) {}
    int PressesFailed = 0;

protected:
    void PointingDevicePressFailed() override { ++PressesFailed; }
};

/// A box of size 2 with a TouchSensor in the middle of the view, from (0, 0, 6).
class TViewportPointingTest : public testing::Test {
protected:
    TViewportPointingTest()
    {
        ShowScene(Container, Viewport, Scene);
        // Sensors are found through the triangle that the ray hits, not the box of the scene.
        Scene.SetPreciseCollisions(true);
        Scene.SetProcessEvents(true);
        Scene.Load(
            ModelFromText(ClassicFile("Group { children [ DEF S TouchSensor { } Shape { geometry Box { } } ] }")));
        Viewport.Camera()->SetWorldView({{0, 0, 6}, {0, 0, -1}, {0, 1, 0}});
        Container.Tick();
    }

    ~TViewportPointingTest() override { Container.Controls().Remove(Viewport); }

    bool SensorActive() const { return !Scene.PointingDeviceActiveSensors().empty(); }

    TInputContainer Container{200, 150};
    TCountingViewport Viewport;
    TTarnScene Scene;
};

TEST_F(TViewportPointingTest, ActivatesTheSensorUnderThePointerUntilTheRelease)
{
    Container.MoveMouse({100, 75});
    ASSERT_NE(Viewport.MouseRayHit(), nullptr);
    EXPECT_EQ(Viewport.TransformUnderMouse(), &Scene);
    EXPECT_NE(Viewport.TriangleHit(), nullptr);
    EXPECT_NEAR(Viewport.MouseRayHit()->Distance, 5, 1e-4);

    EXPECT_TRUE(Container.PressMouse({100, 75}));
    EXPECT_TRUE(SensorActive());
    EXPECT_TRUE(Viewport.InternalPointingDeviceDragging);
    EXPECT_EQ(Viewport.CapturePointingDevice(), &Scene);

    Container.ReleaseMouse({100, 75});
    EXPECT_FALSE(SensorActive());
    EXPECT_FALSE(Viewport.InternalPointingDeviceDragging);
    EXPECT_EQ(Viewport.CapturePointingDevice(), nullptr);
    EXPECT_EQ(Viewport.PressesFailed, 0);
}

TEST_F(TViewportPointingTest, TellsOfAPressThatFindsNothingOnce)
{
    Container.MoveMouse({10, 10});
    EXPECT_FALSE(Container.PressMouse({10, 10}));
    EXPECT_EQ(Viewport.PressesFailed, 1);
    EXPECT_FALSE(Viewport.InternalPointingDeviceDragging);
}

TEST_F(TViewportPointingTest, LooksAroundThePointerWhenAsked)
{
    Viewport.ApproximateActivation = true;
    // The box covers 12 pixels around the middle: 25 pixels off, one of the nearest tries reaches it.
    Viewport.Camera()->SetWorldView({{0, 0, 30}, {0, 0, -1}, {0, 1, 0}});
    Container.MoveMouse({125, 75});
    EXPECT_TRUE(Container.PressMouse({125, 75}));
    EXPECT_TRUE(SensorActive());
    EXPECT_EQ(Viewport.PressesFailed, 0);
    Container.ReleaseMouse({125, 75});

    // From a corner every one of the 32 tries misses.
    Container.MoveMouse({0, 149});
    EXPECT_FALSE(Container.PressMouse({0, 149}));
    EXPECT_EQ(Viewport.PressesFailed, 1);
}

TEST_F(TViewportPointingTest, LeavesAPausedWorldAlone)
{
    Viewport.Items().Paused = true;
    Container.MoveMouse({100, 75});
    EXPECT_FALSE(Container.PressMouse({100, 75}));
    EXPECT_FALSE(SensorActive());
    EXPECT_EQ(Viewport.PressesFailed, 0);
}

TEST_F(TViewportPointingTest, ForgetsTheHitsOfEveryViewportOfAWorldWhoseNodesGo)
{
    TTarnViewport other(TTarnViewport::TDesignUse::Never);
    other.SetFullSize(true);
    Container.Controls().InsertBack(other);
    other.SetItems(&Viewport.Items());
    other.SetCamera(Viewport.Camera());
    Container.MoveMouse({100, 75});
    ASSERT_NE(Viewport.MouseRayHit(), nullptr);
    ASSERT_NE(other.MouseRayHit(), nullptr);

    // A box of size 4 comes nearer by one.
    Scene.Load(ModelFromText(ClassicFile("Shape { geometry Box { size 4 4 4 } }")));
    EXPECT_NEAR(Viewport.MouseRayHit()->Distance, 4, 1e-4);
    EXPECT_NEAR(other.MouseRayHit()->Distance, 4, 1e-4);
    Container.Controls().Remove(other);
}

// However far it goes, and over another sensor too: only a press that no sensor takes moves the camera.
TEST_F(TViewportPointingTest, ADragFromASensorStaysItsOwnInEveryNavigation)
{
    Scene.Load(ModelFromText(
        ClassicFile("Transform { translation -1.2 0 0 children [ DEF S TouchSensor { } Shape { geometry Box { } } ] } "
                    "Transform { translation 1.2 0 0 children [ DEF T TouchSensor { } DEF Drag PlaneSensor { } "
                    "Shape { geometry Box { } } ] }")));
    TTarnExamineNavigation& examine = Viewport.Create<TTarnExamineNavigation>();
    TTarnWalkNavigation& walk = Viewport.Create<TTarnWalkNavigation>();
    const TViewVectors start = Viewport.Camera()->WorldView();

    for (TTarnNavigation* navigation : std::initializer_list<TTarnNavigation*>{&examine, &walk}) {
        SCOPED_TRACE(navigation->ClassName());
        Viewport.SetNavigation(navigation);
        Viewport.Camera()->SetWorldView(start);
        TEventLog s(&Scene.Node("S")), t(&Scene.Node("T")), drag(&Scene.Node("Drag"));
        Container.MoveMouse({60, 75});
        EXPECT_TRUE(Container.PressMouse({60, 75}));
        s.Take();
        t.Take();
        for (float x = 60; x <= 140; x += 5) {
            Container.MoveMouse({x, 75});
            Container.Tick();
        }
        EXPECT_EQ(Scene.PointingDeviceActiveSensors().size(), 1u);
        EXPECT_THAT(Viewport.Camera()->WorldView().Direction, IsNear(start.Direction));
        EXPECT_EQ(t.Take(), "");
        EXPECT_EQ(drag.Take(), "");

        Container.ReleaseMouse({140, 75});
        EXPECT_THAT(s.Take(), testing::EndsWith("isOver FALSE, isActive FALSE"));
        EXPECT_EQ(t.Take(), "isOver TRUE");
        Container.MoveMouse({100, 75});
    }
}

// The camera turns for a press that no sensor took, also when it goes on over a sensor.
TEST_F(TViewportPointingTest, ADragFromNoSensorMovesTheCamera)
{
    Scene.Load(ModelFromText(
        ClassicFile("Shape { geometry Box { } } Transform { translation 2.4 0 0 children [ DEF T TouchSensor { } "
                    "Shape { geometry Box { } } ] }")));
    TTarnExamineNavigation& examine = Viewport.Create<TTarnExamineNavigation>();
    Viewport.SetNavigation(&examine);
    const TViewVectors before = Viewport.Camera()->WorldView();
    TEventLog t(&Scene.Node("T"));

    Container.MoveMouse({100, 75});
    Container.PressMouse({100, 75});
    for (float x = 100; x <= 180; x += 5) {
        Container.MoveMouse({x, 75});
        Container.Tick();
    }
    Container.ReleaseMouse({180, 75});
    EXPECT_FALSE(SensorActive());
    EXPECT_THAT(Viewport.Camera()->WorldView().Direction, testing::Not(IsNear(before.Direction, 1e-3)));
    EXPECT_THAT(t.Take(), testing::Not(testing::HasSubstr("isActive")));
}

TEST_F(TViewportPointingTest, ReportsTheNormalOfAMirroredShapeOutward)
{
    // A sensor beside the mirrored box reports in the world's coordinates, one within in the box's own.
    const std::pair<std::string, TVector3> cases[] = {
        {"Group { children [ DEF S TouchSensor { } Transform { scale -1 1 1 children Shape { geometry Box { } } } ] }",
         {0, 0, 1}},
        {"Transform { scale 1 1 -1 children [ DEF S TouchSensor { } Shape { geometry Box { } } ] }", {0, 0, -1}},
    };
    for (const auto& [scene, normal] : cases) {
        Scene.Load(
            ModelFromText(ClassicFile(scene + " DEF N Transform { } ROUTE S.hitNormal_changed TO N.translation")));
        Container.MoveMouse({110, 80});
        Container.Tick();
        EXPECT_THAT(Scene.Node<TTransformNode>("N").Translation(), IsNear(normal)) << scene;
    }
}

TEST_F(TViewportPointingTest, ReportsTheTextureCoordinatesOfEveryGeometryWhereItIsTouched)
{
    // Each spans the middle of the view, where it is touched half way across: its own coordinates, or those that a
    // texture would get, also without one. The faces with their own coordinates run them from right to left, and the
    // grid lies turned up to face the camera, its rows going down.
    const std::string square = "coord Coordinate { point [ -1 -1 0, 1 -1 0, 1 1 0, -1 1 0 ] } coordIndex [ 0 1 2 3 ]";
    const std::tuple<std::string, float, float> cases[] = {
        {"Shape { geometry Box { } }", 1, 1},
        {"Shape { appearance Appearance { texture PixelTexture { image 1 1 1 0xFF } } geometry Box { } }", 1, 1},
        {"Shape { geometry Sphere { } }", 1, 1},
        {"Shape { geometry Cone { bottomRadius 2 } }", 1, 1},
        {"Shape { geometry Cylinder { } }", 1, 1},
        {"Shape { geometry IndexedFaceSet { " + square + " } }", 1, 1},
        {"Shape { appearance Appearance { texture PixelTexture { image 1 1 1 0xFF } } geometry IndexedFaceSet { " +
             square + " } }",
         1, 1},
        {"Shape { geometry IndexedFaceSet { " + square +
             " texCoord TextureCoordinate { point [ 1 0, 0 0, 0 1, 1 1 ] } } }",
         -1, 1},
        {"Shape { geometry Rectangle2D { size 2 2 } }", 1, 1},
        {"Transform { rotation 1 0 0 1.5707963 translation -1 1 0 children Shape { geometry ElevationGrid { "
         "xDimension 3 zDimension 3 height [ 0 0 0 0 0 0 0 0 0 ] solid FALSE } } }",
         1, -1},
    };
    for (const auto& [shape, alongRight, alongUp] : cases) {
        SCOPED_TRACE(shape);
        Scene.Load(ModelFromText(
            ClassicFile("Group { children [ DEF S TouchSensor { } " + shape +
                        " ] } Shape { appearance Appearance { textureTransform DEF Hit TextureTransform { } } } "
                        "ROUTE S.hitTexCoord_changed TO Hit.set_translation")));
        const auto touched = [&](const TVector2& position) {
            Container.MoveMouse(position);
            return Scene.Node("Hit").Field("translation").As<TSFVec2f>()->Value();
        };
        EXPECT_THAT(touched({100, 75}), IsNear(Vector2(0.5f, 0.5f), 0.02f));
        EXPECT_GT((touched({120, 75}).X - 0.5f) * alongRight, 0.05f);
        EXPECT_GT((touched({100, 95}).Y - 0.5f) * alongUp, 0.05f);
    }
}

} // namespace
} // namespace tarn
