/*
 * Draws small models, written as X3D text, through TRenderer into a window of 64 by 64 pixels and
 * compares the picture with colours worked out by hand. A test loads a model, perhaps sets options
 * or changes nodes, draws, and then reads pixels, statistics, the renderer's cache or the captured
 * warnings. Drawing clears the picture and the statistics, whereas options, render mode, cache and
 * warnings carry over within a test, so the order of its steps matters. Tests of
 * TRendererPipelines run once per pipeline. The last ones look at the mirror camera, merging,
 * collecting and sorting without reading pixels.
 */
#include "base/Guards.h"
#include "base/text/Format.h"
#include "images/Image.h"
#include "renderer/batching/Mergeability.h"
#include "renderer/passes/ShapesCollector.h"
#include "renderer/pipeline/CollectedShape.h"
#include "renderer/pipeline/PipelineFixture.h"
#include "renderer/textures/GeneratedTextureResources.h"
#include "renderer/textures/TextureCamera.h"
#include "transform/TestWorld.h"
#include "x3d/nodes/grouping/TransformNode.h"
#include "x3d/nodes/instantreality/RenderedTextureNode.h"
#include "x3d/nodes/rendering/CoordinateNode.h"
#include "x3d/nodes/shape/ShapeNode.h"
#include "x3d/nodes/tarnengine/SkinGpuLimits.h"
#include "x3d/nodes/tarnengine/SkinNode.h"
#include "x3d/nodes/texturing/PixelTextureNode.h"

#include <gmock/gmock.h>

namespace tarn {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Keeps the two pixels of an image from blending. Column 24 of 64 reads at about 0.38, where
// linear filtering between centres at 0.25 and 0.75 would already mix in a quarter of the right
// pixel.
const std::string Nearest = R"(textureProperties TextureProperties { magnificationFilter "NEAREST_PIXEL" })";
/// Red on the left, green on the right.
const std::string RedGreen = " PixelTexture { image 2 1 3 0xFF0000 0x00FF00 " + Nearest + " } ";
const std::string Mapped = "texCoord TextureCoordinate { point [0 0, 1 0, 1 1, 0 1] }";

// The OpenGL fixture comes first among the bases, so it is constructed before the scene and
// renderer and destroyed after them. The second class below pairs them the same way, for tests
// that run once.
class TRendererPipelines : public TPipelinesTest, public TPipelineFixture {};
TEST_ON_ALL_PIPELINES(TRendererPipelines);

class TRendererTest : public TOpenGLTest, public TPipelineFixture {};

TEST_P(TRendererPipelines, DrawsEachFeatureAndLeavesNothingOfItBehind)
{
    const auto cubeSide = [](const std::string& side, const std::string& color) {
        return side + " PixelTexture { image 1 1 3 " + color + " } ";
    };
    // The quad's normal points along +Z and picks the back side, the one blue side among red ones,
    // so a wrong direction shows as red.
    const std::string cubeMap = "texture ComposedCubeMapTexture { " + cubeSide("back", "0x0000FF") +
                                cubeSide("front", "0xFF0000") + cubeSide("left", "0xFF0000") +
                                cubeSide("right", "0xFF0000") + cubeSide("top", "0xFF0000") +
                                cubeSide("bottom", "0xFF0000") + "}";
    // Colours expected at columns 24 and 40, either side of the middle. The light of 0.5 halves
    // the diffuse colour to 128, 64, 0. A texture shift of 0.5 swaps the halves: 0.38 reads at
    // 0.88, and 0.63 at 1.13, which wraps to 0.13. Adding blue turns red into 255, 0, 255. Alpha
    // 0x40 is about 0.25, under the mask's cutoff, so the black background stays. The clip plane
    // keeps X above zero. Linear fog with a range of 20, seen from 10 away, mixes white and blue
    // equally.
    const struct {
        std::string Model;
        TVector3Integer Left, Right;
    } cases[] = {
        {"DirectionalLight { intensity 0.5 } Shape { appearance Appearance { material Material { diffuseColor 1 0.5 0 "
         "ambientIntensity 0 } }" +
             Quad() + "}",
         {128, 64, 0},
         {128, 64, 0}},
        {UnlitQuad("", "color Color { color [0 1 1] } colorPerVertex FALSE"), {0, 255, 255}, {0, 255, 255}},
        {UnlitQuad("texture" + RedGreen, Mapped), {255, 0, 0}, {0, 255, 0}},
        {UnlitQuad("texture" + RedGreen), {255, 0, 0}, {0, 255, 0}},
        {UnlitQuad("textureTransform TextureTransform { translation 0.5 0 } texture" + RedGreen, Mapped),
         {0, 255, 0},
         {255, 0, 0}},
        {UnlitQuad("texture MultiTexture { mode [\"REPLACE\" \"ADD\"] texture [" + RedGreen +
                       "PixelTexture { image 1 1 3 0x0000FF } ] }",
                   Mapped),
         {255, 0, 255},
         {0, 255, 255}},
        {UnlitQuad("alphaMode \"MASK\" texture PixelTexture { image 2 1 4 0xFF000040 0x00FF00FF " + Nearest + "}",
                   Mapped),
         {0, 0, 0},
         {0, 255, 0}},
        {UnlitQuad(cubeMap, "texCoord TextureCoordinateGenerator { mode \"WORLDSPACENORMAL\" }"),
         {0, 0, 255},
         {0, 0, 255}},
        {"Group { children [ ClipPlane { plane 1 0 0 0 } " + UnlitQuad("") + "] }", {0, 0, 0}, {255, 255, 255}},
        {"Group { children [ LocalFog { color 0 0 1 visibilityRange 20 } " + UnlitQuad("") + "] }",
         {128, 128, 255},
         {128, 128, 255}},
    };

    for (const auto& test : cases) {
        SCOPED_TRACE(test.Model);
        Load(test.Model);
        Draw();
        EXPECT_TRUE(Shows(24, test.Left.X, test.Left.Y, test.Left.Z));
        EXPECT_TRUE(Shows(40, test.Right.X, test.Right.Y, test.Right.Z));

        // The plain quad is nearer to the camera and covers the view. A clip plane, texture, fog
        // or alpha test still switched on from the shape before it would spoil some of its 64 * 64
        // white pixels.
        Load(test.Model + "Transform { translation 0 0 1 children " + UnlitQuad("") + "}");
        Draw();
        EXPECT_EQ(CountPixels(Context.Rect(), {255, 255, 255, 255}), 64u * 64);
    }
    EXPECT_THAT(Warnings.Texts(), IsEmpty());
}

TEST_P(TRendererPipelines, ALocalFogUsedInTwoPlacesFogsEachAtItsOwnScale)
{
    // The fog stretches with the scale of its group; the drawn quad stands where the scale is the other one.
    const std::string fog = "DEF F LocalFog { color 0 0 1 visibilityRange 20 } ";
    // Both uses share one fog node, and the one without a quad comes later. A scale remembered per
    // node would be overwritten by that second use, and the quad would show the other case's
    // number.
    const std::string unscaledFirst =
        "Group { children [ " + fog + UnlitQuad("") + "] } Transform { scale 2 2 2 children USE F }";
    const std::string scaledFirst =
        "Transform { scale 2 2 2 children [ " + fog + UnlitQuad("") + "] } Group { children USE F }";
    // The quad is 10 away. At range 20 half of the white is left, 128 in red and green; scaled by
    // 2 the range is 40, and three quarters are left, 191.
    for (const auto& [model, white] : {std::pair{unscaledFirst, 128}, std::pair{scaledFirst, 191}}) {
        SCOPED_TRACE(model);
        Load(model);
        Draw();
        EXPECT_TRUE(Shows(32, white, white, 255));
    }
}

TEST_P(TRendererPipelines, DrawsAndCountsEachStrip)
{
    const std::string coord = "coord Coordinate { point [-1 -1 0, -0.5 -1 0, -1 1 0, -0.5 1 0, 0.5 -1 0, 1 -1 0, "
                              "0.5 1 0, 1 1 0] }";
    for (const std::string& geometry : {"TriangleStripSet { stripCount [4 4] " + coord,
                                        "IndexedTriangleStripSet { index [0 1 2 3 -1 4 5 6 7] " + coord}) {
        Load("Shape { geometry " + geometry + " } }");
        Draw();
        // The strips cover X from -1 to -0.5 and from 0.5 to 1, 16 columns each. The empty middle
        // shows that they are not joined, and each takes its own draw call.
        EXPECT_EQ(CountPixels(Context.Rect(), {255, 255, 255, 255}), 32u * 64);
        EXPECT_EQ(Statistics.DrawCalls, 2);
    }
}

TEST_P(TRendererPipelines, ArraysFirstMadeForASolidColorGetTextureCoordinatesLater)
{
    Load(UnlitQuad("texture" + RedGreen, Mapped));
    // The first draw makes the arrays while no texture is needed. The later draw in full mode has
    // to add the coordinates, or column 48 would not be green.
    Scene.Options.SetMode(TRenderingMode::rmSolidColor);
    Scene.Options.SetSolidColor({0, 0, 1});
    Draw();
    EXPECT_TRUE(Shows(48, 0, 0, 255));

    Scene.Options.SetMode(TRenderingMode::rmFull);
    Draw();
    EXPECT_TRUE(Shows(48, 0, 255, 0));
}

TEST_P(TRendererPipelines, FollowsAnimatedPointsAndChangedTextures)
{
    Load("Shape { appearance Appearance { texture DEF T PixelTexture { image 1 1 3 0xFF0000 } }"
         " geometry IndexedTriangleSet { index [0 1 2 0 2 3] normal Normal { vector [0 0 1, 0 0 1, 0 0 1, 0 0 1] }"
         " coord DEF C Coordinate { point [-1 -1 0, 1 -1 0, 1 1 0, -1 1 0] } } }");

    // From the third on they are rewritten in place.
    for (const int columns : {8, 16, 24, 48, 40}) {
        // Turns a count of columns into an edge: 8 / 32 - 1 = -0.75, so the quad covers X from -1
        // to -0.75, 8 of 64 columns. The last step shrinks it again, which would reveal stale
        // points.
        const float right = columns / 32.0f - 1;
        Scene.Node<TCoordinateNode>("C").SetPoint(TVector3List{{-1, -1, 0}, {right, -1, 0}, {right, 1, 0}, {-1, 1, 0}});
        Draw();
        EXPECT_EQ(CountPixels(Context.Rect(), {255, 0, 0, 255}), columns * 64u);
    }

    // Serves as the source of the blue image and has to live until its value is assigned.
    const auto other = ModelFromText(ClassicFile("PixelTexture { image 1 1 3 0x0000FF }"));
    auto& image = Scene.Node<TPixelTextureNode>("T").FdImage;
    image.AssignValue(NodeCast<TPixelTextureNode>(other->FdChildren.Items()[0])->FdImage);
    image.Changed();
    Draw();
    EXPECT_TRUE(Shows(8, 0, 0, 255));
}

TEST_F(TRendererTest, ALargeShapeGoesStraightIntoItsBufferAndFollowsItsPoints)
{
    Load("Shape { geometry TriangleSet { coord DEF C Coordinate {} } }");
    // Elements that large are written into the mapped buffer. All but two triangles are points, which draw nothing.
    TVector3List points(1'500'000);
    // From the third on they are rewritten in place.
    for (const int columns : {8, 16, 24, 48}) {
        const float right = columns / 32.0f - 1;
        const TVector3 corners[] = {{-1, -1, 0}, {right, -1, 0}, {right, 1, 0}, {-1, 1, 0}};
        // Overwrites the first six of 1,500,000 points with the quad's two triangles; the rest
        // stay together at the origin.
        std::ranges::copy(
            std::initializer_list<TVector3>{corners[0], corners[1], corners[2], corners[0], corners[2], corners[3]},
            points.begin());
        Scene.Node<TCoordinateNode>("C").SetPoint(points);
        Draw();
        EXPECT_EQ(CountPixels(Context.Rect(), {255, 255, 255, 255}), columns * 64u);
    }
}

TEST_P(TRendererPipelines, RenderedTextureShowsWhatWasDrawnIntoIt)
{
    Load(UnlitQuad("texture DEF R RenderedTexture { dimensions [16 16] }", Mapped));
    Draw();
    // Until something is drawn into the texture, the shape shows magenta.
    EXPECT_TRUE(Shows(32, 255, 0, 255));

    struct TPainter {
        void Paint(TRenderingCamera& camera)
        {
            Position = camera.View.Translation;
            RenderContext->Clear(TClearBuffer::cbColor, {0, 1, 0, 1});
        }
        TVector3 Position;
    } painter;

    // The result is dereferenced unchecked, so the model has to be drawn once before this.
    auto* resource = TTextureResources::Get(&Scene.Node<TRenderedTextureNode>("R"));
    dynamic_cast<TRenderedTextureResource&>(*resource).Update(Bind<&TPainter::Paint>(&painter), 1, 100, nullptr,
                                                              TViewVectors{{1, 2, 3}, {0, 0, -1}, {0, 1, 0}}, Shape());
    // The green has to fill the window, so the update must also have gone back from drawing into
    // the texture to drawing into the window.
    Draw();
    EXPECT_EQ(CountPixels(Context.Rect(), {0, 255, 0, 255}), 64u * 64);
    EXPECT_EQ(painter.Position, (TVector3{1, 2, 3}));
}

TEST_P(TRendererPipelines, AnEffectGivesItsFieldAsColorOrFailsAlone)
{
    // The quad with the effect fills the view, and a plain one lies in front of its right half: X
    // from 0 to 1. Column 16 shows the effect, and column 48 shows whether it touched its
    // neighbour.
    const auto model = [](const std::string& expression) {
        return UnlitQuad(R"(effects Effect { inputOutput SFVec3f tint 0 1 0 parts EffectPart { type "FRAGMENT"
            url "data:text/plain,uniform vec3 tint; void PLUG_fragment_modify(inout vec4 color) { color.rgb = )" +
                         expression + R"(; }" } })") +
               "Transform { translation 0.5 0 1 scale 0.5 1 1 children " + UnlitQuad("") + "}";
    };
    // Without shaders there are no effects, and nothing fails.
    const bool shaders = GLFeatures->Shaders;

    Load(model("tint"));
    Draw();
    EXPECT_TRUE(shaders ? Shows(16, 0, 255, 0) : Shows(16, 255, 255, 255));
    EXPECT_TRUE(Shows(48, 255, 255, 255));
    EXPECT_THAT(Warnings.Take(), IsEmpty());

    // Leaves a plus without a right side, which GLSL rejects. With shaders the shape turns magenta
    // and warns, while the plain quad stays white.
    Load(model("tint +"));
    Draw();
    EXPECT_TRUE(shaders ? Shows(16, 255, 0, 255) : Shows(16, 255, 255, 255));
    EXPECT_TRUE(Shows(48, 255, 255, 255));
    if (shaders) {
        EXPECT_THAT(Warnings.Take(), ElementsAre(HasSubstr("Cannot use GLSL shader for shape")));
    }
}

TEST_P(TRendererPipelines, ShapesWithTheSameLightsInAnotherOrderLookAsTheyDoAlone)
{
    const auto half = [](float x, const std::string& lights) {
        return FormatDot("Transform {{ translation {} 0 0 scale 0.5 1 1 children [ {} Shape {{ appearance Appearance "
                         "{{ material Material {{ diffuseColor 1 1 1 ambientIntensity 0 }} }} {} }} ] }}",
                         x, lights, Quad());
    };
    const std::string point0 = "PointLight { global FALSE location -1 0 1 color 0.6 0 0 } ";
    const std::string point1 = "PointLight { global FALSE location 1 1 1 color 0 0.6 0 } ";
    const std::string directional = "DirectionalLight { direction 1 0 -1 color 0 0 0.6 } ";
    // The halves list their lights in different orders, and the right one has its directional
    // light twice. Whatever they share must not take the order of one for the other.
    const std::string left = half(-0.5f, point0 + point1 + directional);
    const std::string right = half(0.5f, directional + directional + point0);

    const auto colors = [&](const std::string& model) {
        Load(model);
        Draw();
        return std::pair{ReadPixel(20, 32), ReadPixel(44, 32)};
    };
    // Each half is first drawn alone: columns 20 and 44 lie in the left and the right one. These
    // colours are the reference, whatever the lighting comes to.
    const TVector4Byte alone[] = {colors(left).first, colors(right).second};
    const auto [leftTogether, rightTogether] = colors(left + right);
    EXPECT_EQ(leftTogether, alone[0]);
    EXPECT_EQ(rightTogether, alone[1]);
    EXPECT_NE(alone[0], alone[1]);
    EXPECT_THAT(Warnings.Texts(), IsEmpty());
}

TEST_F(TRendererTest, SharesBuffersAndProgramsUntilTheLastShapeIsGone)
{
    Load("DEF S Shape { geometry Box {} } Transform { translation 1 0 0 children USE S } Shape { geometry Sphere {} }");
    Draw();
    // Three shapes need two entries, as both uses of the box share one. They look alike, so one
    // program serves all.
    EXPECT_EQ(RendererCache().ShapesCount(), 2u);
    EXPECT_EQ(RendererCache().ProgramsCount(), 1u);

    // Lets go of one user of the box. The other still holds the entry, so drawing again has to
    // find it and not make a third.
    Shape(0).GLContextClose();
    Draw();
    EXPECT_EQ(RendererCache().ShapesCount(), 2u);

    Load("");
    EXPECT_TRUE(RendererCache().Empty());
}

TEST_F(TRendererTest, SharesATextureOnlyForTheSameFileAndSampling)
{
    TRGBImage image(2, 2);
    image.Clear(TVector4Byte{0, 0, 0, 255});
    const TTextureSampling repeated = {.Wrap = {GL_REPEAT, GL_REPEAT, GL_REPEAT}};
    const TTextureSampling clamped = {.Wrap = {GL_CLAMP_TO_EDGE, GL_REPEAT, GL_REPEAT}};

    TTextureCache cache;
    TTextureReference first = cache.Image(image, {"a.png"}, repeated, nullptr);
    const uint32_t name = first->GLName;
    EXPECT_EQ(cache.Image(image, {"a.png"}, repeated, nullptr)->GLName, name);
    // `first` is still held, so OpenGL cannot hand out its name again and a different name does
    // mean a different texture. `unnamed` is kept in a variable below for the same reason.
    EXPECT_NE(cache.Image(image, {"a.png"}, clamped, nullptr)->GLName, name);
    EXPECT_NE(cache.Image(image, {"a.png", true}, repeated, nullptr)->GLName, name);

    const TTextureReference unnamed = cache.Image(image, {}, repeated, nullptr);
    EXPECT_NE(cache.Image(image, {}, repeated, nullptr)->GLName, unnamed->GLName);

    EXPECT_TRUE(glIsTexture(name));
    // The last reference to this entry; the temporary ones went with their statements. Dropping it
    // has to delete the texture at once.
    first.Reset();
    EXPECT_FALSE(glIsTexture(name));
}

TEST_F(TRendererTest, PreparingMakesProgramAndBuffersButDrawsNothing)
{
    Load(UnlitQuad(""));
    Renderer.RenderMode = TRenderer::TRenderMode::rmPrepareRenderClones;
    Draw();
    EXPECT_TRUE(RendererCache().Empty());

    // The clones' mode left the cache empty; this one has to make the buffers and the program for
    // pass 0, while the picture stays black.
    Renderer.RenderMode = TRenderer::TRenderMode::rmPrepareRenderSelf;
    Draw();
    EXPECT_TRUE(Shape().Cache && Shape().ProgramCache.Find(0) && *Shape().ProgramCache.Find(0));
    EXPECT_TRUE(Shows(32, 0, 0, 0));
}

TEST_F(TRendererTest, FacesFlatByRuleGetNormalsInTheirVerticesWhereTheyAreRead)
{
    // A square tilted about Y, which its plane turns half away from the light that shines along -Z. Its faces share
    // their points, and are lit by their plane, or by normals in the vertices where something reads those.
    const auto square = [](const std::string& appearance) {
        // X and Z both grow by 2 across the square, so its plane is tilted by 45 degrees and the
        // light leaves 255 * cos 45 = 180.
        return "DirectionalLight { direction 0 0 -1 } DEF S Shape { appearance Appearance { material Material { "
               "diffuseColor 1 1 1 ambientIntensity 0 } " +
               appearance +
               " } geometry IndexedFaceSet { coordIndex [0 1 2 3] "
               "coord Coordinate { point [-1 -1 0, 1 -1 2, 1 1 2, -1 1 0] } } }";
    };
    Load(square(""));
    Draw();
    ASSERT_TRUE(Shape().Cache);
    EXPECT_TRUE((*Shape().Cache)->Arrays().FlatFaces());
    EXPECT_TRUE(Shows(32, 180, 180, 180));

    // Lit at the vertices, as the shape comes to ask.
    Scene.Node<TShapeNode>("S").SetShading(TShading::shGouraud);
    Draw();
    // The arrays have to be made anew with normals in the vertices, and the brightness must not
    // change by that.
    EXPECT_FALSE((*Shape().Cache)->Arrays().FlatFaces());
    EXPECT_TRUE(Shows(32, 180, 180, 180));

    // A shader of the model's own, which shows the normal it is given.
    Load(square(R"(shaders ComposedShader { language "GLSL" parts [
        ShaderPart { type "VERTEX" url "data:text/plain,attribute vec4 tarn_Vertex; attribute vec3 tarn_Normal;
          uniform mat4 tarn_ModelViewMatrix; uniform mat4 tarn_ProjectionMatrix; varying vec3 normal;
          void main() { normal = tarn_Normal; gl_Position = tarn_ProjectionMatrix * tarn_ModelViewMatrix * tarn_Vertex; }" }
        ShaderPart { type "FRAGMENT" url "data:text/plain,varying vec3 normal;
          void main() { gl_FragColor = vec4(normalize(normal) * 0.5 + 0.5, 1.0); }" } ] })"));
    Draw();
    // The plane's normal is about (-0.707, 0, 0.707). Halved and moved by 0.5 it is (0.146, 0.5,
    // 0.854), which gives 37, 128, 218.
    EXPECT_TRUE(Shows(32, 37, 128, 218));
}

TEST_F(TRendererTest, SurfaceTexturesAndNormalMapsTakeUnitsAfterTheMainTexture)
{
    Load("DirectionalLight {} Shape { appearance Appearance { material Material { diffuseColor 1 1 1"
         " ambientIntensity 0 emissiveColor 1 1 1 diffuseTexture" +
         RedGreen +
         " emissiveTexture PixelTexture { image 1 1 3 0x0000FF } normalTexture PixelTexture { image 1 1 3 0xEE80BF }"
         " } }" +
         Quad(Mapped) + "}");
    Scene.Options.SetBumpMapping(TBumpMapping::bmNone);
    Draw();
    EXPECT_TRUE(Shows(48, 0, 255, 255));

    // The normal map tilts the surface by 60 degrees, which halves the light. The arrays get their tangents only now.
    Scene.Options.SetBumpMapping(TBumpMapping::bmBasic);
    Draw();
    // Column 16 is in the red half: the diffuse red is halved to 127, and the blue of the emissive
    // texture is added in full, as it does not depend on the light.
    EXPECT_TRUE(Shows(16, 127, 0, 255));
    EXPECT_THAT(Warnings.Texts(), IsEmpty());
}

TEST_F(TRendererTest, TheBackOfANormalMappedFaceShowsTheBackOfItsRelief)
{
    // The relief leans 60 degrees towards +X on the front, and so towards -X on the back.
    const auto lit = [](float towardsX) {
        return FormatDot(
            "DirectionalLight {{ direction {} 0 0 }} Shape {{ appearance Appearance {{ material Material "
            "{{ diffuseColor 1 1 1 ambientIntensity 0 normalTexture PixelTexture {{ image 1 1 3 0xEE80BF }}"
            " }} }} {} }}",
            towardsX, Quad("solid FALSE " + Mapped));
    };
    TRenderingCamera behind;
    behind.FromViewVectors({{0, 0, -10}, {0, 0, 1}, {0, 1, 0}}, OrthoProjection({-1, -1, 2, 2}, 1, 20));
    Scene.Options.SetBumpMapping(TBumpMapping::bmBasic);
    for (const float towardsX : {-1.0f, 1.0f}) {
        SCOPED_TRACE(towardsX);
        Load(lit(towardsX));
        Draw();
        // Light that travels towards -X comes from +X, the way the front's relief leans: 255 * sin
        // 60 = 221. From the other side it gives 0. The back's relief leans the other way, so its
        // values are swapped, 221 - front.
        const int front = towardsX < 0 ? 221 : 0;
        EXPECT_TRUE(Shows(32, front, front, front));
        DrawFrom(behind);
        EXPECT_TRUE(Shows(32, 221 - front, 221 - front, 221 - front));
    }
    EXPECT_THAT(Warnings.Texts(), IsEmpty());
}

TEST_F(TRendererTest, ShaderOfAShapeGetsItsTexturesOrElseWarnsOnce)
{
    const auto model = [](const std::string& color) {
        return UnlitQuad("shaders ComposedShader { language \"GLSL\" inputOutput MFNode maps [" + RedGreen +
                         "PixelTexture { image 1 1 3 0x0000FF } ] parts [ ShaderPart { type \"VERTEX\" url "
                         "\"data:text/plain,attribute vec4 tarn_Vertex; void main() { gl_Position = tarn_Vertex; }\" }"
                         " ShaderPart { type \"FRAGMENT\" url "
                         "\"data:text/plain,uniform sampler2D maps[2]; void main() { gl_FragColor = " +
                         color + "; }\" } ] }");
    };

    // The first map gives green at 0.75 and the second gives blue. Their sum is 0, 255, 255 just
    // when both samplers read their own texture.
    Load(model("texture2D(maps[0], vec2(0.75)) + texture2D(maps[1], vec2(0.5))"));
    Draw();
    EXPECT_TRUE(Shows(32, 0, 255, 255));
    EXPECT_THAT(Warnings.Take(), IsEmpty());

    // A shader that does not compile leaves the shape as it would be without it.
    Load(model("nonsense"));
    Draw();
    // Drawn a second time so that a warning repeated per frame would be caught by the single one
    // expected below.
    Draw();
    EXPECT_TRUE(Shows(32, 255, 255, 255));
    EXPECT_THAT(Warnings.Take(), ElementsAre(HasSubstr("Cannot use GLSL shader for shape")));
}

TEST_F(TRendererTest, ShadowMapsGetDepthsThroughTheAlphaTestWithoutGeneratedPrograms)
{
    Load(UnlitQuad("alphaMode \"MASK\" texture PixelTexture { image 2 1 4 0xFFFFFF00 0xFFFFFFFF " + Nearest + "}",
                   Mapped));
    TRenderingCamera camera;
    camera.Target = TRenderTarget::rtVarianceShadowMap;
    // With the near plane at 0 and the far one at 20, the quad 10 away has depth 0.5. The map
    // stores it as 128 and its square, 0.25, as 64. The left half has alpha 0 and leaves nothing.
    camera.FromViewVectors({{0, 0, 10}, {0, 0, -1}, {0, 1, 0}}, OrthoProjection({-1, -1, 2, 2}, 0, 20));
    DrawFrom(camera);

    EXPECT_TRUE(Shows(16, 0, 0, 0));
    EXPECT_TRUE(Shows(48, 128, 64, 0));
    EXPECT_EQ(RendererCache().ProgramsCount(), 0u);
}

TEST_F(TRendererTest, ShadowMapsDrawTheDepthsOfCopiesInOnePlaceOnce)
{
    // Copies of an inlined file stand as often at one place; their depths there are the same.
    Load("DEF S Shape { geometry Box {} } Group { children USE S } Transform { translation 0 0 -2 children USE S }");
    TRenderingCamera camera;
    camera.FromViewVectors({{0, 0, 10}, {0, 0, -1}, {0, 1, 0}}, OrthoProjection({-1, -1, 2, 2}, 1, 20));
    for (const auto& [target, draws] : {std::pair(TRenderTarget::rtShadowMap, 2), {TRenderTarget::rtScreen, 3}}) {
        camera.Target = target;
        DrawFrom(camera);
        // The second frame has to skip the same copy as the first; the statistics start from zero
        // on each call, so they count this frame alone.
        DrawFrom(camera);
        EXPECT_EQ(Statistics.DrawCalls, draws);
    }
    EXPECT_THAT(Warnings.Texts(), IsEmpty());
}

TEST_F(TRendererTest, ShadowMapsOfOneFrameKnowTheCopiesThatAddNothing)
{
    // The first and second stand at one place; the third elsewhere; the fourth at the first's place with its own box.
    Load("DEF S Shape { geometry Box {} } Group { children USE S } Transform { translation 0 0 -2 children USE S }"
         " Shape { geometry Box { size 1 1 1 } }");
    TRenderingCamera camera;
    camera.FromViewVectors({{0, 0, 10}, {0, 0, -1}, {0, 1, 0}}, OrthoProjection({-1, -1, 2, 2}, 1, 20));
    camera.Target = TRenderTarget::rtShadowMap;
    DrawFrom(camera);
    DrawFrom(camera);
    // Without the frame's passes known, nothing is kept.
    EXPECT_EQ(Shape(1).InternalDepthsCopyOf, nullptr);

    // While this object lives, the draws belong to one known frame, and what is found about copies
    // may be kept for it.
    const TAlphaChannelsKept frame;
    DrawFrom(camera);
    // Four shapes less the one copy. The smaller box is drawn although it stands at the same
    // place, because its geometry differs.
    EXPECT_EQ(Statistics.DrawCalls, 3);
    EXPECT_EQ(Shape(1).InternalDepthsCopyOf, &Shape(0));
    EXPECT_EQ(Shape(1).InternalDepthsCopyKeptBy, TAlphaChannelsKept::Active());
    for (const size_t other : {0, 2, 3})
        EXPECT_EQ(Shape(other).InternalDepthsCopyOf, nullptr) << other;
}

TEST_F(TRendererTest, SkinMovesVerticesByItsJointTextureEvenWithoutTextures)
{
    const TScopedValue limits(SkinGpuLimits, {.Shaders = true, .MaxJointsInTexture = 2000, .TextureFloat = true});

    // More joints than uniforms could hold; all vertices follow the last.
    std::string children, joints;
    for (int i = 0; i < 300; ++i) {
        children += FormatDot("DEF J{} Transform {{}} ", i);
        joints += FormatDot("USE J{} ", i);
    }
    Load("DEF S Skin { skeleton Group { children [" + children + "] } joints [" + joints + "] shapes Shape {" +
         Quad("skinJoints0 [299 0 0 0, 299 0 0 0, 299 0 0 0, 299 0 0 0] "
              "skinWeights0 [1 0 0 0, 1 0 0 0, 1 0 0 0, 1 0 0 0]") +
         "} }");
    // Stops if the skin is calculated any other way, as the pixels below would then prove nothing
    // about the joint texture.
    ASSERT_EQ(Scene.Node<TSkinNode>("S").InternalMeshCalculation(), TSkinNode::TInternalMeshCalculation::mcGpuTexture);
    // Turns off the model's textures; the texture with the joints has to be bound all the same, or
    // the vertices would not move.
    Scene.Options.SetTextures(false);

    for (const int columns : {16, 40}) {
        // Pushes the quad out to the right until the wanted columns are left: for 16 it moves by 2
        // - 0.5 = 1.5 and starts at 0.5, and the half unit up to 1 is 16 columns wide.
        Scene.Node<TTransformNode>("J299").SetTranslation({2 - columns / 32.0f, 0, 0});
        Scene.Node<TSkinNode>("S").InternalUpdateSkin();
        Draw();
        EXPECT_EQ(CountPixels(Context.Rect(), {255, 255, 255, 255}), columns * 64u);
    }
    EXPECT_THAT(Warnings.Texts(), IsEmpty());
}

TEST_P(TRendererPipelines, ASkinMirroredOnTheProcessorIsLitOnTheFrontOfItsFaces)
{
    // The normals are made from the points as the skin has moved them, whose faces the mirror has turned.
    const TScopedValue limits(SkinGpuLimits, {});
    // The empty limits offer no shaders, so the points are moved on the processor. The joint turns
    // Y round, and with it the order of the corners.
    Load("DirectionalLight { intensity 0.5 } DEF S Skin { skeleton DEF J Transform { scale 1 -1 1 } joints USE J "
         "shapes Shape { appearance Appearance { material Material { diffuseColor 1 0.5 0 ambientIntensity 0 } }" +
         Quad("skinJoints0 [0 0 0 0, 0 0 0 0, 0 0 0 0, 0 0 0 0] skinWeights0 [1 0 0 0, 1 0 0 0, 1 0 0 0, 1 0 0 0]") +
         "} }");
    EXPECT_THAT(Warnings.Take(), ElementsAre(HasSubstr("Normal vectors are not provided")));
    Draw();
    // Half the light on the diffuse colour, as for a quad that is not mirrored. Normals pointing
    // backwards would leave it black.
    EXPECT_TRUE(Shows(32, 128, 64, 0));
}

TEST_F(TRendererTest, ASkinWhoseJointsMirrorShowsTheFrontOfItsFaces)
{
    // The joint mirrors, and moves the quad half out of the view; the quad is solid, and is culled if its back shows.
    for (const bool shaders : {true, false}) {
        SCOPED_TRACE(shaders);
        const TScopedValue limits(SkinGpuLimits,
                                  {.Shaders = shaders, .MaxJointsInTexture = 2000, .TextureFloat = true});
        Load("DEF S Skin { skeleton DEF J Transform { translation 0.5 0 0 scale -1 1 1 } joints USE J shapes " +
             UnlitQuad("", "skinJoints0 [0 0 0 0, 0 0 0 0, 0 0 0 0, 0 0 0 0] "
                           "skinWeights0 [1 0 0 0, 1 0 0 0, 1 0 0 0, 1 0 0 0]") +
             "}");
        Scene.Node<TSkinNode>("S").InternalUpdateSkin();
        Draw();
        // X becomes 0.5 - X, so the quad reaches from -0.5 to 1.5. The view ends at 1, which
        // leaves 1.5 units of 32 columns each.
        EXPECT_EQ(CountPixels(Context.Rect(), {255, 255, 255, 255}), 48 * 64u);
    }
    EXPECT_THAT(Warnings.Texts(), IsEmpty());
}

TEST_F(TRendererTest, MirrorCameraLooksFromBehindThePlaneThroughTheShape)
{
    Load("Shape {" + Quad() + "}");
    const TViewVectors view = {{0.5f, 0, 2}, {0, 0, -1}, {0, 1, 0}};
    // The scene is in no viewport yet, so there is no camera to return, and a warning says why.
    EXPECT_FALSE(MirrorCamera(Shape(), view, 0, 100));
    EXPECT_THAT(Warnings.Take(), ElementsAre(HasSubstr("part of viewport exactly once")));

    TTestRoot world;
    world.Add(Scene);
    const std::optional<TTextureCamera> camera = MirrorCamera(Shape(), view, 0, 100);
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->View, (TViewVectors{{0.5f, 0, -2}, {0, 0, 1}, {0, 1, 0}}));

    // Seen from behind, +X is on the left, so the quad's upper right corner comes to the upper
    // left of the view, -1, 1. Its depth of -1 puts the near plane on the mirror itself, and
    // nothing behind the mirror gets in the way.
    const TVector3 corner = (camera->Projection * camera->View.Matrix()).MultPoint(TVector3{1, 1, 0});
    EXPECT_NEAR((corner - TVector3{-1, 1, -1}).Length(), 0, 1e-5);
}

TEST_F(TRendererTest, MergesLookAlikeTexturedShapesOnlyOfFilesThatLightTexturesAlike)
{
    // One red pixel.
    const std::string shape =
        "Shape { appearance Appearance { material Material { diffuseColor 0 1 0 } texture ImageTexture { url "
        "\"data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGP4z8AAAAMBAQDJ/"
        "pLvAAAAAElFTkSuQmCC\" "
        "} }" +
        Quad(Mapped) + "}\n";
    Load(shape + shape);
    TBareScene older;
    // In VRML 2.0 a colour texture replaces the diffuse colour instead of being multiplied with
    // it. Two shapes of the same text can thus look different, and one batch could not draw both.
    older.Load(ModelFromText("#VRML V2.0 utf8\n" + shape));
    Draw();
    auto& olderShape = static_cast<TGLShape&>(*older.Shapes().TraverseList().at(0));
    // This scene is not drawn, so its shape has to be prepared by hand, as drawing does for the
    // others.
    olderShape.PrepareResources();

    const TCollectedShape current{&Shape(0), &Scene.Options};
    EXPECT_TRUE(Mergeable(current, {&Shape(1), &Scene.Options}));
    EXPECT_FALSE(Mergeable(current, {&olderShape, &Scene.Options}));
}

TEST_F(TRendererTest, CollectedShapesKeepTheMatricesOfTheirScenesFromFrameToFrame)
{
    Load("Shape { geometry Box {} } Shape { geometry Sphere {} }");
    Draw();
    const TMatrix4 left = TranslationMatrix({-1, 0, 0});
    const TMatrix4 right = TranslationMatrix({1, 0, 0});

    // Scenes one after the other, and one of them again; the next frame reuses the memory of the first.
    TShapesCollector collector;
    // The matrix changes and comes back within a frame, and the second frame begins with the other
    // one. A matrix shared too eagerly, moved as the storage grows or left from the frame before
    // would fail the comparison.
    for (const std::vector<const TMatrix4*>& frame :
         {std::vector{&left, &left, &right, &left}, std::vector{&right, &left, &left}}) {
        collector.Clear();
        for (size_t i = 0; i < frame.size(); ++i)
            collector.Add(Shape(i % 2), Scene.Options, *frame[i], false, TDepthRange::drFull, true);

        ASSERT_EQ(collector.Collected().size(), frame.size());
        for (size_t i = 0; i < frame.size(); ++i) {
            EXPECT_EQ(collector.Collected()[i]->Shape, &Shape(i % 2));
            EXPECT_TRUE(PerfectlyEquals(*collector.Collected()[i]->SceneTransform, *frame[i])) << i;
        }
    }
}

TEST_F(TRendererTest, SortsByEachModeAndKeepsTheOrderOfEqualShapes)
{
    // Shape 1 has no points and thus an empty box, 2 stands 5 below 0, and 3 is long: its Z runs
    // from -3 to 7 around a centre at 2.
    Load("Transform { translation 0 0 1 children Shape { geometry Box {} } }"
         "Shape { geometry IndexedFaceSet {} }"
         "Transform { translation 0 -5 1 children Shape { geometry Box {} } }"
         "Transform { translation 0 0 2 children Shape { geometry Box { size 1 1 10 } } }");

    std::array<TCollectedShape, 4> shapes;
    for (size_t i = 0; i < shapes.size(); ++i)
        shapes[i] = {&Shape(i), &Scene.Options};

    const auto order = [&](TShapeSort mode, bool backToFront = true) {
        TCollectedShapeList list;
        for (const TCollectedShape& shape : shapes)
            list.push_back(&shape);

        const TViewVectors lookingDown = {{0, 10, 10}, {0, -0.6f, -0.8f}, {0, 1, 0}};
        backToFront ? list.SortBackToFront(lookingDown, mode) : list.SortFrontToBack(lookingDown, mode);

        std::string positions;
        // The list holds pointers into `shapes`, so the distance from the start of the array is
        // the shape's index.
        for (const TCollectedShape* shape : list)
            positions += char('0' + (shape - shapes.data()));
        return positions;
    };

    using enum TShapeSort;
    EXPECT_EQ(order(sortNone), "0123");
    EXPECT_EQ(order(sortCustom), "0123");
    // Shape 3 comes first, because its box reaches back to Z = -3, although its centre is in front
    // of the others. Shapes 0 and 2 span the same Z and keep their order.
    EXPECT_EQ(order(sort2D), "3021");
    // Squared distances from the eye at (0, 10, 10) to the centres are 306 for shape 2, 181 for 0
    // and 164 for 3. The empty one ends up last, and first when the order is turned round below.
    EXPECT_EQ(order(sort3D), "2031");
    EXPECT_EQ(order(sort3D, false), "1302");
    // Height no longer counts, so shapes 0 and 2 are equally far away and keep their order.
    EXPECT_EQ(order(sort3DVerticalBillboards), "0231");
    // By origins the empty shape has a place too: 200 from (0, 0, 0), between the 306 of shape 2
    // and the 181 of shape 0.
    EXPECT_EQ(order(sort3DOrigin), "2103");
    // The result is that of origins with height left out: Z is 0 for shape 1, 1 for 0 and 2, and 2
    // for 3.
    EXPECT_EQ(order(sort3DGround), "1023");

    const TMatrix4 notANumber = TranslationMatrix({0, 0, NAN});
    // A distance that is not a number compares false with everything, which could upset a sort.
    // Shape 2 has to go to the end, behind the empty one, and leave the others in order.
    shapes[2].SceneTransform = &notANumber;
    EXPECT_EQ(order(sort3D), "0312");
}

} // namespace
} // namespace tarn
