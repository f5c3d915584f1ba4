#include "ViewportFixture.h"
#include "support/Errors.h"
#include "viewport/effects/GLSLScreenEffect.h"
#include "x3d/graph/RootNode.h"
#include "x3d/nodes/core/AbstractChildNode.h"

namespace tarn {
namespace {

/// A ScreenEffect node whose fragment code makes the colour of each pixel from `color`, the colour it reads.
std::string Effect(const std::string& color)
{
    return R"(ScreenEffect { shaders ComposedShader { language "GLSL" parts ShaderPart { type "FRAGMENT"
        url "data:text/plain,void main() { vec4 color = screenf_get_original_color(); gl_FragColor = )" +
           color + R"(; }" } } })";
}

const std::string Invert = Effect("vec4(vec3(1.0) - color.rgb, 1.0)");
const std::string RedOnly = Effect("vec4(color.r, 0.0, 0.0, 1.0)");

/// A red box in the middle of the view, over a blue background.
class TScreenEffectsTest : public TViewportTest {
protected:
    TScreenEffectsTest()
    {
        Load("NavigationInfo { headlight TRUE }"
             "Shape { appearance Appearance { material Material { emissiveColor 1 0 0 diffuseColor 0 0 0 } } "
             "geometry Box { } }");
        Viewport.Camera()->SetWorldView({{0, 0, 6}, {0, 0, -1}, {0, 1, 0}});
        Viewport.BackgroundColor = {0, 0, 1, 1};
    }

    /// Adds the effects to the viewport itself, in order.
    void AddEffects(const std::string& effects)
    {
        FEffects = ModelFromText(ClassicFile(effects));
        for (TX3DNode* node : FEffects->Children())
            Viewport.AddScreenEffect(*NodeCast<TAbstractChildNode>(node));
    }

private:
    TNodePtr<TX3DRootNode> FEffects;
};

TEST_F(TScreenEffectsTest, PassesThePictureThroughAnEffect)
{
    AddEffects(Invert);
    Frame();
    SavePicture("screen-effect-invert");
    EXPECT_EQ(Viewport.ScreenEffectsCount(), 1u);
    EXPECT_EQ(ColorAt(100, 75), TVector3Byte(0, 255, 255));
    EXPECT_EQ(ColorAt(2, 2), TVector3Byte(255, 255, 0));
}

TEST_F(TScreenEffectsTest, ChainsEffectsInTheirOrder)
{
    AddEffects(Invert + RedOnly + Invert);
    Frame();
    // Red, inverted to cyan, keeps no red, and is inverted to white; blue goes to yellow, to red, to cyan.
    EXPECT_EQ(ColorAt(100, 75), TVector3Byte(255, 255, 255));
    EXPECT_EQ(ColorAt(2, 2), TVector3Byte(0, 255, 255));
}

TEST_F(TScreenEffectsTest, MakesItsTexturesAgainInANewContext)
{
    AddEffects(Invert);
    Viewport.SetScreenSpaceAmbientOcclusion(true);
    Frame();
    // As a window does when it makes its context anew.
    Container.EventClose(1);
    RenderContext = &Container.Context();
    GLInformationInitialize();
    ApplicationProperties().GLContextEarlyOpen();
    Container.EventOpen(1);
    Frame();
    EXPECT_EQ(Viewport.ScreenEffectsCount(), 2u);
    EXPECT_EQ(ColorAt(2, 2), TVector3Byte(255, 255, 0));
}

TEST_F(TScreenEffectsTest, DrawsDirectlyWhenEffectsAreOff)
{
    AddEffects(Invert);
    Viewport.ScreenEffectsEnable = false;
    Frame();
    EXPECT_EQ(Viewport.ScreenEffectsCount(), 0u);
    EXPECT_EQ(ColorAt(100, 75), TVector3Byte(255, 0, 0));
}

TEST_F(TScreenEffectsTest, FollowsTheResizedViewport)
{
    AddEffects(Invert);
    Frame();
    Viewport.SetFullSize(false);
    Viewport.SetWidth(100);
    Viewport.SetHeight(150);
    Viewport.Anchor(THorizontalPosition::hpRight);
    Frame();
    SavePicture("screen-effect-right");
    // The box in the middle of the narrower view, and the container's own background beside it.
    EXPECT_EQ(ColorAt(150, 75), TVector3Byte(0, 255, 255));
    EXPECT_EQ(ColorAt(105, 75), TVector3Byte(255, 255, 0));
    EXPECT_EQ(ColorAt(50, 75), TVector3Byte(26, 26, 26));
}

TEST_F(TScreenEffectsTest, PutsTheViewportsOwnEffectsBeforeThoseOfTheScene)
{
    Load("NavigationInfo { headlight TRUE }"
         "Shape { appearance Appearance { material Material { emissiveColor 1 0 0 diffuseColor 0 0 0 } } "
         "geometry Box { } }" +
         RedOnly + Invert);
    Viewport.SetScreenSpaceAmbientOcclusion(true);
    Frame();
    EXPECT_EQ(Viewport.ScreenEffectsCount(), 3u);
    // The sky is not occluded; after it, the scene's effects make blue black, and then white.
    EXPECT_EQ(ColorAt(2, 2), TVector3Byte(255, 255, 255));
}

TEST_F(TScreenEffectsTest, BuildsNoEffectWithoutCode)
{
    TGLSLScreenEffect effect;
    EXPECT_ERROR(effect.Link(), EGLSLError, "TGLSLScreenEffect shader not assigned");
}

/// A box standing on a floor, seen from above and in front.
class TScreenSpaceEffectsTest : public TViewportTest {
protected:
    TScreenSpaceEffectsTest()
    {
        Load("NavigationInfo { headlight TRUE }"
             "Transform { translation 0 -0.05 0 children Shape { appearance Appearance { material Material { } } "
             "geometry Box { size 20 0.1 20 } } }"
             "Transform { translation 0 1 0 children Shape { appearance Appearance { material Material { "
             "diffuseColor 1 0.5 0.2 } } geometry Box { } } }");
        Viewport.Camera()->SetWorldView({{0, 3, 6}, TVector3(0, -3, -6).Normalize(), {0, 1, 0}});
    }

    /// How bright the picture is, summed over the pixels.
    uint64_t Brightness() const
    {
        uint64_t sum = 0;
        for (const TVector4Byte& pixel : ReadPixels({0, 0, 200, 150}))
            sum += pixel.X + pixel.Y + pixel.Z;
        return sum;
    }
};

TEST_F(TScreenSpaceEffectsTest, DarkensWhatItsNeighboursHide)
{
    Frame();
    SavePicture("ssao-off");
    const uint64_t plain = Brightness();

    Viewport.SetScreenSpaceAmbientOcclusion(true);
    EXPECT_TRUE(Viewport.ScreenSpaceAmbientOcclusionAvailable());
    Frame();
    SavePicture("ssao-on");
    EXPECT_LT(Brightness(), plain);
    // The sky is left as it was.
    EXPECT_EQ(ColorAt(2, 148), TVector3Byte(26, 26, 26));
}

TEST_F(TScreenSpaceEffectsTest, ReflectsWithoutTouchingTheSky)
{
    Viewport.SetScreenSpaceReflections(true);
    Frame();
    SavePicture("ssr-on");
    EXPECT_TRUE(Viewport.ScreenSpaceReflections());
    EXPECT_EQ(ColorAt(2, 148), TVector3Byte(26, 26, 26));
}

TEST(ScreenSpaceEffects, AreMissingWithFixedFunction)
{
    RegisterRenderer();
    RegisterViewport();
    TTestContainer container(200, 150, TGLRequestCapabilities::rcForceFixedFunction);
    TTarnViewport& viewport = container.Add<TTarnViewport>(TTarnViewport::TDesignUse::Never);
    viewport.SetFullSize(true);
    viewport.SetScreenSpaceAmbientOcclusion(true);
    EXPECT_FALSE(viewport.ScreenSpaceAmbientOcclusionAvailable());
    container.Tick();
    container.DrawFrame();
    EXPECT_EQ(ReadPixel(100, 75).XYZ(), TVector3Byte(26, 26, 26));
}

} // namespace
} // namespace tarn
