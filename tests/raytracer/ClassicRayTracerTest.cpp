#include "raytracer/ClassicRayTracer.h"

#include "RayTracerFixture.h"
#include "base/text/Format.h"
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

TEST_F(TClassicRayTracerTest, APhysicalMaterialIsLitAsTheRendererLightsIt)
{
    // A light from the camera meets the sphere head-on at its centre, where the model reduces to a Lambert term of
    // 0.96 × 0.96 × base / π and a Fresnel term F times a quarter over π; it sums in linear space and is brought back
    // with a gamma of 2.2. A metal reflects its own colour, F = base, and diffuses nothing.
    const auto sphere = [](std::string_view material, std::string_view texture = "") {
        return FormatDot("DirectionalLight {{ direction 0 0 -1 }} Shape {{ appearance Appearance {{ "
                         "material PhysicalMaterial {{ {} }} {} }} geometry Sphere {{ }} }}",
                         material, texture);
    };
    const std::string_view grey = "texture PixelTexture { image 1 1 3 0x808080 }";
    const struct {
        std::string Model;
        TVector3 Expected;
    } cases[] = {
        {sphere("baseColor 1 0.5 0.25 metallic 0"), {0.5755f, 0.4220f, 0.3109f}},
        {sphere("baseColor 1 0.5 0.25 metallic 1"), {0.3165f, 0.2310f, 0.1685f}},
        // The texture's sRGB grey is 0.22 in linear space.
        {sphere("metallic 0 baseTexture PixelTexture { image 1 1 3 0x808080 }"), {0.2927f, 0.2927f, 0.2927f}},
        {sphere("metallic 0", grey), {0.2927f, 0.2927f, 0.2927f}},
        // The blue channel scales the metallic factor: none makes a metal a dielectric.
        {sphere("baseColor 1 0.5 0.25 metallic 1 "
                "metallicRoughnessTexture PixelTexture { image 1 1 3 0x00FF00 }"),
         {0.5755f, 0.4220f, 0.3109f}},
        {sphere("baseColor 0 0 0 metallic 0 emissiveColor 0.5 0 0"), {0.7318f, 0.0733f, 0.0733f}},
    };
    Tracer.InitialDepth = 1;
    for (const auto& [model, expected] : cases) {
        SCOPED_TRACE(model);
        Load(model);
        Aim(Tracer, {0, 0, 5}, {0, 0, -1}, {0, 1, 0});
        Tracer.Execute();
        EXPECT_THAT(Center(), IsNear(expected, 2e-3f));
    }
}

TEST_F(TClassicRayTracerTest, APhysicalMaterialDarkensWhereTheLightGrazes)
{
    const auto row = [&](std::string_view material) {
        Load(FormatDot("DirectionalLight {{ direction 0 0 -1 }} Shape {{ appearance Appearance {{ "
                       "material PhysicalMaterial {{ baseColor 1 0.5 0.25 {} }} }} geometry Sphere {{ }} }}",
                       material));
        Image.SetSize(21, 1);
        // The sphere fills the middle of the row, out to about 80° from the light at its ends.
        Aim(Tracer, {0, 0, 5}, {0, 0, -1}, {0, 1, 0}, 0.42f);
        Tracer.InitialDepth = 1;
        Tracer.Execute();
        std::vector<TVector3> pixels;
        for (int x = 10; x < 21; ++x)
            pixels.push_back(Pixel(x, 0));
        return pixels;
    };

    const std::vector<TVector3> dielectric = row("metallic 0 roughness 0.5");
    ASSERT_NE(dielectric.back(), dielectric.front());
    EXPECT_EQ(dielectric.back(), (TVector3{})) << "the background";
    for (size_t i = 0; i + 1 < dielectric.size() && dielectric[i + 1] != TVector3{}; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(dielectric[i].X, dielectric[i + 1].X);
        // The base colour's hue, not a white or saturated one.
        EXPECT_GT(dielectric[i].X, dielectric[i].Y);
        EXPECT_GT(dielectric[i].Y, dielectric[i].Z);
        EXPECT_LT(dielectric[i].X, 0.99f);
    }

    // A smooth metal shows the light as a small highlight in its own colour, and is dark away from it.
    const std::vector<TVector3> metal = row("metallic 1 roughness 0.2");
    EXPECT_GT(metal[0].X, dielectric[0].X);
    EXPECT_GT(metal[0].X, metal[0].Z);
    EXPECT_LT(metal[4].X, dielectric[4].X / 4);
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
