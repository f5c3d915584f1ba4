/*
 * Draws small scenes through a viewport and reads single pixels back, so that the checks rest on
 * what reached the screen. A test loads a scene, places the camera, calls `Frame`, then looks at
 * `ColorAt` or at what the viewport counted. A changed setting shows only after another `Frame`,
 * since the pixels read belong to the last one drawn. Where light, fog or blending mixes a colour,
 * limits often take the place of exact values.
 */
#include "ViewportFixture.h"
#include "renderer/RootTransform.h"
#include "support/Warnings.h"
#include "x3d/graph/traverse/Instances.h"
#include "x3d/nodes/lighting/PointLightNode.h"

#include <fmt/format.h>

#include <algorithm>
#include <ctime>

namespace tarn {
namespace {

/// A red box of size 2 and a green one behind it, lit by the headlight, seen from (0, 0, 6).
class TViewportRenderingTest : public TViewportTest {
protected:
    TViewportRenderingTest()
    {
        Load("NavigationInfo { headlight TRUE }"
             "Shape { appearance Appearance { material Material { diffuseColor 1 0 0 } } geometry Box { } }"
             "Transform { translation 3 0 -3 children Shape { appearance Appearance { material Material { "
             "diffuseColor 0 1 0 } } geometry Box { } } }");
        // From z = 6 the front of the red box is 5 away and spans about x = 64 to 136. The front
        // of the green one is 8 away and spans about 145 to 190, so pixel 160 shows green alone.
        Viewport.Camera()->SetWorldView({{0, 0, 6}, {0, 0, -1}, {0, 1, 0}});
    }
};

TEST_F(TViewportRenderingTest, DrawsTheWorldOverTheBackgroundColour)
{
    Viewport.BackgroundColor = {0, 0, 1, 1};
    Frame();
    SavePicture("viewport-boxes");
    const TVector3Byte middle = ColorAt(100, 75);
    EXPECT_GT(middle.X, 200);
    EXPECT_EQ(middle.Y, 0);
    EXPECT_EQ(ColorAt(2, 2), TVector3Byte(0, 0, 255));
    EXPECT_GT(ColorAt(160, 75).Y, 100);
    EXPECT_EQ(Viewport.Statistics().ShapesRendered, 2u);
}

TEST_F(TViewportRenderingTest, LightsOnlyWithAHeadlightWhoseCameraIsInTheWorld)
{
    Viewport.Items().SetMainCamera(Viewport.Camera());
    Frame();
    EXPECT_GT(ColorAt(100, 75).X, 200);
    ASSERT_EQ(Viewport.BaseLights().size(), 1u);
    const TLightInstance& headlight = Viewport.BaseLights()[0];
    EXPECT_EQ(headlight.Node, Viewport.Items().InternalHeadlight());
    EXPECT_TRUE(headlight.WorldCoordinates);
    EXPECT_EQ(headlight.Location, TVector3(0, 0, 6));

    // The NavigationInfo of the scene still asks for a headlight. `hlOff` overrules it, so the
    // list of lights becomes empty and the box is at most dimly red.
    Viewport.Items().UseHeadlight = TUseHeadlight::hlOff;
    Frame();
    EXPECT_LT(ColorAt(100, 75).X, 60);
    EXPECT_TRUE(Viewport.BaseLights().empty());
}

TEST_F(TViewportRenderingTest, ClearsNoColourWhenTransparent)
{
    Viewport.BackgroundColor = {0, 0, 1, 1};
    Viewport.Transparent = true;
    Frame();
    // What the container cleared to.
    EXPECT_EQ(ColorAt(2, 2), TVector3Byte(26, 26, 26));
    EXPECT_GT(ColorAt(100, 75).X, 200);
}

TEST_F(TViewportRenderingTest, DrawsOnlyWithinItsRectangle)
{
    Viewport.BackgroundColor = {0, 0, 1, 1};
    Viewport.SetFullSize(false);
    Viewport.SetWidth(100);
    Viewport.SetHeight(150);
    // Half as wide as the container and set against its right edge, the viewport covers x = 100 to
    // 199. Pixel 150 is then its middle, where the red box must show, and pixel 50 lies outside.
    Viewport.Anchor(THorizontalPosition::hpRight);
    Frame();
    SavePicture("viewport-half");
    EXPECT_EQ(ColorAt(150, 2), TVector3Byte(0, 0, 255));
    EXPECT_EQ(ColorAt(50, 2), TVector3Byte(26, 26, 26));
    EXPECT_GT(ColorAt(150, 75).X, 200);
}

TEST_F(TViewportRenderingTest, RefusesACameraOutsideItsWorld)
{
    TTarnRootTransform& elsewhere = Viewport.Create<TTarnRootTransform>();
    TTarnCamera& camera = elsewhere.Create<TTarnCamera>();
    camera.SetName("Lost");
    elsewhere.Add(camera);
    Viewport.SetName("Main");
    Viewport.SetCamera(&camera);
    // Setting the stray camera raised no error; it comes only with the frame.
    EXPECT_THROW(Frame(), EError);
}

TEST_F(TViewportRenderingTest, DrawsBlendedShapesAfterTheOpaqueOnes)
{
    // The see-through box comes first in the file and stands in front. Drawn in that order, it
    // would either be painted over, leaving no green, or hide the red box, leaving about half red.
    // Drawn last, it gives 0.5 * 255 + 0.5 * 255 = 255 red and 0.5 * 255 = 128 green.
    Load("NavigationInfo { headlight TRUE }"
         "Transform { translation 0 0 1 children Shape { appearance Appearance { material Material { diffuseColor 1 "
         "1 1 transparency 0.5 } } geometry Box { } } }"
         "Shape { appearance Appearance { material Material { diffuseColor 1 0 0 } } geometry Box { } }");
    Viewport.BackgroundColor = {0, 0, 0, 1};
    Frame();
    SavePicture("viewport-blended");
    const TVector3Byte middle = ColorAt(100, 75);
    // Half of the white in front of the red.
    EXPECT_GT(middle.X, 200);
    EXPECT_GT(middle.Y, 90);
    EXPECT_LT(middle.Y, 170);
    EXPECT_EQ(Viewport.Statistics().ShapesRendered, 2u);
}

TEST_F(TViewportTest, DrawsTheBackgroundOfTheMainSceneAndLendsItsFogToTheOtherScenes)
{
    Load("NavigationInfo { headlight FALSE } Background { skyColor 0 0 1 } Fog { color 0 1 0 visibilityRange 10 }");
    TTarnScene box;
    box.Load(ModelFromText(
        ClassicFile("Shape { appearance Appearance { material Material { emissiveColor 1 0 0 } } geometry Box { } }")));
    Viewport.Items().Add(box);
    Viewport.Camera()->SetWorldView({{0, 0, 6}, {0, 0, -1}, {0, 1, 0}});
    Frame();
    SavePicture("viewport-fog");
    // The sky takes no fog; the front of the box, 5 away, is half way into it.
    EXPECT_EQ(ColorAt(2, 2), TVector3Byte(0, 0, 255));
    const TVector3Byte fogged = ColorAt(100, 75);
    // With a range of 10, a distance of 5 gives half fog: about 128 of the box's red and as much
    // of the fog's green.
    EXPECT_NEAR(fogged.X, 128, 8);
    EXPECT_NEAR(fogged.Y, 128, 8);

    Viewport.UseGlobalFog = false;
    Frame();
    const TVector3Byte clear = ColorAt(100, 75);
    EXPECT_GT(clear.X, 240);
    EXPECT_LT(clear.Y, 20);

    Viewport.Transparent = true;
    Frame();
    // A transparent viewport leaves out the Background node too, not only its own background
    // colour.
    EXPECT_EQ(ColorAt(2, 2), TVector3Byte(26, 26, 26));
    Viewport.Items().Remove(box);
}

TEST_F(TViewportTest, CastsShadowVolumesOfTheMainLight)
{
    Load(R"(NavigationInfo { headlight FALSE }
            DirectionalLight { color 1 0 0 direction 0 0 -1 global TRUE shadowVolumes TRUE shadowVolumesMain TRUE }
            Shape { geometry Rectangle2D { size 20 20 }
                    appearance Appearance { material Material { diffuseColor 1 1 1 emissiveColor 0 0 0.5 } } }
            Transform { translation 2 0 3 children Shape { geometry Box { size 1 1 1 }
                    appearance Appearance { material Material { diffuseColor 0 0 0 emissiveColor 0 1 0 } } } })");
    // The light falls along -z, so the box shades the floor from x = 1.5 to 2.5. The camera stands
    // aside at x = -2: its line of sight to (1.7, 0, 0) passes the depth of the box at x of about
    // 0.8 to 1, clear of the box's side at 1.5.
    Viewport.Camera()->SetWorldView({{-2, 0, 14}, {0, 0, -1}, {0, 1, 0}});
    Frame();
    SavePicture("viewport-shadow");
    ASSERT_TRUE(Viewport.MainLightForShadowVolumes());
    const auto colorAt = [this](const TVector3& point) {
        const TVector2 pixel = Viewport.PositionFromWorld(point);
        return ColorAt(int(pixel.X), int(pixel.Y));
    };
    // Beside the box's shadow the floor is lit red; in it, only its blue emission is left.
    const TVector3Byte lit = colorAt({-2, 0, 0});
    EXPECT_GT(lit.X, 240);
    EXPECT_GT(lit.Z, 120);
    const TVector3Byte shadowed = colorAt({1.7f, 0, 0});
    EXPECT_LT(shadowed.X, 20);
    EXPECT_GT(shadowed.Z, 120);
}

TEST_F(TViewportTest, FollowsTheGlobalLightsOfItsScenesFromFrameToFrame)
{
    Load("NavigationInfo { headlight FALSE } DEF L PointLight { location 0 0 5 }");
    TPointLightNode& light = Scene.Node<TPointLightNode>("L");
    TTarnScene box;
    box.Load(ModelFromText(ClassicFile("Shape { appearance Appearance { material Material { } } geometry Box { } }")));
    Viewport.Items().Add(box);
    Viewport.Camera()->SetWorldView({{0, 0, 6}, {0, 0, -1}, {0, 1, 0}});
    // Each call draws a new frame, so a check shows whether the latest change has reached a box
    // that is in another scene than the light.
    const auto lit = [this] {
        Frame();
        return ColorAt(100, 75).X > 100;
    };

    EXPECT_TRUE(lit());
    light.SetLocation({0, 0, -5});
    EXPECT_FALSE(lit()) << "behind the box";
    light.SetLocation({0, 0, 5});
    EXPECT_TRUE(lit());
    // The light stays at z = 5 within its scene; moved by -10 with it, it stands at -5 in the
    // world.
    Scene.SetTranslation({0, 0, -10});
    EXPECT_FALSE(lit()) << "its scene moved behind the box";
    Scene.SetTranslation({});
    EXPECT_TRUE(lit());
    light.SetOn(false);
    EXPECT_FALSE(lit()) << "off";
    Viewport.Items().Remove(box);
}

/// A sphere, and a light in groups that each use the next twice, along 2 to the power of `levels` paths.
std::string LightsAlongDoublingPaths(int levels)
{
    std::string group = "DEF N0 Transform { children PointLight { intensity 0.001 location 0 0 5 } }";
    // Each level holds the one below once in full and once as USE, so the text grows by one group
    // while the paths double: 3 levels give 8 paths to the single light. The DEF has to come
    // before its USE, hence the order in `children`.
    for (int level = 1; level <= levels; ++level)
        group = fmt::format(
            "DEF N{} Transform {{ children [ {} Transform {{ translation 0.001 0 0 children USE N{} }} ] }}", level,
            group, level - 1);
    return "Shape { appearance Appearance { material Material { } } geometry Sphere { } } " + group;
}

TEST_F(TViewportTest, AFrameCostsNoMoreForLightsReachedAlongManyPaths)
{
    Viewport.Camera()->SetWorldView({{0, 0, 6}, {0, 0, -1}, {0, 1, 0}});
    // The processor's time of this thread, which gathers and chooses the lights, for the quickest of some frames.
    const auto frameSeconds = [this](int levels) {
        Load(LightsAlongDoublingPaths(levels));
        // Frames drawn before the measuring keep one-time work after the load out of the result.
        for (int i = 0; i < 3; ++i)
            Frame();
        double quickest = 1e9;
        for (int i = 0; i < 15; ++i) {
            timespec start{}, end{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
            Frame();
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
            // The nanoseconds can go down while the seconds go up: from 1.9 s to 2.1 s is 1 - 0.8
            // = 0.2 s.
            quickest =
                std::min(quickest, double(end.tv_sec - start.tv_sec) + 1e-9 * double(end.tv_nsec - start.tv_nsec));
        }
        return quickest;
    };

    // Both shine the most lights that a shape takes on the sphere.
    const double few = frameSeconds(6);
    const double many = frameSeconds(17);
    // 17 levels have 2048 times the paths of 6, so a cost that grew with the paths would go far
    // past the limit. The fixed 0.5 ms absorbs noise in short frames: 1 ms for few allows 2.5 ms
    // for many.
    EXPECT_LT(many, 2 * few + 0.0005) << "many: " << many * 1000 << " ms, few: " << few * 1000 << " ms";
}

} // namespace
} // namespace tarn
