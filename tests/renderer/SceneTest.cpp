/*
 * Draws small scenes, written as text, into a picture of 64 by 64 pixels and checks the pixels,
 * statistics and warnings that come back. Unlit, At and Quad build pieces of text that tests join
 * and pass to Render or Load; a further Render then shows what a change between two frames did.
 * Tests of a frame for an image draw an ordinary frame first and demand the same bytes from
 * PictureForImage. Passes and Backgrounds repeat their tests on several pipelines, and
 * ShadowVolumes adds a lit floor for casters to darken.
 */
#include "base/text/Format.h"
#include "images/CompositeImage.h"
#include "images/Image.h"
#include "images/ImageFiles.h"
#include "images/Register.h"
#include "renderer/CubeMapCapture.h"
#include "renderer/SceneRendering.h"
#include "renderer/cache/RendererCache.h"
#include "scene/shadows/ShadowMaps.h"
#include "scene/shapes/Shape.h"
#include "scene/shapes/ShapeTreeGroups.h"
#include "support/TemporaryFolder.h"
#include "support/Warnings.h"
#include "x3d/graph/GeneratedTextureFunctionality.h"
#include "x3d/nodes/geometry3d/PrimitiveNodes.h"
#include "x3d/nodes/grouping/SwitchNode.h"
#include "x3d/nodes/grouping/TransformNode.h"
#include "x3d/nodes/rendering/CoordinateNode.h"
#include "x3d/nodes/shape/Materials.h"
#include "x3d/nodes/tarnengine/EffectNode.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numeric>
#include <random>

namespace tarn {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// The colour is pasted in as the start of the material's fields, so it may bring more of them
// along, as "1 0 0 transparency 0.5" does. The default Box is 2 units wide, so its front face lies
// at Z = 1. Being unlit, the shape shows its colour as it is given, whatever lights there are.
std::string Unlit(const std::string& color, const std::string& geometry = "Box {}")
{
    return "Shape { appearance Appearance { material UnlitMaterial { emissiveColor " + color + " } } geometry " +
           geometry + " }\n";
}

// The children go into a bracketed list, so several shapes may be joined in one string. The text
// begins with the node's type, so a caller can put a DEF name before it, as in "DEF Wall " +
// At(...).
std::string At(const std::string& translation, const std::string& children)
{
    return "Transform { translation " + translation + " children [ " + children + " ] }\n";
}

// A square of half a unit with its lower left corner at the origin, so its middle is at (0.25,
// 0.25). Its corners run counterclockwise as seen from the camera, and it is solid by default, so
// it vanishes when seen from behind. The material is lit: a fixed colour needs an emissive colour
// with a black diffuse one.
std::string Quad(const std::string& material)
{
    return "Shape { appearance Appearance { material Material { " + material +
           " } } geometry IndexedFaceSet { coordIndex [0 1 2 3]"
           " coord Coordinate { point [0 0 0, 0.5 0 0, 0.5 0.5 0, 0 0.5 0] } } }\n";
}

class Passes : public TScenePipelinesTest {};
TEST_F(TSceneRenderingTest, EqualBoxesShareBuffersUntilOneChanges)
{
    Render("Transform { translation -2 0 0 children Shape { geometry Box {} } }"
           "Transform { translation 2 0 0 children Shape { geometry Box {} } }");
    EXPECT_EQ(RendererCache().ShapesCount(), 1u);

    // The second box now reaches up to Y = 3 while the first still ends at Y = 1. A height of 2.5
    // tells them apart: had the change gone into the shared buffers, both points would be white.
    NodeCast<TBoxNode>(&Scene.Shapes().TraverseList()[1]->OriginalGeometry())->SetSize({2, 6, 2});
    Render();
    EXPECT_THAT(ColorAt({2, 2.5f, 0}), IsRgb(255, 255, 255));
    EXPECT_THAT(ColorAt({-2, 2.5f, 0}), IsRgb(0, 0, 0));
}

TEST_F(TSceneRenderingTest, AFrameForAnImageDrawsALongDrawInPiecesToTheSamePicture)
{
    // Two layers of 105,800 small triangles each, so that a long draw is split within each of them. The second
    // covers the left half of the first from in front of it and the right half from behind, so the depths and
    // colours of the first pieces must have stayed for the later ones.
    constexpr int Quads = 230;
    std::string points, colors, index;
    for (const int layer : {0, 1}) {
        for (int row = 0; row <= Quads; ++row) {
            for (int column = 0; column <= Quads; ++column) {
                const float x = -3 + 6.0f * float(column) / Quads;
                // The layers swap places at X = 0: green is in front at 0.5 on the left and behind
                // red at -0.5 on the right.
                const float z = layer == 0 ? 0 : (x < 0 ? 0.5f : -0.5f);
                points += std::to_string(x) + " " + std::to_string(-3 + 6.0f * float(row) / Quads) + " " +
                          std::to_string(z) + ",";
                colors += layer == 0 ? "1 0 0," : "0 1 0,";
            }
        }
        // The second layer's points follow the 231 * 231 = 53,361 of the first, so its indices
        // start there.
        const int first = layer * (Quads + 1) * (Quads + 1);
        for (int row = 0; row < Quads; ++row) {
            for (int column = 0; column < Quads; ++column) {
                // Two triangles share the diagonal of a cell, both counterclockwise. The first
                // cell has corner 0 and above 231, which gives 0 1 232 and 0 232 231.
                const int corner = first + row * (Quads + 1) + column, above = corner + Quads + 1;
                for (const int point : {corner, corner + 1, above + 1, corner, above + 1, above})
                    index += std::to_string(point) + " ";
            }
        }
    }
    // Culled triangles are drawn in longer pieces than those of both sides.
    for (const std::string solid : {"TRUE", "FALSE"}) {
        Load(Unlit("0 0 0", "IndexedTriangleSet { solid " + solid + " index [" + index +
                                "] coord Coordinate { point [" + points + "] } color Color { color [" + colors +
                                "] } }"));

        Render();
        // Both frames come from the same context and the same loaded scene, so they are compared
        // byte for byte, without the tolerance that IsRgb grants.
        const std::vector<TVector4Byte> whole = Picture();
        EXPECT_EQ(PictureForImage(), whole) << solid;
        EXPECT_THAT(ColorAt({-1.5f, 0, 0.5f}), IsRgb(0, 255, 0)) << solid;
        EXPECT_THAT(ColorAt({1.5f, 0, 0}), IsRgb(255, 0, 0)) << solid;
    }
}

/// More than 120,000 triangles a tenth of a pixel wide over the default picture, at Z = 0: in each pixel they lie
/// around its centre, or between it and the next centres up and to the right, so that they fill no pixel. Those of
/// every other layer lie around the centres of the pixels where `around` is true. Large triangles come before, among
/// and after them: in white in front of them, in blue at their depth and in grey behind. With `indexed`, the triangles
/// share their corners; with `shuffled` too, they come in no order, as those of a polygon soup do.
std::string TinyTriangles(bool indexed, const std::function<bool(int, int)>& around, const std::string& appearance,
                          bool shuffled = false)
{
    // These make 64 * 64 * 30 = 122,880 tiny triangles over a grid of 321 * 321 points.
    constexpr int Pixels = 64, Layers = 30, Steps = 5;
    // A point every fifth of a pixel, from the lower left corner of the picture.
    std::vector<std::string> points, colors;
    for (int row = 0; row <= Pixels * Steps; ++row)
        for (int column = 0; column <= Pixels * Steps; ++column) {
            // A pixel is an eighth of a unit and a step a fifth of that, 1/40. Column 320
            // therefore lands on X = 4, the right edge of the picture.
            points.push_back(FormatDot("{} {} 0", -4 + column / 40.0, -4 + row / 40.0));
            // Neighbouring points differ in colour, so the gradient in a pixel tells which
            // triangle filled it.
            colors.push_back(FormatDot("{} {} 0", column % 3 / 2.0, row % 2));
        }
    const auto point = [](int x, int y) { return y * (Pixels * Steps + 1) + x; };
    // The corners of the large triangles are appended to the grid, from index 321 * 321 = 103,041
    // on. Each has a colour at the same index: points and colours must stay equally long, since
    // one index picks from both.
    const int large = int(points.size());
    for (const char* corner : {"-4 -4 0.5", "-1 -4 0.5", "-4 4 0.5", "-2 -3 0", "3 -3 0", "-2 3 0", "-9 -9 -0.5",
                               "20 -9 -0.5", "-9 20 -0.5"})
        points.push_back(corner);
    for (const char* color : {"1 1 1", "0 0 1", "0.5 0.5 0.5"})
        colors.insert(colors.end(), 3, color);

    std::vector<int> corners = {large, large + 1, large + 2};
    for (int layer = 0; layer < Layers; ++layer) {
        // The blue triangle shares its depth with the tiny ones, so where they meet the order of
        // drawing settles the colour. Placing it after 15 of the 30 layers shows whether that
        // order was kept on either side of it.
        if (layer == Layers / 2)
            corners.insert(corners.end(), {large + 3, large + 4, large + 5});
        for (int y = 0; y < Pixels; ++y)
            for (int x = 0; x < Pixels; ++x) {
                // From 0.4 to 0.8 of the pixel, or from 0.6 to 1.
                const int start = layer % 2 == 0 && around(x, y) ? 2 : 3;
                // A pixel's centre is at 0.5 of its width. With start 2 the legs run from 0.4 to
                // 0.8, and the slanted side is where x + y = 1.2, so the centre, with a sum of 1,
                // is inside. With start 3 the triangle begins at 0.6 and misses it.
                const int left = x * Steps + start, bottom = y * Steps + start;
                corners.insert(corners.end(), {point(left, bottom), point(left + 2, bottom), point(left, bottom + 2)});
            }
    }
    corners.insert(corners.end(), {large + 6, large + 7, large + 8});
    if (shuffled) {
        // Grouping the indices by three moves whole triangles and leaves the order of corners
        // within each as it was. The fixed seed makes the same order within a run for every use.
        std::vector<std::array<int, 3>> triangles(corners.size() / 3);
        std::memcpy(triangles.data(), corners.data(), corners.size() * sizeof(int));
        std::ranges::shuffle(triangles, std::mt19937(5));
        std::memcpy(corners.data(), triangles.data(), corners.size() * sizeof(int));
    }

    std::string geometry;
    const auto list = [&](const auto& items) {
        std::string text;
        for (const auto& item : items)
            text += FormatDot("{},", item);
        return text;
    };
    if (indexed) {
        geometry = "IndexedTriangleSet { index [" + list(corners) + "] coord Coordinate { point [" + list(points) +
                   "] } color Color { color [" + list(colors) + "] } }";
    } else {
        std::vector<std::string> cornerPoints, cornerColors;
        // Here no corner is shared: each index is replaced by its own copy of the point and the
        // colour, in the order of the triangles, so the list itself carries that order.
        for (const int corner : corners) {
            cornerPoints.push_back(points[corner]);
            cornerColors.push_back(colors[corner]);
        }
        geometry = "TriangleSet { coord Coordinate { point [" + list(cornerPoints) + "] } color Color { color [" +
                   list(cornerColors) + "] } }";
    }
    // Goes in right behind the first brace, which opens the geometry node in both forms. Both
    // sides are then drawn.
    geometry.insert(geometry.find('{') + 1, " solid FALSE ");
    return "Shape { appearance Appearance { material UnlitMaterial {} " + appearance + " } geometry " + geometry + " }";
}

TEST_F(TSceneRenderingTest, AFrameForAnImageLeavesOutOnlyTrianglesThatFillNoPixel)
{
    // Shuffled, each vertex is placed in the window once beforehand.
    for (const auto& [indexed, shuffled] : {std::pair(true, false), std::pair(false, false), std::pair(true, true)}) {
        // Two pixels in three get triangles around their centres. The rest stay uncovered, so what
        // lies behind them must show.
        Load(TinyTriangles(
            indexed, [](int x, int y) { return (x + 2 * y) % 3 != 0; }, "", shuffled));
        Render();
        const std::vector<TVector4Byte> whole = Picture();
        EXPECT_EQ(PictureForImage(), whole) << indexed << shuffled;
        EXPECT_THAT(ColorAt({-3, 0, 0.5f}), IsRgb(255, 255, 255)) << indexed << shuffled;
        // This point falls on pixel (60, 60), since (3.5 / 4 + 1) * 32 = 60. There (60 + 2 * 60) %
        // 3 is 0, so no tiny triangle fills it and the grey one behind is seen.
        EXPECT_THAT(ColorAt({3.5f, 3.5f, 0}), IsRgb(128, 128, 128)) << indexed << shuffled;
    }
}

TEST_F(TSceneRenderingTest, AFrameForAnImageLeavesOutNoTriangleWhereAnEffectMovesTheVertices)
{
    // Four fifths of a pixel up and to the right, onto the centres that the triangles missed.
    Load(TinyTriangles(
        true, [](int, int) { return false; },
        R"(effects Effect { language "GLSL" parts EffectPart { type "VERTEX" url "data:text/plain,
                            void PLUG_vertex_object_space(inout vec4 vertex_object, inout vec3 normal_object)
                            { vertex_object.xy += vec2(0.1); }" } })"));
    Render();
    const std::vector<TVector4Byte> whole = Picture();
    // Every tiny triangle begins at 0.6 of a pixel and misses its centre. Moved by 0.1 units, or
    // 0.8 pixels, it spans 1.4 to 1.8, which is around the next centre. Grey here would mean that
    // triangles were dropped by the places they had before the effect.
    EXPECT_NE(ColorAt({2.5f, 2.5f, 0}), TVector3Byte(128, 128, 128));
    EXPECT_EQ(PictureForImage(), whole);
}

TEST_F(TSceneRenderingTest, AFrameForAnImageKeepsEverySliverThatFillsAPixel)
{
    // Slivers a few pixels long whose third corner lies from a billionth of a pixel to half a pixel off the line
    // through the other two, from corners on the pixel centres and between them, with both sides drawn. Where back
    // faces are culled, the rasterizer itself may take a sliver whose area is within its rounding for a back face in
    // one batch and not in another, so that its picture depends on how the draw is split.
    std::mt19937 random(6);
    std::uniform_real_distribution<double> unit(0, 1);
    std::string points, colors;
    constexpr double Pixel = 1.0 / 8;
    for (int sliver = 0; sliver < 100'000; ++sliver) {
        // Half of the slivers start exactly on a pixel centre, where rounding decides most
        // delicately; the others start up to half a pixel away from one, by the same amount on
        // both axes.
        const double shift = unit(random) < 0.5 ? unit(random) - 0.5 : 0;
        const double x = (std::floor(unit(random) * 64) + 0.5 + shift - 32) * Pixel;
        const double y = (std::floor(unit(random) * 64) + 0.5 + shift - 32) * Pixel;
        const double angle = 2 * Pi * unit(random), length = (0.3 + 12 * unit(random)) * Pixel;
        // The exponent, not the distance, is drawn evenly, from -9 to -0.3, so that slivers a
        // billionth of a pixel wide come up as often as those of a tenth. An even draw of the
        // distance would give hardly any thin ones.
        const double off = std::pow(10, -9 + 8.7 * unit(random)) * Pixel, along = unit(random);
        const double dx = length * std::cos(angle), dy = length * std::sin(angle), z = unit(random) - 0.5;
        // The third corner goes some way along the first side and then `off` at right angles to
        // it, along (-sin, cos). As `off` is positive, the corners turn counterclockwise before
        // any rounding.
        points += FormatDot("{} {} {},{} {} {},{} {} {},", x, y, z, x + dx, y + dy, z + 0.01 * (unit(random) - 0.5),
                            x + along * dx - off * std::sin(angle), y + along * dy + off * std::cos(angle), z);
        const std::string color = FormatDot("{} {} {},", unit(random), unit(random), unit(random));
        // One colour for the three corners keeps each sliver flat, so a pixel shows which sliver
        // filled it.
        colors += color + color + color;
    }
    Load("Shape { appearance Appearance { material UnlitMaterial {} } geometry TriangleSet { solid FALSE "
         "coord Coordinate { point [" +
         points + "] } color Color { color [" + colors + "] } } }");
    Render();
    const std::vector<TVector4Byte> whole = Picture();
    EXPECT_EQ(PictureForImage(), whole);
}

TEST_F(TSceneRenderingTest, AFrameForAnImageKeepsTheOrderOfTrianglesThatMayShareAPixel)
{
    // Half transparent triangles of a few pixels and some of a few dozen, over one another in no order, in a soup whose
    // corners lie all over its list: where two of them share a pixel, which was drawn first changes its colour.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0, 1);
    constexpr int Triangles = 50'000;
    constexpr double Pixel = 1.0 / 8;
    // A random place in the lists for each of the 150,000 corners. Points and colours are
    // scattered by it, while the index list below still names the triangles in the order 0, 1, 2,
    // so the order of drawing is known although the points are not in it.
    std::vector<uint32_t> placeOf(3 * Triangles);
    std::iota(placeOf.begin(), placeOf.end(), 0);
    std::ranges::shuffle(placeOf, random);
    std::vector<std::string> points(placeOf.size()), colors(placeOf.size());
    std::string index;
    for (int triangle = 0; triangle < Triangles; ++triangle) {
        // One triangle in fifty spreads over up to 40 pixels, which is 1,000 large ones among
        // 49,000 that spread over up to 3. The size bounds the random offset of each corner from
        // (x, y).
        const double size = (triangle % 50 == 0 ? 40 : 3) * Pixel;
        const double x = (unit(random) * 64 - 32) * Pixel, y = (unit(random) * 64 - 32) * Pixel;
        const std::string color = FormatDot("{} {} {}", unit(random), unit(random), unit(random));
        for (int corner = 0; corner < 3; ++corner) {
            const uint32_t place = placeOf[3 * triangle + corner];
            points[place] = FormatDot("{} {} 0", x + size * unit(random), y + size * unit(random));
            colors[place] = color;
            index += FormatDot("{},", place);
        }
    }
    const auto list = [](const std::vector<std::string>& items) {
        std::string text;
        for (const std::string& item : items)
            text += item + ",";
        return text;
    };
    Load("Shape { appearance Appearance { material UnlitMaterial { transparency 0.5 } } geometry IndexedTriangleSet { "
         "solid FALSE index [" +
         index + "] coord Coordinate { point [" + list(points) + "] } color Color { color [" + list(colors) +
         "] } } }");
    Render();
    const std::vector<TVector4Byte> whole = Picture();
    // Order shows in the colour: over black, half transparent red and then green gives (64, 128,
    // 0), but green and then red gives (128, 64, 0). Equal pictures thus mean that triangles
    // sharing a pixel kept their order.
    EXPECT_EQ(PictureForImage(), whole);
}

TEST_ON_ALL_PIPELINES(Passes);

TEST_P(Passes, BlendFromBackToFrontOverOpaqueShapes)
{
    // The nearest shape stands first in the file and the opaque one last, so drawing in the order
    // of the file would mix the colours wrongly.
    Render(At("0 0 3", Unlit("1 0 0 transparency 0.5")) + Unlit("0 1 0 transparency 0.5") +
           At("0 0 -3", Unlit("0 0 1")));

    // Blue is (0, 0, 255); half of green over it gives (0, 128, 128), and half of red over that
    // gives (128, 64, 64). With red before green it would be (64, 128, 64).
    EXPECT_THAT(ColorAt(), IsRgb(128, 64, 64));
    EXPECT_EQ(Statistics.ShapesRendered, 3);
    EXPECT_EQ(Statistics.ShapesRenderedBlending, 2);
    EXPECT_TRUE(RenderContext->DepthBufferUpdate());
}

TEST_P(Passes, AnInterpolatorMovesTheTrianglesThatDrawTheirPointsWhereTheyLie)
{
    // A unit square, with normals of its own, that the interpolator moves from X = -3 to X = 2.
    const auto square = [](float left) {
        // Six points for two triangles without an index, from `left` to `left` + 1. The trailing
        // comma lets the two key values be joined as they are.
        const std::string l = std::to_string(left), r = std::to_string(left + 1);
        return l + " -0.5 0, " + r + " -0.5 0, " + r + " 0.5 0, " + l + " -0.5 0, " + r + " 0.5 0, " + l + " 0.5 0, ";
    };
    // The sensor and the routes do nothing unless the scene processes events.
    Scene.SetProcessEvents(true);
    Load("DEF T TimeSensor { loop TRUE cycleInterval 2 } "
         "DEF I CoordinateInterpolator { key [0 1] keyValue [" +
         square(-3) + square(2) + "] } " +
         Unlit("1 0 0", "TriangleSet { coord DEF C Coordinate { point [" + square(-3) +
                            "] } normal Normal { vector [0 0 1, 0 0 1, 0 0 1, 0 0 1, 0 0 1, 0 0 1] } }") +
         "ROUTE T.fraction_changed TO I.set_fraction ROUTE I.value_changed TO C.set_point");

    // The square's place is read from the field after each frame, so the test follows the points
    // as the route set them and need not know on which frame the sensor starts.
    const TMFVec3f& points = Scene.Node<TCoordinateNode>("C").FdPoint;
    float farthest = -3;
    for (int frame = 0; frame < 6; ++frame) {
        Render(0.25f);
        const float left = points.Items()[0].X;
        farthest = std::max(farthest, left);
        EXPECT_THAT(ColorAt({left + 0.5f, 0, 0}), IsRgb(255, 0, 0)) << frame;
        // The square first covered X from -3 to -2. Once its left edge is past -1.5, the point at
        // -2.5 must be black again, or triangles were left at their old place.
        if (left > -1.5f) {
            EXPECT_THAT(ColorAt({-2.5f, 0, 0}), IsRgb(0, 0, 0)) << frame;
        }
    }
    // Six frames of 0.25 seconds are 1.5 of the 2 second cycle. The square moves 5 units a cycle,
    // so it gets to -3 + 5 * 0.75 = 0.75 at most. The check makes sure that it moved at all.
    EXPECT_GT(farthest, 0);
}

TEST_P(Passes, BlendModeGivesFactorsAndConstantColor)
{
    Render(R"(Shape { geometry Box {} appearance Appearance { alphaMode "BLEND" material UnlitMaterial {}
                blendMode BlendMode { srcFactor "CONSTANT_COLOR" destFactor "ZERO" color 1 0.5 0 } } })");
    // The white box is multiplied by the constant (1, 0.5, 0), and the factor ZERO drops what was
    // there before. The box is opaque, so the alpha mode has to ask for blending.
    EXPECT_THAT(ColorAt(), IsRgb(255, 128, 0));
}

TEST_P(Passes, WireframeEffects)
{
    Load(Unlit("1 0 0", "Box { size 4 4 0.1 }"));
    Scene.RenderOptions().SetWireframeColor({0, 1, 0});
    // Off the edges of the front face and off both of its diagonals, so no line of the wireframe
    // passes here.
    const TVector3 withinFace = {1, 0, 0};

    Scene.RenderOptions().SetWireframeEffect(TWireframeEffect::weWireframeOnly);
    Render();
    EXPECT_THAT(ColorAt(withinFace), IsRgb(0, 0, 0));
    // The face is 4 units or 32 pixels wide, so its outline alone has about 128 pixels. The wires
    // take the material's red here; the green set above appears only in the next mode.
    EXPECT_GT(CountPixels(Context.Rect(), {255, 0, 0, 255}), 100u);

    Scene.RenderOptions().SetWireframeEffect(TWireframeEffect::weSolidWireframe);
    Render();
    EXPECT_THAT(ColorAt(withinFace), IsRgb(255, 0, 0));
    EXPECT_GT(CountPixels(Context.Rect(), {0, 255, 0, 255}), 100u);
    // An offset left on would shift the depths of whatever is drawn next.
    EXPECT_FALSE(RenderContext->PolygonOffset().Enabled);
}

TEST_P(Passes, BatchingSavesDrawCallsAndKeepsThePicture)
{
    std::string quads = "Fog { color 0 0 1 visibilityRange 30 } DirectionalLight { direction 1 0 -1 color 1 0 0 }";
    // Ten rows of ten quads, 0.75 apart, from -3.75 to 3: quad 37 goes to column 7 and row 3, at
    // (1.5, -1.5). Quads are 0.5 wide, so none touch.
    for (int i = 0; i < 100; ++i)
        quads += At(std::to_string(i % 10 * 0.75 - 3.75) + " " + std::to_string(i / 10 * 0.75 - 3.75) + " 0", Quad(""));
    // The light and the fog belong to the turned scene. A merged shape must still be lit and
    // fogged through that rotation, or its picture differs from the unmerged one.
    Scene.SetRotation({0, 0, 1, std::numbers::pi_v<float>});
    Render(quads);
    const std::vector<TVector4Byte> unmerged = Picture();
    EXPECT_EQ(Statistics.DrawCalls, 100);

    ShapesRenderer.DynamicBatching = true;
    ShapesRenderer.PrepareResources();
    // The second frame checks that merging again, after the first frame used the merged shape,
    // gives the same result.
    for (int frame = 0; frame < 2; ++frame) {
        Render();
        EXPECT_EQ(Statistics.DrawCalls, 1);
        EXPECT_TRUE(Picture() == unmerged);
    }

    // Materials that differ cannot share one draw, so each quad keeps its own.
    Render(Quad("shininess 0.1") + At("1 0 0", Quad("shininess 0.9")));
    EXPECT_EQ(Statistics.DrawCalls, 2);
}

TEST_P(Passes, AReflectedHighlightFallsOffByTheReflectedLight)
{
    // The light comes in at 60 degrees from the right, and the eye looks at each quad 8.5 degrees off its normal: the
    // reflected light meets it at 68.5 degrees on the left, the half way vector the normal at 25.7 on the right. Fixed
    // function looks along the axis everywhere, and has only the half way highlight, to four times the power.
    const auto quad = [](const char* x, const char* reflected) {
        return At(std::string(x) + " 0 0",
                  "Shape { shading \"PHONG\" appearance Appearance { material Material { diffuseColor 0 0 0 "
                  "specularColor 1 1 1 shininess 0.0078125 reflectedHighlight " +
                      std::string(reflected) +
                      " } } geometry IndexedFaceSet { coordIndex [0 1 2 3]"
                      " coord Coordinate { point [-0.5 -0.5 0, 0.5 -0.5 0, 0.5 0.5 0, -0.5 0.5 0] } } }");
    };
    Render("NavigationInfo { headlight FALSE } DirectionalLight { direction -0.866025 0 -0.5 }" + quad("-1.5", "TRUE") +
           quad("1.5", "FALSE"));
    // The shininess of 0.0078125 is 1/128, which makes the power 1, so a highlight is the plain
    // cosine. With shaders, cos 68.5° * 255 is about 94 and cos 25.7° * 255 about 230. Fixed
    // function has the half way vector at 30° for both quads: 0.866 * 255 is 221, and to the
    // fourth power 143.
    const bool fixedFunction = GetParam() == TGLRequestCapabilities::rcForceFixedFunction;
    EXPECT_THAT(ColorAt({-1.5f, 0, 0}), fixedFunction ? IsRgb(143, 143, 143) : IsRgb(94, 94, 94));
    EXPECT_THAT(ColorAt({1.5f, 0, 0}), fixedFunction ? IsRgb(221, 221, 221) : IsRgb(230, 230, 230));
}

TEST_P(Passes, BatchingKeepsApartTheShapesThatAMirrorPlaces)
{
    // Solid quads: a merged shape, drawn unplaced, would turn to the camera the backs of those that a mirror places.
    const std::string red = Quad("emissiveColor 1 0 0 diffuseColor 0 0 0");
    const std::string mirrored = "Transform { scale -1 1 1 children " + red + " }";
    Load(At("1 0 0", mirrored) + At("2 0 0", mirrored) + At("-1 0 0", red) + At("-2 0 0", red));
    ShapesRenderer.DynamicBatching = true;
    ShapesRenderer.PrepareResources();
    // The scene's own mirror places the plain quads mirrored, and the others twice.
    for (const TVector3 sceneScale : {TVector3(1, 1, 1), TVector3(-1, 1, 1)}) {
        SCOPED_TRACE(sceneScale.X);
        Scene.SetScale(sceneScale);
        Render();
        // In the unmirrored scene the two plain quads merge and the two mirrored ones stay single,
        // 1 + 2 draws. In the mirrored scene none merge, which leaves 4.
        EXPECT_EQ(Statistics.DrawCalls, sceneScale.X > 0 ? 3 : 4);
        // The quads cover 0.5 to 1 and 1.5 to 2 on either side of X = 0. That layout is
        // symmetrical, so the same four middles serve both scales. A quad seen from its back would
        // be culled and leave black.
        for (const float x : {-1.75f, -0.75f, 0.75f, 1.75f})
            EXPECT_THAT(ColorAt({x, 0.25f, 0}), IsRgb(255, 0, 0)) << x;
    }
}

TEST_P(Passes, BatchingKeepsTheOrderOfBlendedShapes)
{
    const std::string red = Quad("emissiveColor 1 0 0 diffuseColor 0 0 0 transparency 0.5");
    const std::string green = Quad("emissiveColor 0 1 0 diffuseColor 0 0 0 transparency 0.5");
    ShapesRenderer.DynamicBatching = true;
    Render(red + At("0 0 0.1", red) + At("0 0 0.2", green) + At("0 0 0.3", red));

    // From back to front the shapes are red, red, green, red. The first two are neighbours and
    // merge; the last may not join them across the green one.
    EXPECT_EQ(Statistics.DrawCalls, 3);
    // Red goes 128, then 191; green halves it to (96, 128, 0), and the last red gives (175, 64,
    // 0). Had the three reds been merged and drawn first, the result would be (112, 128, 0).
    EXPECT_THAT(ColorAt({0.25f, 0.25f, 0}), IsRgb(175, 64, 0));
}

TEST_P(Passes, BatchingLeavesAloneShapesWhoseListsDoNotAgree)
{
    // Fewer texture coordinates than points, and no points at all.
    const std::string uneven = "Shape { geometry IndexedFaceSet { coordIndex [0 1 2 3] coord Coordinate {"
                               " point [0 0 0, 1 0 0, 1 1 0, 0 1 0] } texCoord TextureCoordinate {"
                               " point [0 0, 1 0, 1 1] } } }\n";
    const std::string pointless = "Shape { geometry IndexedFaceSet { coordIndex [0 1 2 3] } }\n";
    ShapesRenderer.DynamicBatching = true;
    Render(pointless + uneven + At("-2 0 0", uneven) + pointless);

    // One draw for each uneven shape, since they may not be merged, and none for the shapes
    // without points, which stand both before and after them.
    EXPECT_EQ(Statistics.DrawCalls, 2);
    EXPECT_THAT(ColorAt({0.5f, 0.5f, 0}), IsRgb(255, 255, 255));
    EXPECT_THAT(ColorAt({-1.5f, 0.5f, 0}), IsRgb(255, 255, 255));
}

class Backgrounds : public TScenePipelinesTest {};
TEST_ON_ALL_PIPELINES(Backgrounds);

TEST_P(Backgrounds, SkyAndGroundNeverComeNearer)
{
    Render("Background { skyColor [0 0 1] groundColor [0 1 0, 0 1 0] groundAngle [1.5708] }");
    // The ground reaches up to 1.5708, a right angle from straight down, so it meets the sky at
    // the horizon, in the middle of the picture.
    EXPECT_THAT(ColorAt({0, 1, 0}), IsRgb(0, 0, 255));
    EXPECT_THAT(ColorAt({0, -1, 0}), IsRgb(0, 255, 0));

    const std::vector<TVector4Byte> fromOrigin = Picture();
    // A move this large would change the picture at once if the background took the camera's
    // position and not just its rotation.
    View.Translation = {0, 1000, 0};
    Render();
    EXPECT_TRUE(Picture() == fromOrigin);
}

TEST_P(Backgrounds, ImagesAreUprightAndUnmirrored)
{
    // In quarters, as the texture below; row 0 is the bottom one. Big enough for smooth sampling inside each.
    TRGBImage image(8, 8);
    const TVector3Byte colors[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    // Picks the colour by quarter: pixel (5, 6) gives 1 + 1 * 2 = 3, white, in the upper right.
    for (uint32_t y = 0; y < 8; ++y)
        for (uint32_t x = 0; x < 8; ++x)
            *image.PixelPtr(x, y) = colors[x / 4 + y / 4 * 2];
    RegisterImages();
    // Kept for the whole test, because the file must still be there when the first background
    // loads it.
    const TTemporaryFolder folder;
    SaveImage(image, folder.Path("front.png"));

    const std::string texture = R"(PixelTexture { image 2 2 3 0xFF0000 0x00FF00 0x0000FF 0xFFFFFF
        textureProperties TextureProperties { magnificationFilter "NEAREST_PIXEL" } })";
    for (const std::string& background :
         {"Background { frontUrl \"file://" + folder.Path("front.png") + "\" }",
          "TextureBackground { frontTexture " + texture + " }", "ImageBackground { texture " + texture + " }"}) {
        SCOPED_TRACE(background);
        Render(background + Unlit("1 0 1"));
        EXPECT_THAT(ColorAt({-3, -3, 0}), IsRgb(255, 0, 0));
        EXPECT_THAT(ColorAt({3, -3, 0}), IsRgb(0, 255, 0));
        EXPECT_THAT(ColorAt({-3, 3, 0}), IsRgb(0, 0, 255));
        // The box in the middle proves that shapes are drawn over the background and not hidden by
        // it.
        EXPECT_THAT(ColorAt(), IsRgb(255, 0, 255));
    }
}

class SceneRendering : public TSceneRenderingTest {};

TEST_F(SceneRendering, AFailedPassLeavesBlendingAndDepthWritesAsTheyWere)
{
    Load(Unlit("1 0 0 transparency 0.5"));
    // No enumerator has this value, so the pass fails part way, after the material's transparency
    // has sent the shape down the blended path. The state that blending changes must be restored
    // on the way out of the exception as well.
    Scene.RenderOptions().SetWireframeEffect(static_cast<TWireframeEffect>(99));
    EXPECT_THROW(Render(), EInternalError);
    EXPECT_TRUE(RenderContext->DepthBufferUpdate());
    EXPECT_FALSE(glIsEnabled(GL_BLEND));

    Scene.RenderOptions().SetWireframeEffect(TWireframeEffect::weNormal);
    Render();
    EXPECT_THAT(ColorAt(), IsRgb(128, 0, 0));
}

TEST_F(SceneRendering, ATextureThatFailsToRenderLeavesNoShapeOutOfLaterFrames)
{
    // The braces of the appearance are left open here, and the strings below add the texture, if
    // there is one, and close them.
    const std::string red = "appearance Appearance { material UnlitMaterial { emissiveColor 1 0 0 } ";
    const std::string greenNonCaster =
        At("3 0 0", "Shape { appearance Appearance { shadowCaster FALSE"
                    " material UnlitMaterial { emissiveColor 0 1 0 } } geometry Box {} }");
    for (const std::string& redBox :
         {"Shape { " + red + "texture GeneratedCubeMapTexture { update \"ALWAYS\" size 16 } } geometry Box {} }",
          "Shape { " + red + "texture RenderedTexture { update \"ALWAYS\" dimensions [16 16 3] } } geometry Box {} }",
          "SpotLight { location 0 0 5 direction 0 0 -1 shadows TRUE } Shape { " + red + "} geometry Box {} }"}) {
        SCOPED_TRACE(redBox);
        Load(redBox + greenNonCaster);
        const TRenderFromViewFunction render = World.InternalRenderEverythingEvent;
        // Render draws the main view by calling RenderFromView itself. This function is reached
        // only when the world asks for a view of its own, so the error strikes while a texture or
        // a shadow map is being made.
        World.InternalRenderEverythingEvent = [](TRenderingCamera&) { throw EError("Out of memory"); };
        EXPECT_THROW(Render(), EError);

        // A frame that renders no texture shows what the failed one left.
        World.InternalRenderEverythingEvent = {};
        Render();
        // What the failed texture holds is left open, so only a strong red is asked for. The green
        // box casts no shadow and so has no part in a shadow map; if the failure kept it left out,
        // it would be missing here.
        EXPECT_GT(ColorAt().X, 100);
        EXPECT_THAT(ColorAt({3, 0, 0}), IsRgb(0, 255, 0));
        // Puts the working function back for the next kind of texture.
        World.InternalRenderEverythingEvent = render;
    }
}

TEST_F(SceneRendering, BackgroundWithUnpairedColorsWarnsAndDraws)
{
    TCapturedWarnings warnings;
    Render("Background { skyColor [1 0 0, 1 0 0, 0 1 0] skyAngle [1] groundColor [0 0 1] groundAngle [1] }");

    // Two colours go with one angle. The sky has three and the ground one, so each is warned
    // about.
    EXPECT_THAT(warnings.Texts(), ElementsAre(HasSubstr("Sky must have exactly"), HasSubstr("Ground must have")));
    // The view spans about 22 degrees either side of the horizon, beyond the sky's angle of 1
    // radian, where the second red takes over. Neither the spare green nor the ground's blue may
    // appear.
    EXPECT_EQ(CountPixels(Context.Rect(), {255, 0, 0, 255}), 64u * 64);
}

TEST_F(SceneRendering, AnglesAtThePolesLeaveTheLastColorToFillTheSphere)
{
    // Bands of half a turn, or none, at the zenith or the nadir; the sky's and the ground's alike.
    const std::pair<const char*, TVector4Byte> cases[] = {
        {"skyAngle 0 skyColor [1 0 0, 0 0 1]", {0, 0, 255, 255}},
        {"skyAngle 3.14 skyColor [0 0 1, 0 0 1]", {0, 0, 255, 255}},
        {"skyAngle [0 3.14] skyColor [1 0 0, 0 0 1, 0 0 1]", {0, 0, 255, 255}},
        {"skyAngle [0.03 3.12] skyColor [0 1 0, 0 1 0, 0 1 0]", {0, 255, 0, 255}},
        {"skyColor 1 0 0 groundAngle [0 3.14] groundColor [0 1 0, 0 1 0, 0 1 0]", {0, 255, 0, 255}},
    };
    // The camera looks at the horizon and sees neither pole, so one colour must fill all 4,096
    // pixels. A band at a pole that was stretched or turned inside out would cover some of them.
    for (const auto& [background, color] : cases) {
        Render(std::string("Background { ") + background + " }");
        EXPECT_EQ(CountPixels(Context.Rect(), color), 64u * 64) << background;
    }
}

TEST_F(SceneRendering, PointPropertiesScaleThePointSize)
{
    // Draws a single white point with the given properties and returns how many pixels it fills,
    // which stands for its area.
    const auto dot = [&](const std::string& properties) {
        Render("Shape { appearance Appearance { pointProperties PointProperties { " + properties +
               " } } geometry PointSet { coord Coordinate { point 0 0 0 } color Color { color 1 1 1 } } }");
        return CountPixels(Context.Rect(), {255, 255, 255, 255});
    };
    const size_t plain = dot("");
    EXPECT_GE(plain, 1u);
    // The factor alone sizes the points; bounds that the file gives hold it.
    EXPECT_GE(dot("pointSizeScaleFactor 5"), 20 * plain);
    // The upper bound cuts 5 down to 2, and the lower one on the next line raises 1 to 3. Each
    // must match the point that has this size without bounds.
    EXPECT_EQ(dot("pointSizeScaleFactor 5 pointSizeMaxValue 2"), dot("pointSizeScaleFactor 2"));
    EXPECT_EQ(dot("pointSizeScaleFactor 1 pointSizeMinValue 3 pointSizeMaxValue 4"), dot("pointSizeScaleFactor 3"));
}

TEST_F(SceneRendering, ConcaveFacesLeaveTheirNotchesEmptyAtAnyScale)
{
    // An L, and a dart whose quad must be cut along the diagonal that lies inside it.
    const TVector2 corners[] = {{0, 0}, {3, 0},        {3, 1.5f},      {1.5f, 1.5f},   {1.5f, 3},
                                {0, 3}, {-2.5f, 2.5f}, {-3.1f, -3.5f}, {-2.5f, -2.9f}, {-1.9f, -3.5f}};
    const auto faces = [&](float size) {
        // The first six points make the L and the last four the dart. Neither is convex, which the
        // field must say for the faces to be cut properly.
        std::string geometry = "IndexedFaceSet { convex FALSE solid FALSE coordIndex [0 1 2 3 4 5 -1 6 7 8 9] "
                               "coord Coordinate { point [";
        for (const TVector2& corner : corners)
            geometry += FormatDot("{} {} 0, ", corner.X * size, corner.Y * size);
        return Unlit("1 1 1", geometry + "] } }");
    };

    Render(faces(1));
    for (const TVector3& inside : {Vector3(0.5f, 0.5f, 0), Vector3(2.5f, 0.5f, 0), Vector3(0.5f, 2.5f, 0),
                                   Vector3(-2.5f, 0, 0), Vector3(-2.5f, -2.5f, 0)})
        EXPECT_THAT(ColorAt(inside), IsRgb(255, 255, 255)) << inside.ToString();
    // The first two points lie in the L's missing corner, the third between the dart's two tails,
    // below its inner corner at Y = -2.9. Cutting the dart from tail to tail would fill that gap.
    for (const TVector3& notch : {Vector3(2.5f, 2.5f, 0), Vector3(2, 2, 0), Vector3(-2.5f, -3.3f, 0)})
        EXPECT_THAT(ColorAt(notch), IsRgb(0, 0, 0)) << notch.ToString();

    // Small coordinates, enlarged by the transformation, must be cut the same way.
    const std::vector<TVector4Byte> picture = Picture();
    // The products are the same as before, but the areas in the file's own units are a million
    // times smaller. A fixed limit for a flat triangle would drop these or cut them differently.
    Render("Transform { scale 1000 1000 1000 children " + faces(0.001f) + " }");
    EXPECT_EQ(Picture(), picture);
}

TEST_F(SceneRendering, CullsByFrustumDistanceAndVisibility)
{
    // Of the four boxes one is in the middle, one far outside the right edge, one straight ahead
    // but 60 units from the camera, and one is invisible. The first and the third are left to
    // draw.
    Load(Unlit("1 0 0") + At("50 0 0", Unlit("1 0 0")) + At("0 0 -50", Unlit("1 0 0")) +
         "Shape { visible FALSE geometry Box {} }");
    for (const bool withOctree : {false, true}) {
        Scene.SetPreciseCollisions(withOctree);
        Scene.DistanceCulling = 0;
        Render();
        Render();
        EXPECT_EQ(Statistics.ShapesRendered, 2);

        // The box at Z = -50 is farther than 20 from the camera and drops out, although it is
        // inside the frustum.
        Scene.DistanceCulling = 20;
        Render();
        EXPECT_EQ(Statistics.ShapesRendered, 1);
        EXPECT_TRUE(Scene.WasVisible());
    }

    View.Direction = {0, 0, 1};
    Render();
    // Looking the other way, the scene still counts as visible, since it is switched on, but
    // nothing of it is drawn.
    EXPECT_EQ(Statistics.ScenesVisible, 1);
    EXPECT_EQ(Statistics.ScenesRendered, 0);
    EXPECT_FALSE(Scene.WasVisible());
}

TEST_F(SceneRendering, VisibilitySensorHearsThatTheWholeSceneLeftTheView)
{
    Scene.SetProcessEvents(true);
    // The route writes the sensor's output to the group's bboxDisplay, where the test can read it.
    // That field starts as FALSE, so TRUE below means that an event arrived.
    Render(R"(DEF V VisibilitySensor { size 1 1 1 } DEF G Group { bboxDisplay FALSE children Shape { geometry Box {} } }
              ROUTE V.isActive TO G.bboxDisplay)");
    const auto& active = *Scene.Field("G", "bboxDisplay").As<TSFBool>();
    EXPECT_TRUE(active.Value());

    // Now the scene lies wholly behind the camera and none of its shapes is drawn. The sensor must
    // be told even so, not merely when a shape near it is visited.
    View.Direction = {0, 0, 1};
    Render();
    EXPECT_FALSE(active.Value());
}

TEST_F(SceneRendering, OcclusionCullingDrawsOnlyTheBoxOfAHiddenShape)
{
    ShapesRenderer.OcclusionCulling = true;
    Render("DEF Wall " + At("0 0 3", Unlit("1 0 0", "Box { size 5 5 0.1 }")) + Unlit("0 1 0", "Sphere {}"));
    // Whether a shape is hidden is learnt from a query made in an earlier frame, so the second
    // frame is the first that can leave the sphere out.
    Render();
    // The wall is the one shape drawn; of the sphere, just its box is drawn for the query.
    EXPECT_EQ(Statistics.ShapesRendered, 1);
    EXPECT_EQ(Statistics.BoxesOcclusionQueriedCount, 1);

    Scene.Node<TTransformNode>("Wall").SetTranslation({0, 0, -3});
    // The first frame after the move may still go by the old answer, that the sphere is hidden.
    // The second has the new one.
    Render();
    Render();
    EXPECT_THAT(ColorAt(), IsRgb(0, 255, 0));
}

TEST_F(SceneRendering, ShapesPreparedOnFirstDrawGetTheirTextures)
{
    const TScopedValue lazily(PrepareShapesOnFirstDraw, true);
    Render(R"(DEF S Switch { whichChoice 0 children [ Shape { geometry Box {} }
        Shape { geometry Box {} appearance Appearance { texture PixelTexture { image 1 1 3 0x00FF00 } } } ] })");
    // The textured box was not drawn in the first frame, so it is prepared only now. Its texture
    // must be ready within this same frame, or the box would come out white.
    Scene.Node<TSwitchNode>("S").SetWhichChoice(1);
    Render();
    EXPECT_THAT(ColorAt(), IsRgb(0, 255, 0));
}

TEST_F(SceneRendering, RenderedTextureIsReadyForTheFirstFrameAndFollowsChanges)
{
    Render(R"(Transform { translation 100 0 1 children Shape { geometry Box {}
            appearance Appearance { material DEF M UnlitMaterial { emissiveColor 1 0 0 } } } }
        Shape { geometry Box {} appearance Appearance { texture RenderedTexture { update "ALWAYS" dimensions [16 16 3]
            viewpoint Viewpoint { position 100 0 4 } } } })");
    // The box at X = 100 is out of the main view and is seen through the texture alone. Its face
    // is 2 units from the viewpoint, whose default angle shows 0.83 units to each side, so red
    // fills the whole texture.
    EXPECT_THAT(ColorAt(), IsRgb(255, 0, 0));

    Scene.Node<TUnlitMaterialNode>("M").SetEmissiveColor({0, 0, 1});
    Render();
    EXPECT_THAT(ColorAt(), IsRgb(0, 0, 255));
}

TEST_F(SceneRendering, GeneratedCubeMapShowsTheSurroundingsButNotItsOwnShape)
{
    Render(R"(Background { skyColor 0 0 1 }
        Shape { appearance Appearance { texture DEF Map GeneratedCubeMapTexture { update "NEXT_FRAME_ONLY" size 16 } }
                geometry Box { solid FALSE texCoord TextureCoordinateGenerator { mode "WORLDSPACEREFLECTIONVECTOR" } } })" +
           At("0 0 20", Unlit("0 1 0", "Box { size 30 30 1 }")));

    // The green wall stands behind the camera, so it can be seen only as a reflection in the front
    // face. The map is taken from within the box, and the box is not solid, so if it were drawn
    // into its own map its inside would hide the wall.
    EXPECT_THAT(ColorAt(), IsRgb(0, 255, 0));
    // One update was asked for; after it the field returns to none, or the map would be rendered
    // in every frame.
    EXPECT_EQ(Scene.Node("Map").GenTexFunctionality()->TextureUpdate(), TTextureUpdate::upNone);
}

TEST_F(SceneRendering, ShadowMapWithoutALightWarnsOnce)
{
    TCapturedWarnings warnings;
    Render(R"(Shape { geometry Box {} appearance Appearance { texture GeneratedShadowMap { update "ALWAYS" } } })");
    Render();
    EXPECT_THAT(warnings.Texts(), testing::Contains(HasSubstr("light = NULL or incorrect")).Times(1));
}

TEST_F(SceneRendering, LightsCastingShadowsPastTheBoundLightWithoutAndAreSaidOnce)
{
    // Each light's map would take a texture unit and a varying of the box, more than its shader could link.
    const uint32_t bound = ShadowMapsBound().value();
    std::string lights;
    for (uint32_t i = 0; i < bound + 3; ++i)
        lights += "SpotLight { location 0 0 5 direction 0 0 -1 shadows TRUE intensity 0.05 } ";
    TCapturedWarnings warnings;
    Render(lights + "Shape { appearance Appearance { material Material { diffuseColor 1 1 1 } } geometry Box {} }");
    // Makes the scene work its lights out again. The warnings must not be repeated, which the
    // exact list below checks.
    Scene.ChangedAll();
    Render();

    // A shape takes lights up to its bound, the headlight first, and of those fewer maps still.
    const uint32_t lit = Scene.RenderOptions().MaxLightsPerShape() - 1;
    const uint32_t received = GLFeatures->ShadowMapsOfOneShape();
    EXPECT_THAT(warnings.Texts(),
                ElementsAre(FormatDot("Shadow Maps: Light \"SpotLight\" casts shadows from {} places, "
                                      "but a scene makes at most {} shadow maps: 3 of them light "
                                      "without shadows",
                                      bound + 3, bound),
                            FormatDot("Shadow Maps: Shape \"//Box\" is lit by {} lights that cast shadows, but a shape "
                                      "receives at most {} shadow maps: {} of them light it without shadows",
                                      lit, received, lit - received)));
    // The shape is given the maps of the whole scene, not merely those that it can receive at
    // once.
    EXPECT_EQ(Scene.Shapes().TraverseList()[0]->InternalShadowMaps.size(), bound);
    // All of them light the face that they see, which nothing shadows.
    EXPECT_GT(ColorAt({0, 0, 1}).X, 200);
    // White light on a white face must stay grey, with green and blue equal to red. A light that
    // had lost its map and wrongly sampled another texture could tint it.
    EXPECT_THAT(ColorAt({0, 0, 1}), IsRgb(ColorAt({0, 0, 1}).X, ColorAt({0, 0, 1}).X, ColorAt({0, 0, 1}).X));
}

TEST_F(SceneRendering, CubeMapCaptureLooksAlongEachAxis)
{
    Render(At("5 0 0", Unlit("1 0 0")) + At("0 0 -5", Unlit("0 0 1")));
    const TMatrix4 projection = RenderContext->ProjectionMatrix();
    // Taken from the origin, between the two boxes, through the function that also draws the main
    // view.
    const auto cube = GLCaptureCubeMapComposite(8, {}, World.InternalRenderEverythingEvent, 0.1f, 100);

    const auto middle = [&](TCubeMapSide side) {
        // Seen from the origin, a box's face is 2 units wide at a distance of 4, a quarter of the
        // side's width. It covers pixels 3 and 4 of the 8, so (4, 4) is on it.
        return *dynamic_cast<TRGBImage&>(cube->CubeMapImage(side)).PixelPtr(4, 4);
    };
    EXPECT_THAT(middle(TCubeMapSide::csPositiveX), IsRgb(255, 0, 0));
    EXPECT_THAT(middle(TCubeMapSide::csNegativeX), IsRgb(0, 0, 0));
    EXPECT_THAT(middle(TCubeMapSide::csNegativeZ), IsRgb(0, 0, 255));
    // The capture sets a projection of its own for the sides and must put the former one back.
    EXPECT_TRUE(RenderContext->ProjectionMatrix() == projection);
}

TEST_F(SceneRendering, CountsOnlyTheScreenEffectsThatWork)
{
    const auto effect = [](const std::string& fields, const std::string& code) {
        return "ScreenEffect { " + fields + R"( shaders ComposedShader { language "GLSL"
            parts ShaderPart { type "FRAGMENT" url "data:text/plain,)" +
               code + "\" } } }\n";
    };
    const std::string good = "void main() { gl_FragColor = vec4(1.0); }";
    // One effect is switched off, one does not compile and one works. The last alone counts, so it
    // gets index 0, and it is also the one that needs depths.
    Load(effect("enabled FALSE", good) + effect("", "nonsense") + effect("needsDepth TRUE", good));

    TCapturedWarnings warnings;
    EXPECT_EQ(Scene.InternalScreenEffectsCount(), 1u);
    // Asked again, since the failure must be remembered: a second attempt to compile would add a
    // second warning.
    EXPECT_EQ(Scene.InternalScreenEffectsCount(), 1u);
    EXPECT_THAT(warnings.Texts(), ElementsAre(HasSubstr("Cannot use GLSL shader for ScreenEffect")));
    EXPECT_TRUE(Scene.InternalScreenEffectsNeedDepth());
    EXPECT_NO_THROW(Scene.InternalScreenEffects(0));
    EXPECT_THROW(Scene.InternalScreenEffects(1), EInternalError);
}

TEST_F(SceneRendering, SetEffectsReplacesThoseOfTheRoot)
{
    const auto effect = MakeNode<TEffectNode>();
    TEffectNode* const effects[] = {effect.Get()};
    // Nothing has been loaded yet, so there is no root node to take the effects.
    EXPECT_THROW(Scene.SetEffects(effects), EError);

    Load("DEF G Group {} Effect {}");
    Scene.SetEffects(effects);
    // The Effect from the file is gone and the new one stands before the group, which is kept.
    EXPECT_THAT(Scene.RootNode()->FdChildren.Items(), ElementsAre(effect.Get(), &Scene.Node("G")));
}

TEST_F(SceneRendering, GlobalLightsReachOtherScenesAndTheirOwnOnlyOnce)
{
    const std::string white =
        "Shape { geometry Box {} appearance Appearance { material Material { diffuseColor 1 1 1 } } }";
    Load("NavigationInfo { headlight FALSE } DirectionalLight { global TRUE intensity 0.25 }" + At("-2 0 0", white));
    Scene.SetCastGlobalLights(true);
    {
        TTarnScene other;
        other.Load(ModelFromText(ClassicFile(At("2 0 0", white))));
        other.SetCastGlobalLights(true);
        World.Add(other);
        Render();
        // A quarter of the light gives 64 on a face that it meets head on. In the first scene the
        // light is both its own and global; counted twice, it would give 128.
        EXPECT_THAT(ColorAt({-2, 0, 1}), IsRgb(64, 64, 64));
        EXPECT_THAT(ColorAt({2, 0, 1}), IsRgb(64, 64, 64));

        World.SetMainScene(&other);
        // The new main scene says nothing about a headlight, unlike the first one, which turned it
        // off, so the world's default headlight is used.
        EXPECT_EQ(World.InternalHeadlight(), &World.HeadlightNode());
    }
    // The second scene ended with the block above. The world must have dropped it from its list
    // and as the main scene, or it would keep pointing to an object that is gone.
    EXPECT_THAT(World.InternalScenesCastGlobalLights(), ElementsAre(&Scene));
    EXPECT_EQ(World.MainScene(), nullptr);
    EXPECT_EQ(World.InternalHeadlight(), nullptr);
}

/// A floor in the plane Z = 0, lit from high above X = 0, with a caster between the two.
class ShadowVolumes : public TSceneRenderingTest {
protected:
    // The light is passed without its closing brace; the fields that make it the main light for
    // shadow volumes are added here, and then the brace. Lit by red and glowing in blue, the floor
    // shows (255, 0, 128) in the light and (0, 0, 128) in a shadow, so a shadow cannot be mistaken
    // for a floor that is missing.
    void RenderCaster(const std::string& light, const std::string& caster)
    {
        Render("NavigationInfo { headlight FALSE }" + light +
               " global TRUE shadowVolumes TRUE shadowVolumesMain TRUE }" +
               R"(Shape { geometry Rectangle2D { size 20 20 }
                          appearance Appearance { material Material { diffuseColor 1 1 1 emissiveColor 0 0 0.5 } } })" +
               caster);
    }

    static inline const std::string Point = "PointLight { color 1 0 0 location 0 0 1000 radius 2000";
    static inline const std::string Directional = "DirectionalLight { color 1 0 0 direction 0 0 -1";
};

TEST_F(ShadowVolumes, DarkenTheFloorFromOutsideAndFromInsideTheShadow)
{
    for (const std::string& light : {Point, Directional}) {
        for (const float cameraX : {-2.0f, 2.0f}) {
            SCOPED_TRACE(light + std::to_string(cameraX));
            // The caster is at Z = 20, behind the camera, and its shadow covers X from about 1 to
            // 3 all the way down. At X = 2 the camera is inside that shadow and at -2 outside it;
            // the two cases are counted differently but must look alike.
            View.Translation = {cameraX, 0, 14};
            RenderCaster(light, "DEF Caster " + At("2 0 20", Unlit("0 1 0")));
            EXPECT_THAT(ColorAt({2, 0, 0}), IsRgb(0, 0, 128));
            EXPECT_THAT(ColorAt({-2, 0, 0}), IsRgb(255, 0, 128));

            // Moving the caster must move its shadow as well. A volume kept from the first frame
            // would leave both points as they were.
            Scene.Node<TTransformNode>("Caster").SetTranslation({-2, 0, 20});
            Render();
            EXPECT_THAT(ColorAt({2, 0, 0}), IsRgb(255, 0, 128));
            EXPECT_THAT(ColorAt({-2, 0, 0}), IsRgb(0, 0, 128));
        }
    }
}

TEST_F(ShadowVolumes, CastersInViewLeaveTheirOwnLitFacesLit)
{
    // With 0.01 the box is drawn by the blended pass, yet its colour changes by less than IsRgb
    // tolerates, so both rounds share their expected values.
    for (const std::string transparency : {"0", "0.01"}) {
        SCOPED_TRACE(transparency);
        RenderCaster("DirectionalLight { color 1 0 0 direction 1 0 -1",
                     At("-2 0 3", "Shape { geometry Box { size 1 1 1 } appearance Appearance { material Material {"
                                  " diffuseColor 1 1 1 transparency " +
                                      transparency + " } } }"));
        // The light falls at 45 degrees, so the box at X = -2, 3 units above the floor, casts its
        // shadow around X = -2 + 3 = 1. Lit surfaces get cos 45° * 255 = 180.
        EXPECT_THAT(ColorAt({1, 0, 0}), IsRgb(0, 0, 128));
        EXPECT_THAT(ColorAt({1, 2, 0}), IsRgb(180, 0, 128));
        // The box's own top face must not be darkened by the volume that starts at the box.
        EXPECT_THAT(ColorAt({-2, 0, 3.5f}), IsRgb(180, 0, 0));
    }

    ShadowVolumeRenderer.DebugRender = true;
    Render();
    // The debug drawing shows the volumes themselves, and the green in the shadow, which neither
    // the floor nor the light has, comes from it.
    EXPECT_GT(ColorAt({1, 0, 0}).Y, 50);
    EXPECT_EQ(ShadowVolumeRenderer.Counts().Casters, 2u);
}

TEST_F(ShadowVolumes, OpenShapesCastWhenTheSceneIsSaidToBeClosed)
{
    // A lone rectangle has open edges and would cast nothing. This option has the renderer take
    // the shapes as closed without checking.
    Scene.RenderOptions().SetWholeSceneManifold(true);
    RenderCaster(Point, At("2 0 20", Unlit("0 1 0", "Rectangle2D {}")));
    EXPECT_THAT(ColorAt({2, 0, 0}), IsRgb(0, 0, 128));
}

TEST_F(ShadowVolumes, OpenShapesAndThoseBehindTheLightCastNothing)
{
    // The cylinder lacks its top and is therefore open; the box is closed but lies at Z = 2000,
    // beyond the light at 1000. Both are above the middle of the floor, so a shadow from either
    // would show there.
    RenderCaster(Point, At("0 0 20", Unlit("0 1 0", "Cylinder { top FALSE }")) + At("0 0 2000", Unlit("0 1 0")));
    EXPECT_THAT(ColorAt(), IsRgb(255, 0, 128));
    // The floor and both shapes are counted as casters, even though no shadow falls.
    EXPECT_EQ(ShadowVolumeRenderer.Counts().Casters, 3u);
}

} // namespace
} // namespace tarn
