/*
 * Checks what scene components hand over to X3D: primitives, text, image transforms, backgrounds,
 * fog, lights and their editor gizmos. A test sets properties and then reads nodes, without
 * drawing. Primitives, images and lights are read from what InternalBuildNodeInside returns, so a
 * changed property shows up after a fresh export; background and fog are read through their own
 * internal node. The gizmo tests also change two globals, the application mode and the counter of
 * excluded gizmos, and both have to be back in place afterwards.
 */
#include "base/ApplicationProperties.h"
#include "base/Guards.h"
#include "base/component/ComponentClass.h"
#include "images/Image.h"
#include "renderer/Scene.h"
#include "renderer/components/Background.h"
#include "renderer/components/EditorGizmo.h"
#include "renderer/components/Fog.h"
#include "renderer/components/ImageTransform.h"
#include "renderer/components/Lights.h"
#include "renderer/components/Primitives.h"
#include "renderer/components/Text.h"
#include "support/Warnings.h"
#include "x3d/graph/RootNode.h"
#include "x3d/nodes/cadgeometry/QuadSets.h"
#include "x3d/nodes/environmentaleffects/BackgroundNode.h"
#include "x3d/nodes/environmentaleffects/FogNode.h"
#include "x3d/nodes/lighting/DirectionalLightNode.h"
#include "x3d/nodes/lighting/SpotLightNode.h"
#include "x3d/nodes/rendering/CoordinateNode.h"
#include "x3d/nodes/rendering/LineAndPointSets.h"
#include "x3d/nodes/rendering/TriangleSets.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/shape/Materials.h"
#include "x3d/nodes/shape/ShapeNode.h"
#include "x3d/nodes/text/FontStyleNode.h"
#include "x3d/nodes/text/TextNode.h"
#include "x3d/nodes/texturing/ImageTextureNode.h"
#include "x3d/nodes/texturing/TextureCoordinateNode.h"
#include "x3d/nodes/texturing/TexturePropertiesNode.h"
#include "x3d/nodes/texturing/TextureTransformNode.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numbers>

namespace tarn {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr float HalfPi = std::numbers::pi_v<float> / 2;

/// What the primitive exports: a copy of its shape.
TNodePtr<TShapeNode> ShapeOf(const TTarnAbstractPrimitive& primitive)
{
    // The returned pointer takes its own hold on the node within this statement, before the
    // temporary it comes from is destroyed.
    return TNodePtr<TShapeNode>(NodeCast<TShapeNode>(primitive.InternalBuildNodeInside().Get()));
}

// A missing texture becomes a list that equals no expected file name, so the comparison reports it
// instead of dereferencing null.
std::vector<std::string> UrlOf(TX3DNode* texture)
{
    return texture ? NodeCast<TImageTextureNode>(texture)->Url() : std::vector<std::string>{"(none)"};
}

/// The material of what the primitive exports, which lives as long as the copy.
template <class TMaterial>
struct TExported {
    explicit TExported(const TTarnAbstractPrimitive& primitive) : Shape(ShapeOf(primitive))
    {
        Material = NodeCast<TMaterial>(Shape->Appearance()->Material());
    }

    TNodePtr<TShapeNode> Shape;
    TMaterial* Material;
};

// Takes one box through all the steps, so the blocks depend on the setters before them: the
// texture set under the physical material has to turn up in the unlit one and come back.
TEST(Primitive, MovesItsTexturesBetweenMaterialKindsAndScalesThemOnlyWhenAsked)
{
    TTarnBox box;
    {
        const TExported<TPhysicalMaterialNode> exported(box);
        ASSERT_TRUE(exported.Material);
        EXPECT_EQ(exported.Material->BaseColor(), Vector3(1, 1, 1));
        EXPECT_FALSE(exported.Material->BaseTexture());
        EXPECT_FALSE(exported.Shape->Appearance()->TextureTransform());
    }

    box.SetTexture("wall.png");
    // Alpha is opacity, while the material stores transparency: 0.25 becomes 1 - 0.25 = 0.75.
    box.SetColor({1, 0, 0, 0.25f});
    box.SetMaterial(TPrimitiveMaterial::pmUnlit);
    {
        const TExported<TUnlitMaterialNode> exported(box);
        ASSERT_TRUE(exported.Material);
        EXPECT_EQ(exported.Material->EmissiveColor(), Vector3(1, 0, 0));
        EXPECT_FLOAT_EQ(exported.Material->Transparency(), 0.75f);
        EXPECT_THAT(UrlOf(exported.Material->EmissiveTexture()), ElementsAre("wall.png"));
    }

    box.SetMaterial(TPrimitiveMaterial::pmPhysical);
    {
        const TExported<TPhysicalMaterialNode> exported(box);
        ASSERT_TRUE(exported.Material);
        EXPECT_THAT(UrlOf(exported.Material->BaseTexture()), ElementsAre("wall.png"));
    }
    box.SetTexture("");
    EXPECT_FALSE(TExported<TPhysicalMaterialNode>(box).Material->BaseTexture());

    box.SetTextureScale({2, 3});
    {
        const TExported<TPhysicalMaterialNode> exported(box);
        auto* scaled = NodeCast<TTextureTransformNode>(exported.Shape->Appearance()->TextureTransform());
        ASSERT_TRUE(scaled);
        EXPECT_EQ(scaled->Scale(), Vector2(2, 3));
    }
    // A scale of one takes the transform node away again, instead of leaving one that changes
    // nothing.
    box.SetTextureScale({1, 1});
    EXPECT_FALSE(ShapeOf(box)->Appearance()->TextureTransform());
}

// With axis Y the first size runs along Z and the second along X, so {4, 2} reaches from -2 to 2
// in Z and from -1 to 1 in X. With axis Z they run along X and Y.
TEST(Primitive, LaysAPlaneAcrossItsAxis)
{
    TTarnPlane plane;
    plane.SetSize({4, 2});
    // Exports anew on each call, so the second reading sees the new axis. The points are returned
    // by value, as `shape` lets go of their nodes.
    const auto corners = [&plane] {
        const TNodePtr<TShapeNode> shape = ShapeOf(plane);
        auto* quads = NodeCast<TQuadSetNode>(shape->Geometry());
        return NodeCast<TCoordinateNode>(quads->Coord())->Point();
    };
    EXPECT_THAT(corners(), ElementsAre(Vector3(-1, 0, -2), Vector3(-1, 0, 2), Vector3(1, 0, 2), Vector3(1, 0, -2)));
    plane.SetAxis(T3DAxis::Z);
    EXPECT_THAT(corners(), ElementsAre(Vector3(-2, -1, 0), Vector3(2, -1, 0), Vector3(2, 1, 0), Vector3(-2, 1, 0)));
}

TEST(Primitive, KeepsTheCollisionSphereOfASphere)
{
    TTarnSphere sphere;
    EXPECT_EQ(sphere.CollisionSphereRadius, 1);
    sphere.SetRadius(3);
    EXPECT_EQ(sphere.CollisionSphereRadius, 3);
}

TEST(Text, KeepsItsLinesInTheTextNode)
{
    TTarnText text;
    const auto exported = [&text] {
        const TNodePtr<TShapeNode> shape = ShapeOf(text);
        auto* node = NodeCast<TTextNode>(shape->Geometry());
        auto* style = NodeCast<TFontStyleNode>(node->FdFontStyle.Value());
        return std::tuple(node->FdString.Items(), node->FdSolid.Value(), style->Justify(), style->JustifyMinor());
    };
    EXPECT_TRUE(NodeCast<TUnlitMaterialNode>(ShapeOf(text)->Appearance()->Material()));
    EXPECT_EQ(exported(),
              std::tuple(std::vector<std::string>(), false, TX3DFontJustify::fjBegin, TX3DFontJustify::fjEnd));

    // The final line break ends the second line and starts no third, so joining the lines again
    // gives a caption without it.
    text.SetCaption("first\nsecond\n");
    EXPECT_THAT(text.Text(), ElementsAre("first", "second"));
    EXPECT_EQ(text.Caption(), "first\nsecond");
    text.SetVerticalAlignment(TVerticalPosition::vpTop);
    text.SetAlignment(THorizontalPosition::hpRight);
    EXPECT_EQ(exported(), std::tuple(std::vector<std::string>{"first", "second"}, false, TX3DFontJustify::fjEnd,
                                     TX3DFontJustify::fjBegin));
}

// Counts the calls, because a caption that was left out and one that was translated to itself
// would otherwise look the same.
TEST(Text, OffersOnlyACaptionThatIsThereAndMeantForTranslation)
{
    TTarnText text;
    int asked = 0;
    const TTarnComponent::TTranslatePropertyEvent translate = [&asked](TTarnComponent&, std::string_view name,
                                                                       const std::string& caption) {
        ++asked;
        EXPECT_EQ(name, "Caption");
        return caption == "Hello" ? std::string("Merhaba") : caption;
    };
    text.TranslateProperties(translate);
    EXPECT_EQ(asked, 0);
    text.SetCaption("Hello");
    text.TranslateProperties(translate);
    EXPECT_EQ(text.Caption(), "Merhaba");
    text.SetCaptionTranslate(false);
    text.TranslateProperties(translate);
    EXPECT_EQ(asked, 1);
}

TEST(Text, TurnsOffTheDistanceFieldOfItsFontOnceAndForgetsAFreedFont)
{
    TTarnText text;
    {
        // Without a file, so that switching the distance field off reads nothing.
        TTarnFont font;
        // Has to be on before the text gets the font, or there would be nothing to turn off or
        // warn about.
        font.SetDistanceField(true);
        TCapturedWarnings warnings;
        text.SetCustomFont(&font);
        text.SetCustomFont(&font);
        EXPECT_EQ(warnings.Texts().size(), 1u);
        EXPECT_FALSE(font.DistanceField());
        EXPECT_EQ(text.CustomFont(), &font);
    }
    // The text outlives the font, which ended with the block above, so a pointer that is not null
    // here would dangle.
    EXPECT_EQ(text.CustomFont(), nullptr);
}

/// The corners and texture coordinates that the image transform exports, and its boundary modes.
struct TImageQuad {
    explicit TImageQuad(const TTarnImageTransform& image)
    {
        // Holds the exported tree while the constructor reads it; corners and coordinates are
        // copied out and stay usable afterwards.
        const TNodeRef root = image.InternalBuildNodeInside();
        auto* shape = NodeCast<TShapeNode>(NodeCast<TX3DRootNode>(root.Get())->FdChildren.Item(0));
        auto* triangles = NodeCast<TIndexedTriangleSetNode>(shape->Geometry());
        Corners = NodeCast<TCoordinateNode>(triangles->Coord())->Point();
        TexCoords = NodeCast<TTextureCoordinateNode>(triangles->TexCoord())->Point();
        Visible = shape->Visible();
    }

    std::vector<TVector3> Corners;
    std::vector<TVector2> TexCoords;
    bool Visible;
};

// Gives its tests an image of 200 by 100 pixels; the expected sizes rest on that ratio of two to
// one.
class ImageTransform : public testing::Test {
protected:
    ImageTransform() { Image.LoadFromImage(std::make_shared<TRGBImage>(200, 100)); }

    TTarnImageTransform Image;
};

TEST_F(ImageTransform, PlacesOnePixelInEachUnitAroundItsPivot)
{
    EXPECT_EQ(Image.ImageWidth(), 200u);
    TImageQuad quad(Image);
    EXPECT_TRUE(quad.Visible);
    // The pivot starts in the middle, so 200 by 100 units reach from -100 to 100 and from -50 to
    // 50. Index 0 is the lower left corner and index 2 the upper right.
    EXPECT_THAT(quad.Corners,
                ElementsAre(Vector3(-100, -50, 0), Vector3(100, -50, 0), Vector3(100, 50, 0), Vector3(-100, 50, 0)));
    EXPECT_THAT(quad.TexCoords, ElementsAre(Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)));

    Image.SetPivot({0, 0});
    EXPECT_EQ(TImageQuad(Image).Corners[0], Vector3(0, 0, 0));
    Image.SetPivot({1, 1});
    EXPECT_EQ(TImageQuad(Image).Corners[2], Vector3(0, 0, 0));
}

TEST_F(ImageTransform, KeepsTheAspectRatioWhenOneSideIsGiven)
{
    Image.SetPivot({0, 0});
    // A side of zero is worked out from the other: width 4 gives 4 * 100 / 200 = 2, and height 1
    // gives 1 * 200 / 100 = 2. With both given, the image is stretched. The pivot at {0, 0} makes
    // corner 2 equal to the size.
    for (const auto& [size, corner] :
         {std::pair(Vector2(4, 0), Vector3(4, 2, 0)), std::pair(Vector2(0, 1), Vector3(2, 1, 0)),
          std::pair(Vector2(4, 4), Vector3(4, 4, 0))}) {
        Image.SetSize(size);
        EXPECT_EQ(TImageQuad(Image).Corners[2], corner) << size.X << " " << size.Y;
    }
}

TEST_F(ImageTransform, RepeatsAndShiftsTheImage)
{
    Image.SetPivot({0, 0});
    Image.SetRepeatImage({3, 1});
    TImageQuad quad(Image);
    // Repeating enlarges the quad instead of squeezing the image: 3 * 200 = 600 wide, with texture
    // coordinates that run to 3.
    EXPECT_EQ(quad.Corners[2], Vector3(600, 100, 0));
    EXPECT_EQ(quad.TexCoords[2], Vector2(3, 1));
}

TEST(ImageTransformWithoutImage, Hides)
{
    TTarnImageTransform image;
    EXPECT_EQ(image.ImageWidth(), 0u);
    TImageQuad quad(image);
    EXPECT_FALSE(quad.Visible);
    EXPECT_THAT(quad.Corners, testing::Each(Vector3(0, 0, 0)));
}

TEST(Background, BlendsTheGroundIntoTheSkyAcrossTheEquator)
{
    TTarnBackground background;
    // A reference to the background's own node, read again after the setters below; they have to
    // fill this node and not replace it.
    const TBackgroundNode& node = background.InternalBackgroundNode();
    // By default the blend reaches 0.0125 to either side of the equator. X3D counts sky angles
    // from straight up and ground angles from straight down, so the second ground angle and the
    // sky angle name the same line, and no gap is left. There is one more colour than there are
    // angles.
    EXPECT_THAT(node.SkyAngle(), ElementsAre(HalfPi - 0.0125f));
    EXPECT_THAT(node.GroundAngle(), ElementsAre(HalfPi - 0.0125f, HalfPi + 0.0125f));
    EXPECT_THAT(node.GroundColor(), ElementsAre(Vector3(0, 0, 0), Vector3(0.5f, 0.5f, 0.5f), Vector3(1, 1, 1)));
    EXPECT_THAT(node.FrontUrl(), IsEmpty());

    // Without a width there is no band: the second ground angle goes, together with its colour,
    // and both halves end at the equator.
    background.SetSmoothEquator(0);
    EXPECT_THAT(node.SkyAngle(), ElementsAre(HalfPi));
    EXPECT_THAT(node.GroundAngle(), ElementsAre(HalfPi));
    EXPECT_THAT(node.GroundColor(), ElementsAre(Vector3(0, 0, 0), Vector3(0.5f, 0.5f, 0.5f)));

    background.SetTexturePositiveZ("sky.png");
    EXPECT_THAT(node.FrontUrl(), ElementsAre("sky.png"));
    EXPECT_THAT(node.BackUrl(), IsEmpty());
}

TEST(Background, TurnsWithoutMakingItsRendererAgain)
{
    TTarnBackground background;
    TBackgroundRenderer* renderer = background.InternalBackgroundRenderer();
    // Stops here when there is no renderer, as two null pointers would pass the comparison below.
    ASSERT_TRUE(renderer);
    background.SetRotation({1, 0, 0, 1});
    EXPECT_EQ(background.InternalBackgroundRenderer(), renderer);
}

TEST(Fog, FillsItsNode)
{
    TTarnFog fog;
    EXPECT_EQ(fog.InternalFogNode().VisibilityRange(), 100);
    EXPECT_EQ(fog.InternalFogNode().FogType(), TFogType::ftExponential);
    fog.SetVisibilityRange(7);
    fog.SetColor({1, 0, 0});
    EXPECT_EQ(fog.InternalFogNode().VisibilityRange(), 7);
    EXPECT_EQ(fog.InternalFogNode().Color(), Vector3(1, 0, 0));
}

TEST(Light, MakesADirectionalLightGlobal)
{
    TTarnDirectionalLight light;
    auto copy = light.InternalBuildNodeInside();
    auto* node = NodeCast<TDirectionalLightNode>(copy.Get());
    ASSERT_TRUE(node);
    // In X3D a directional light reaches just its own group unless this is set, so the component
    // has to set it to light the rest of the world.
    EXPECT_TRUE(node->Global());
    EXPECT_EQ(node->Intensity(), 1);
}

TEST(Light, KeepsItsShadowsAndNotTheTransformsInTheBasicSection)
{
    const TComponentClass& light = TTarnSpotLight::StaticClass();
    EXPECT_TRUE(light.FindProperty("Shadows")->Sections.Contains(TPropertySection::psBasic));
    EXPECT_FALSE(light.FindProperty("CastShadows")->Sections.Contains(TPropertySection::psBasic));
    EXPECT_FALSE(light.FindProperty("RenderLayer")->Sections.Contains(TPropertySection::psBasic));
}

TEST(Light, CastsShadowVolumesOnlyWhenAsked)
{
    TTarnSpotLight light;
    const auto shadows = [&light] {
        auto copy = light.InternalBuildNodeInside();
        auto* node = NodeCast<TSpotLightNode>(copy.Get());
        return std::pair(node->ShadowVolumesMain(), node->ShadowVolumes());
    };
    // One property drives both flags of the node, and switching it off clears both again.
    EXPECT_EQ(shadows(), std::pair(false, false));
    light.SetShadows(true);
    EXPECT_EQ(shadows(), std::pair(true, true));
    light.SetShadows(false);
    EXPECT_EQ(shadows(), std::pair(false, false));
}

/// The points of the lines that a light's gizmo draws; empty outside design mode.
std::vector<TVector3> GizmoLines(const TTarnTransform& light)
{
    // Searches the light's children for a gizmo and the gizmo's for a scene, and stops at the
    // first found. The first shape in that scene has to hold a line set.
    for (size_t i = 0; i < light.Count(); ++i)
        if (auto* gizmo = dynamic_cast<TInternalTarnEditorGizmo*>(&light.Item(i)))
            for (size_t j = 0; j < gizmo->Count(); ++j)
                if (auto* scene = dynamic_cast<TTarnScene*>(&gizmo->Item(j))) {
                    auto* shape = NodeCast<TShapeNode>(scene->RootNode()->FdChildren.Item(0));
                    auto* lines = NodeCast<TLineSetNode>(shape->Geometry());
                    return NodeCast<TCoordinateNode>(lines->Coord())->Point();
                }
    return {};
}

TEST(EditorGizmo, DrawsTheConeOfASpotLightInDesignMode)
{
    {
        // Design mode lasts until this block ends. The light below it is made with the former mode
        // back in place, and so draws no gizmo.
        const TScopedValue designing(TarnApplicationMode, TTarnApplicationMode::appDesign);
        TTarnSpotLight light;
        // The rim lies 10 units from the tip at a default half angle of pi / 4: 10 * sin(pi / 4) =
        // 7.0710678. The points go in pairs, from the tip to one of four places on the rim.
        constexpr float edge = 7.0710678f;
        const auto isCone =
            ElementsAre(Vector3(0, 0, 0), Vector3(0, edge, -edge), Vector3(0, 0, 0), Vector3(0, -edge, -edge),
                        Vector3(0, 0, 0), Vector3(edge, 0, -edge), Vector3(0, 0, 0), Vector3(-edge, 0, -edge));
        EXPECT_THAT(GizmoLines(light), isCone);
        light.SetCutOffAngle(0.5f);
        EXPECT_NEAR(GizmoLines(light)[1].Y, 10 * std::sin(0.5f), 1e-4f);
    }
    TTarnSpotLight light;
    light.SetCutOffAngle(0.5f);
    EXPECT_THAT(GizmoLines(light), IsEmpty());
}

TEST(EditorGizmo, HidesFromAPerspectiveCameraWithinAUnit)
{
    struct TCase {
        bool Orthographic;
        TVector3 Camera;
        bool Rendered;
    };
    // The gizmo stands at the origin, so the camera's Z is its distance: 0.9 hides it and 1.1 does
    // not. An orthographic camera shows it even at distance 0.
    for (const TCase& c :
         {TCase{false, {0, 0, 0.9f}, false}, TCase{false, {0, 0, 1.1f}, true}, TCase{true, {0, 0, 0}, true}})
        EXPECT_EQ(TInternalTarnEditorGizmo::ShouldGizmoBeRendered(c.Orthographic, {}, c.Camera), c.Rendered)
            << c.Camera.Z;
}

TEST(EditorGizmo, TakesNoRoomWhileTheWorldIsMeasured)
{
    TTarnTransform parent;
    TInternalTarnEditorGizmo& gizmo = parent.Create<TInternalTarnEditorGizmo>();
    parent.Add(gizmo);
    gizmo.SetTranslation({5, 0, 0});
    EXPECT_EQ(parent.BoundingBox(), TBox3D({4.5f, -0.5f, -0.5f}, {5.5f, 0.5f, 0.5f}));
    // The counter is global, so it has to go down again or later tests would measure without
    // gizmos. EXPECT carries on after a failure and so still reaches the decrement, which ASSERT
    // would skip.
    ++GizmosExcludedFromBoundingBox;
    EXPECT_TRUE(parent.BoundingBox().IsEmpty());
    --GizmosExcludedFromBoundingBox;
}

} // namespace
} // namespace tarn
