#include "raytracer/ClassicRayTracer.h"

#include "RayTracerFixture.h"
#include "support/MathMatchers.h"
#include "x3d/nodes/environmentaleffects/AbstractBackgroundNode.h"
#include "x3d/nodes/environmentaleffects/FogNode.h"

#include <thread>

namespace tarn {
namespace {

struct TClassicRayTracerTest : TRayTracerTest {
    TClassicRayTracer Tracer;

    /// Looks straight down at the origin from above.
    void AimDown() { Aim(Tracer, {0, 10, 0}, {0, -1, 0}, {0, 0, -1}); }

    /// A floor, at Y = 0, lit by a directional light from +X and +Y, and whatever is given above it.
    void LoadLitFloor(const std::string& above)
    {
        Load("DirectionalLight { direction -1 -1 0 } "
             "Transform { translation 0 -0.05 0 children Shape { "
             "  appearance Appearance { material Material { diffuseColor 1 1 1 emissiveColor 0.2 0 0 } } "
             "  geometry Box { size 20 0.1 20 } } } " +
             above);
    }
};

TEST_F(TClassicRayTracerTest, DepthZeroShowsFlatColours)
{
    Load("DEF Sky Background { skyColor [0.1 0.2 0.3, 1 1 1] } "
         "DirectionalLight { } "
         "Shape { appearance Appearance { material Material { diffuseColor 0.5 0.25 1 } } geometry Box { } }");
    Tracer.Background = &Scene.Node<TAbstractBackgroundNode>("Sky");
    Aim(Tracer, {0, 0, 5}, {0, 0, -1}, {0, 1, 0});
    Tracer.Execute();
    EXPECT_EQ(Center(), (TVector3{0.5f, 0.25f, 1}));

    Aim(Tracer, {0, 0, 5}, {0, 0, 1}, {0, 1, 0});
    Tracer.Execute();
    EXPECT_EQ(Center(), (TVector3{0.1f, 0.2f, 0.3f}));

    Tracer.Background = nullptr;
    Tracer.SceneBGColor = {0, 1, 0};
    Tracer.Execute();
    EXPECT_EQ(Center(), (TVector3{0, 1, 0}));
}

TEST_F(TClassicRayTracerTest, FogCoversEvenFlatColours)
{
    Load("DEF Mist Fog { fogType \"LINEAR\" visibilityRange 9 color 1 1 1 } "
         "Shape { appearance Appearance { material Material { diffuseColor 0 0 0 } } geometry Box { } }");
    Tracer.FogNode = &Scene.Node<TFogNode>("Mist");
    Aim(Tracer, {0, 0, 4}, {0, 0, -1}, {0, 1, 0});
    Tracer.Execute();
    // The box is 3 away, a third of the fog's range, so two thirds of its colour remain.
    EXPECT_THAT(Center(), IsNear(TVector3{1, 1, 1} / 3, 1e-4));
}

TEST_F(TClassicRayTracerTest, OpaqueBlockersCastShadows)
{
    // The light comes down at 45°, so a box at (5, 5, 0) shades the origin, out of the camera's sight.
    const auto blocker = [](float transparency) {
        return "Transform { translation 5 5 0 children Shape { appearance Appearance { material Material { "
               "transparency " +
               std::to_string(transparency) + " } } geometry Box { } } }";
    };
    Tracer.InitialDepth = 1;

    LoadLitFloor("");
    AimDown();
    Tracer.Execute();
    const TVector3 lit = Center();
    EXPECT_GT(lit.Y, 0.5f);

    LoadLitFloor(blocker(0));
    AimDown();
    Tracer.Execute();
    EXPECT_THAT(Center(), IsNear(TVector3{0.2f, 0, 0}));

    LoadLitFloor(blocker(0.5f));
    AimDown();
    Tracer.Execute();
    EXPECT_THAT(Center(), IsNear(lit));
}

TEST_F(TClassicRayTracerTest, MirrorsShowWhatTheDeeperLevelSees)
{
    // A half mirror on the floor, and above the camera a box that a light below it shines on.
    Load("PointLight { location 0 15 0 } "
         "Transform { translation 0 -0.05 0 children Shape { appearance Appearance { material Material { "
         "  diffuseColor 0 0 0 emissiveColor 0.2 0 0 mirror 0.5 } } geometry Box { size 20 0.1 20 } } } "
         "Transform { translation 0 20 0 children Shape { appearance Appearance { material Material { "
         "  diffuseColor 0 1 0 } } geometry Box { size 20 0.1 20 } } }");
    AimDown();
    // The last level is unlit, so the box shows its emissive colour: black.
    Tracer.InitialDepth = 1;
    Tracer.Execute();
    EXPECT_THAT(Center(), IsNear(TVector3{0.1f, 0, 0}));
    Tracer.InitialDepth = 2;
    Tracer.Execute();
    EXPECT_THAT(Center(), IsNear(TVector3{0.1f, 0.5f, 0}));
}

TEST_F(TClassicRayTracerTest, SeesThroughGlassAtASteepAngle)
{
    Load(std::string(GlassPaneBeforeAWall));
    Aim(Tracer, {0, 0, 5}, {0, 0, -1}, {0, 1, 0});
    Tracer.InitialDepth = 3;
    Tracer.Execute();
    EXPECT_THAT(Center(), IsNear(TVector3{0, 1, 0}));
}

TEST_F(TClassicRayTracerTest, AnOlderModelsTextureTakesThePlaceOfTheMaterialsColourAndTransparency)
{
    // A red Material, lit head-on, before a blue sky: VRML 97 shows a texture with colour or alpha in place of the
    // material's, X3D 4 multiplies.
    const auto face = [](std::string_view image, std::string_view transparency) {
        return FormatDot(
            "DirectionalLight {{ direction 0 0 -1 }} Shape {{ appearance Appearance {{ "
            "material Material {{ diffuseColor 1 0 0 transparency {} }} "
            "texture PixelTexture {{ image {} }} }} geometry IndexedFaceSet {{ solid FALSE "
            "coordIndex [ 0 1 2 3 -1 ] coord Coordinate {{ point [ -1 -1 0, 1 -1 0, 1 1 0, -1 1 0 ] }} }} }}",
            transparency, image);
    };
    const std::string vrml97 = "#VRML V2.0 utf8\n";
    const std::string x3d4 = "#X3D V4.0 utf8\nPROFILE Full\n";
    const struct {
        std::string Model;
        TVector3 Expected;
    } cases[] = {
        {vrml97 + face("1 1 3 0x00FF00", "0"), {0, 1, 0}},
        {vrml97 + face("1 1 1 0x80", "0"), {0.5f, 0, 0}},
        {vrml97 + face("1 1 4 0x00FF0040", "0.8"), {0, 0.25f, 0.75f}},
        {x3d4 + face("1 1 3 0x00FF00", "0"), {0, 0, 0}},
        {x3d4 + face("1 1 4 0x00FF0040", "0.8"), {0, 0, 0.8f}},
    };
    Tracer.SceneBGColor = {0, 0, 1};
    Tracer.InitialDepth = 2;
    for (const auto& [model, expected] : cases) {
        SCOPED_TRACE(model);
        Scene.Load(ModelFromText(model));
        Octree = CreateOctreeVisibleTrianglesForScene(Scene);
        Aim(Tracer, {0, 0, 5}, {0, 0, -1}, {0, 1, 0});
        Tracer.Execute();
        EXPECT_THAT(Center(), IsNear(expected, 0.01f));
    }
}

TEST_F(TClassicRayTracerTest, ResumesAfterTheFirstPixelsAndNotifiesTheCaller)
{
    Load("Shape { appearance Appearance { material Material { emissiveColor 1 1 1 } } geometry Box { size 9 9 9 } }");
    Image.SetSize(3, 2);
    Aim(Tracer, {0, 0, 5}, {0, 0, -1}, {0, 1, 0});
    Tracer.InitialDepth = 1;
    Tracer.FirstPixel = 4;
    Tracer.ThreadsCount = 2;
    std::vector<uint32_t> notified;
    Tracer.PixelsMadeNotifier = [&, caller = std::this_thread::get_id()](uint32_t pixelsDone) {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        notified.push_back(pixelsDone);
    };
    const std::vector<std::string> stats = Tracer.ExecuteStats();

    // The curve runs (0,0), (1,0), (2,0), (2,1), (1,1), (0,1).
    EXPECT_THAT(notified, testing::ElementsAre(5, 6));
    for (const auto& [x, y] : {std::pair(0, 0), {1, 0}, {2, 0}, {2, 1}})
        EXPECT_EQ(Pixel(x, y), TVector3()) << x << ' ' << y;
    EXPECT_EQ(Pixel(1, 1), (TVector3{1, 1, 1}));
    EXPECT_EQ(Pixel(0, 1), (TVector3{1, 1, 1}));

    ASSERT_EQ(stats.size(), 5u);
    EXPECT_THAT(stats[0], testing::MatchesRegex("Rendering done in [0-9]+\\.[0-9][0-9] seconds\\."));
    EXPECT_EQ(stats[2], "Image size is 3 x 2 pixels (first 4 pixels skipped) which gives 2 primary rays.");

    notified.clear();
    Tracer.FirstPixel = 6;
    Tracer.Execute();
    EXPECT_THAT(notified, testing::IsEmpty());
}

TEST_F(TClassicRayTracerTest, ANotifierThatThrowsStopsTheRendering)
{
    Load("Shape { appearance Appearance { material Material { emissiveColor 1 1 1 } } geometry Box { size 9 9 9 } }");
    Image.SetSize(8, 8);
    Aim(Tracer, {0, 0, 5}, {0, 0, -1}, {0, 1, 0});
    Tracer.ThreadsCount = 4;
    Tracer.PixelsMadeNotifier = [](uint32_t pixelsDone) {
        if (pixelsDone == 10)
            throw std::runtime_error("stop");
    };
    EXPECT_THROW(Tracer.Execute(), std::runtime_error);

    int written = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            written += Pixel(x, y) != TVector3();
    EXPECT_EQ(written, 10);
}

} // namespace
} // namespace tarn
