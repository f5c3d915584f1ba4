/*
 * Draws single components in an otherwise dark world and checks chosen pixels of the 200 x 150
 * picture. Components that stand in the world go in through Put, Frame draws them, and ColorAt or
 * ReadPixels reads the result, so a change shows in the checks after another Frame. Owner keeps
 * what Put makes alive, and the fixture takes it out of the world before Owner goes. With a black
 * background and no headlight, black stands for nothing drawn as well as nothing lit.
 */
#include "ViewportFixture.h"
#include "base/ApplicationProperties.h"
#include "base/Guards.h"
#include "fonts/Font.h"
#include "fonts/builtin/BuiltInFonts.h"
#include "images/Image.h"
#include "renderer/components/Background.h"
#include "renderer/components/Fog.h"
#include "renderer/components/ImageTransform.h"
#include "renderer/components/Lights.h"
#include "renderer/components/Primitives.h"
#include "renderer/components/Text.h"
#include "x3d/graph/RootNode.h"
#include "x3d/nodes/environmentaleffects/FogNode.h"

namespace tarn {
namespace {

/// An empty main scene without headlight, seen from (0, 0, 6): what shows and lights comes from the components.
class ComponentsRendering : public TViewportTest {
protected:
    ComponentsRendering()
    {
        Load("NavigationInfo { headlight FALSE }");
        Viewport.BackgroundColor = {0, 0, 0, 1};
        Viewport.Camera()->SetWorldView({{0, 0, 6}, {0, 0, -1}, {0, 1, 0}});
    }

    /// Adds the component to the world for the life of the test.
    template <class T>
    T& Put(const TVector3& translation = {})
    {
        // Owner holds the new component, so the returned reference stays good until the fixture
        // ends.
        T& made = Owner.Create<T>();
        made.SetTranslation(translation);
        Viewport.Items().Add(made);
        return made;
    }

    ~ComponentsRendering() override
    {
        // Counts down because a removal shifts the items after it; with no items the loop never
        // starts. Items of another owner stay. This must happen here, since Owner frees its
        // components right after this body.
        for (size_t i = Viewport.Items().Count(); i-- > 0;)
            if (Viewport.Items().Item(i).Owner() == &Owner)
                Viewport.Items().Remove(Viewport.Items().Item(i));
    }

    TTarnComponent Owner;
};

TEST_F(ComponentsRendering, DrawsEachPrimitiveInItsColour)
{
    Put<TTarnBox>({-3, 1.5f, 0}).SetColor({1, 0, 0, 1});
    Put<TTarnSphere>({0, 1.5f, 0}).SetColor({0, 1, 0, 1});
    Put<TTarnCone>({3, 1.5f, 0}).SetColor({0, 0, 1, 1});
    Put<TTarnCylinder>({-2, -1.5f, 0}).SetColor({1, 1, 0, 1});
    auto& plane = Put<TTarnPlane>({2, -1.5f, 0});
    plane.SetAxis(T3DAxis::Z);
    plane.SetColor({0, 1, 1, 1});
    // Without a light a lit material would come out dark; unlit ones show their colour exactly,
    // which the comparison below needs. The cast passes over whatever else the world holds.
    for (size_t i = 0; i < Viewport.Items().Count(); ++i)
        if (auto* primitive = dynamic_cast<TTarnAbstractPrimitive*>(&Viewport.Items().Item(i)))
            primitive->SetMaterial(TPrimitiveMaterial::pmUnlit);
    Frame();
    SavePicture("components-primitives");

    EXPECT_EQ(Viewport.Statistics().ShapesRendered, 5u);
    // Five units over 150 pixels make about 30 pixels a unit at the origin's depth. Pixel (25,
    // 105) is thus about 2.5 units left of the centre and 1 above it, well inside the box placed
    // at (-3, 1.5).
    struct TPoint {
        int X, Y;
        TVector3Byte Color;
    };
    // The picture is 200 x 150 with y up, and 6 units from the camera about 5 units make its height.
    for (const TPoint& p : {TPoint{25, 105, {255, 0, 0}}, TPoint{100, 105, {0, 255, 0}}, TPoint{170, 100, {0, 0, 255}},
                            TPoint{50, 45, {255, 255, 0}}, TPoint{150, 45, {0, 255, 255}}, TPoint{100, 75, {0, 0, 0}}})
        EXPECT_EQ(ColorAt(p.X, p.Y), p.Color) << p.X << ", " << p.Y;
}

TEST_F(ComponentsRendering, ShowsAnImageAtTheSizeAsked)
{
    auto pixels = std::make_shared<TRGBImage>(2, 1);
    *reinterpret_cast<TVector3Byte*>(pixels->PixelPtr(0, 0)) = {255, 0, 0};
    *reinterpret_cast<TVector3Byte*>(pixels->PixelPtr(1, 0)) = {0, 255, 0};
    auto& image = Put<TTarnImageTransform>();
    // Pixel 75 lies about 0.83 units left of the centre, not in the middle of the red half, so
    // smooth scaling would mix some green into it.
    image.SetSmoothScaling(false);
    image.LoadFromImage(pixels);
    // A height of 0 is worked out from the image's proportions: 4 wide for 2 x 1 pixels gives 2
    // high.
    image.SetSize({4, 0});
    Frame();
    SavePicture("components-image");
    // Four units wide and two high, centred: red on the left, green on the right.
    EXPECT_EQ(ColorAt(75, 75), TVector3Byte(255, 0, 0));
    EXPECT_EQ(ColorAt(125, 75), TVector3Byte(0, 255, 0));
    // 45 pixels above the centre are about 1.5 units, past the image's upper edge at 1.
    EXPECT_EQ(ColorAt(100, 120), TVector3Byte(0, 0, 0));
}

TEST_F(ComponentsRendering, WritesTextFromItsBaselineRightwards)
{
    auto& text = Put<TTarnText>();
    text.SetCaption("HH");
    text.SetColor({1, 1, 0, 1});
    Frame();
    SavePicture("components-text");
    // Counts pixels with much red and little blue; x1 and y1 are themselves left out.
    const auto yellowIn = [this](int x0, int x1, int y0, int y1) {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                count += ColorAt(x, y).X > 128 && ColorAt(x, y).Z < 64;
        return count;
    };
    // Left and bottom aligned at the origin, one unit high: only the upper right quarter has ink.
    EXPECT_GT(yellowIn(100, 140, 75, 100), 50);
    EXPECT_EQ(yellowIn(0, 99, 0, 150), 0);
    EXPECT_EQ(yellowIn(100, 200, 0, 74), 0);
}

TEST_F(ComponentsRendering, GoesBackToTheFamilyFontWhenItsOwnFontIsDestroyed)
{
    auto& text = Put<TTarnText>({-2.5f, -0.5f, 0});
    text.SetCaption("Wide");
    text.SetColor({1, 1, 0, 1});
    // Draws a new frame and gives one flag for each of its 30000 pixels, in the same order each
    // time, so two results can be compared by index.
    const auto ink = [this] {
        Frame();
        std::vector<bool> lit;
        for (const TVector4Byte& pixel : ReadPixels({0, 0, 200, 150}))
            lit.push_back(pixel.X > 128);
        return lit;
    };
    const auto differing = [](const std::vector<bool>& a, const std::vector<bool>& b) {
        size_t count = 0;
        for (size_t i = 0; i < a.size(); ++i)
            count += a[i] != b[i];
        return count;
    };
    const std::vector<bool> family = ink();
    // Against an all-dark picture this counts the lit pixels. Were the text not drawn at all, the
    // later checks for no difference would pass for nothing.
    ASSERT_GT(differing(family, std::vector<bool>(family.size())), 200u);

    {
        // The font dies at the end of this block while the text still uses it. The text must then
        // let go of the pointer and draw exactly as it did before.
        TTarnFont font(Font_Default3D_MonoB());
        text.SetCustomFont(&font);
        EXPECT_GT(differing(ink(), family), 200u);
    }
    EXPECT_EQ(text.CustomFont(), nullptr);
    SavePicture("components-text-font-gone");
    EXPECT_EQ(differing(ink(), family), 0u);
    // Measured and drawn from one atlas, also when the text changes.
    text.SetCaption("W");
    // The frame matters, not its result: the shorter caption has to be drawn once before the
    // longer one comes back.
    ink();
    text.SetCaption("Wide");
    EXPECT_EQ(differing(ink(), family), 0u);
}

TEST_F(ComponentsRendering, LightsTheWorldFromALightComponent)
{
    Put<TTarnBox>().SetMaterial(TPrimitiveMaterial::pmPhong);
    Frame();
    EXPECT_LT(ColorAt(100, 75).X, 20);

    // Unrotated, it shines along -Z, from the camera's side onto the front of the box.
    TTarnDirectionalLight& light = Put<TTarnDirectionalLight>({0, 0, 5});
    Frame();
    SavePicture("components-light");
    EXPECT_GT(ColorAt(100, 75).X, 200);

    light.SetColor({1, 0, 0});
    Frame();
    EXPECT_GT(ColorAt(100, 75).X, 200);
    EXPECT_LT(ColorAt(100, 75).Y, 20);
}

TEST_F(ComponentsRendering, LightsNearbyWithAPointLight)
{
    TTarnPlane& floor = Put<TTarnPlane>();
    floor.SetAxis(T3DAxis::Z);
    floor.SetSize({10, 10});
    floor.SetMaterial(TPrimitiveMaterial::pmPhong);
    TTarnPointLight& light = Put<TTarnPointLight>({-2, 0, 1});
    // Constant attenuation, so distance takes nothing away and only the angle dims the plane. From
    // one unit above it, a point d aside gets 1 / sqrt(1 + d * d): about 0.83 for d = 0.67 and
    // 0.29 for d = 3.33.
    light.SetAttenuation({1, 0, 0});
    light.SetIntensity(1);
    Frame();
    SavePicture("components-point-light");
    // Straight under the light, and four units aside.
    EXPECT_GT(ColorAt(60, 75).X, 200);
    EXPECT_LT(ColorAt(140, 75).X, 120);
}

TEST_F(ComponentsRendering, DrawsTheDirectionOfALightMadeInDesignMode)
{
    {
        // Holds just while the light is made; the frame below is drawn in the former mode again
        // and must still show the line.
        const TScopedValue designing(TarnApplicationMode, TTarnApplicationMode::appDesign);
        // A transform's direction is its +Z, and the light shines along its -Z.
        Put<TTarnDirectionalLight>().SetDirection({-1, 0, 0});
    }
    Frame();
    SavePicture("components-light-gizmo");
    // One orange line from the middle to the right, and nothing of the invisible selection box.
    EXPECT_EQ(ColorAt(150, 75), TVector3Byte(252, 156, 45));
    EXPECT_EQ(ColorAt(100, 90), TVector3Byte(0, 0, 0));
    EXPECT_EQ(ColorAt(50, 75), TVector3Byte(0, 0, 0));
}

TEST_F(ComponentsRendering, DrawsTheBackgroundAndFogOfItsComponents)
{
    TTarnBackground background;
    background.SetSkyTopColor({0, 0, 1});
    // The same colour at the top and the equator leaves no gradient, so a corner pixel can be
    // compared exactly.
    background.SetSkyEquatorColor({0, 0, 1});
    background.SetGroundBottomColor({0, 1, 0});
    background.SetGroundEquatorColor({0, 1, 0});
    TTarnFog fog;
    fog.SetColor({1, 1, 1});
    fog.SetFogType(TFogType::ftLinear);
    fog.SetVisibilityRange(10);
    // A black box adds no brightness of its own: with linear fog over a range of 10, a distance of
    // 5 gives 5 / 10 of white, about 128.
    Put<TTarnBox>().SetColor({0, 0, 0, 1});
    Viewport.SetBackground(&background);
    Viewport.SetFog(&fog);
    Frame();
    SavePicture("components-background-fog");

    // The sky above, the ground below; the front of the box, 5 away, half way into the white fog.
    EXPECT_EQ(ColorAt(2, 148), TVector3Byte(0, 0, 255));
    EXPECT_EQ(ColorAt(2, 2), TVector3Byte(0, 255, 0));
    EXPECT_NEAR(ColorAt(100, 75).X, 128, 8);

    const TNodePtr<TX3DRootNode> exported = Viewport.InternalBuildNode("", TUrlProcessing::suNone);
    EXPECT_EQ(exported->FdChildren.Count(), 3u);
}

TEST_F(ComponentsRendering, ForgetsAFreedBackground)
{
    {
        // Destroyed while still set in the viewport, which must drop its pointer by itself; the
        // frame afterwards falls back to the plain background colour.
        TTarnBackground background;
        Viewport.SetBackground(&background);
        EXPECT_EQ(Viewport.Background(), &background);
    }
    EXPECT_EQ(Viewport.Background(), nullptr);
    Frame();
    EXPECT_EQ(ColorAt(2, 2), TVector3Byte(0, 0, 0));
}

} // namespace
} // namespace tarn
