/*
 * Draws small X3D and VRML 1 scenes written as text and compares the colours at chosen points with
 * expected values. A test joins string fragments into a model, has its fixture load and draw it,
 * then reads the picture through ColorAt. Rendering without a model draws the loaded scene again,
 * which is how tests check a moved camera, an edited node or a warning that must not repeat. Tests
 * of TFeaturePipelines are parameterised by pipeline, while those of TShaderFeaturesTest run once.
 * Both capture warnings, so a feature that draws correctly but complains can still fail.
 */
#include "base/os/Process.h"
#include "images/CompositeImage.h"
#include "images/Image.h"
#include "images/ImageFiles.h"
#include "images/Register.h"
#include "renderer/SceneRendering.h"
#include "support/TemporaryFolder.h"
#include "support/Warnings.h"
#include "transform/camera/Camera.h"
#include "x3d/nodes/lighting/SpotLightNode.h"

namespace tarn {
namespace {

using namespace std::literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

// The fragments below are joined as plain text, so they carry their own spaces at the ends.
// Without this one, the headlight would add to the lights under test and lift the expected blacks.
const std::string NoHeadlight = "NavigationInfo { headlight FALSE } ";
// With no ambient part, a point that no light reaches is black, so a shadow can be told by a
// channel near 0.
const std::string Matte = "material Material { diffuseColor 1 1 1 ambientIntensity 0 }";
const std::string Nearest = R"( textureProperties TextureProperties { magnificationFilter "NEAREST_PIXEL" } )";

/// A square from -3 to 3 that faces the camera.
std::string Wall(const std::string& appearance, const std::string& geometry = "")
{
    // The appearance text lands inside the Appearance node, and the geometry text inside the
    // IndexedFaceSet after coordIndex. Per-vertex values in it follow the order of the points:
    // bottom left, bottom right, top right, top left. With an empty appearance there is no
    // material, so the wall is unlit and shows white or its texture unchanged.
    return "Shape { appearance Appearance { " + appearance +
           " } geometry IndexedFaceSet { coord Coordinate { point [-3 -3 0, 3 -3 0, 3 3 0, -3 3 0] }"
           " coordIndex [0 1 2 3] " +
           geometry + " } } ";
}

// One colour throughout means that neither filtering nor the exact sampling point can change what
// a test reads.
std::unique_ptr<TRGBImage> PlainImage(const TVector4Byte& color)
{
    auto image = std::make_unique<TRGBImage>(4, 4);
    image->Clear(color);
    return image;
}

// Fixture for features that have to look the same on each pipeline.
class TFeaturePipelines : public TScenePipelinesTest {
protected:
    void SetUp() override { RegisterImages(); }
    // Runs after each test of this fixture, so a warning left in the list fails the test even when
    // its colours are right.
    void TearDown() override { EXPECT_THAT(Warnings.Texts(), IsEmpty()); }

    // Replaces the scene with a VRML 1 model and draws it. The Separator gives the file a single
    // root node, so callers can pass several nodes in a row.
    void RenderVrml1(const std::string& nodes)
    {
        Scene.Load(ModelFromText("#VRML V1.0 ascii\nSeparator { " + nodes + " }"));
        Render();
    }

    TCapturedWarnings Warnings;
    TTemporaryFolder Folder;
};
TEST_ON_ALL_PIPELINES(TFeaturePipelines);

// Fixture for features tested without the pipeline parameter. It has no check at the end, so each
// test decides what warnings it accepts: none, an exact text, a count, or whatever comes.
class TShaderFeaturesTest : public TSceneRenderingTest {
protected:
    TCapturedWarnings Warnings;
};

TEST_P(TFeaturePipelines, VolumeTextureIsSampledAlongItsDepth)
{
    // The image is 1 by 1 by 2 pixels with three components. The third texture coordinate runs
    // from 0 at x = -3 to 1 at x = 3, so x = -1.5 gives 0.25 and falls in the first layer, red,
    // and x = 1.5 gives 0.75 and falls in the second, green.
    Render(Wall("texture PixelTexture3D { image [3 1 1 2 0xFF0000 0x00FF00]" + Nearest + "}",
                "texCoord TextureCoordinate3D { point [0 0 0, 0 0 1, 0 0 1, 0 0 0] }"));
    EXPECT_THAT(ColorAt({-1.5f, 0, 0}), IsRgb(255, 0, 0));
    EXPECT_THAT(ColorAt({1.5f, 0, 0}), IsRgb(0, 255, 0));
}

TEST_P(TFeaturePipelines, CubeMapFromAFileIsReflectedInWorldSpace)
{
    std::array<std::unique_ptr<TEncodedImage>, CubeMapSidesCount> sides;
    // The red channel names the side: side 0 has 0, side 1 has 40, up to 200 for side 5, which
    // still fits in a byte.
    for (size_t side = 0; side < sides.size(); ++side)
        sides[side] = PlainImage({uint8_t(40 * side), 255, 0, 255});
    TCompositeImage cube;
    cube.CompositeType = TCompositeType::ctCubeMap;
    cube.CubeMapSides = AllCubeMapSides;
    // Has to match the 4 by 4 pixels that PlainImage makes for each side.
    cube.Width = cube.Height = 4;
    cube.AddCubeMapImages(std::move(sides));
    cube.SaveToFile(Folder.Path("cube.dds"));

    Load("Shape { appearance Appearance { texture ImageCubeMapTexture { url \"" + Folder.Path("cube.dds") +
         R"(" } } geometry Box { texCoord TextureCoordinateGenerator { mode "WORLDSPACEREFLECTIONVECTOR" } } })");
    Render();
    // 160 / 40 is side 4, positive z in the order of DDS sides: the front face reflects the view
    // straight back.
    EXPECT_THAT(ColorAt(), IsRgb(160, 255, 0));

    // Looks along positive x from the left. The ray now returns towards negative x, side 1, hence
    // red 40. A reflection computed in camera space would give the same side as before.
    View = {{-10, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    Render();
    EXPECT_THAT(ColorAt(), IsRgb(40, 255, 0));
}

/// A KTX file of RGB bytes whose rows are stored from the top down, as its orientation says.
std::string KtxFromTheTop(const TRGBImage& image)
{
    // The s suffix keeps the embedded zeros, which a plain C string would end at. The text has 24
    // bytes: the key with its zero is 15, the value with its zero 8, and one more zero pads the
    // entry to a multiple of four.
    const std::string orientation = "KTXorientation\0S=r,T=d\0\0"s;
    // Rows are written without padding, while KTX aligns them to four bytes. A width of 4 gives 12
    // bytes and fits; the width has to be a multiple of four.
    const uint32_t rowSize = image.Width() * 3;
    // Byte order, unsigned bytes of RGB, sizes, one level of one face, the size of the keys and of the first.
    const std::array<uint32_t, 14> header = {0x04030201,
                                             0x1401,
                                             1,
                                             0x1907,
                                             0x8051,
                                             0x1907,
                                             image.Width(),
                                             image.Height(),
                                             0,
                                             0,
                                             1,
                                             1,
                                             uint32_t(4 + orientation.size()),
                                             uint32_t(orientation.size() - 1)};
    const std::array<uint32_t, 1> imageSize = {rowSize * image.Height()};

    std::string file =
        "\xABKTX 11\xBB\r\n\x1A\n"s + std::string(BytesOf(header)) + orientation + std::string(BytesOf(imageSize));
    // Image row 0 is the bottom one, so counting down writes the top row first. Testing before the
    // decrement lets the unsigned counter stop after row 0.
    for (uint32_t y = image.Height(); y-- > 0;)
        file += BytesOf(image.Bytes().subspan(y * rowSize, rowSize));
    return file;
}

TEST_P(TFeaturePipelines, EveryImageFormatShowsItsCornersInPlace)
{
    // Each quarter of the texture has its own colour; row 0 is the bottom one.
    const TVector3Byte bottomLeft = {255, 0, 0}, bottomRight = {0, 255, 0}, topLeft = {0, 0, 255},
                       topRight = {255, 255, 255};
    TRGBImage image(4, 4);
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 4; ++x)
            *image.PixelPtr(x, y) = y < 2 ? (x < 2 ? bottomLeft : bottomRight) : (x < 2 ? topLeft : topRight);

    std::vector<std::string> files;
    for (const char* name : {"a.png", "a.bmp", "a.tga", "a.ppm", "a.gif"}) {
        SaveImage(image, Folder.Path(name));
        files.push_back(Folder.Path(name));
    }
    // Another program's DDS, in blue, green, red and alpha bytes with the top row first.
    const TProcessResult converted =
        RunProcess("convert", {Folder.Path("a.png"), "-alpha", "on", "-define", "dds:compression=none", "-define",
                               "dds:mipmaps=0", Folder.Path("a.dds")});
    // Ends the test here, since the loop below would otherwise load a file that was not written.
    // The conversion reads a.png, so it has to come after the loop that saves it.
    ASSERT_EQ(converted.ExitCode, 0) << converted.Output;
    files.push_back(Folder.Path("a.dds"));
    files.push_back(Folder.Write("a.ktx", KtxFromTheTop(image)));

    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        Render(Wall("texture ImageTexture { url \"file://" + file + "\"" + Nearest + "}"));
        // x = -1.5 is a quarter of the way across the wall, the border of pixel columns 0 and 1,
        // which have the same colour. The samples thus stay a whole pixel away from the other
        // quarters, and a flipped or mirrored image swaps the expected colours.
        EXPECT_THAT(ColorAt({-1.5f, -1.5f, 0}), IsRgb(255, 0, 0));
        EXPECT_THAT(ColorAt({1.5f, -1.5f, 0}), IsRgb(0, 255, 0));
        EXPECT_THAT(ColorAt({-1.5f, 1.5f, 0}), IsRgb(0, 0, 255));
        EXPECT_THAT(ColorAt({1.5f, 1.5f, 0}), IsRgb(255, 255, 255));
    }
}

TEST_P(TFeaturePipelines, MovieShowsTheFrameOfItsTime)
{
    SaveImage(*PlainImage({255, 0, 0, 255}), Folder.Path("frame1.png"));
    SaveImage(*PlainImage({0, 0, 255, 255}), Folder.Path("frame2.png"));
    // The counter in the url stands for the frame number in one digit, so it matches frame1.png
    // and frame2.png.
    Load(Wall("texture MovieTexture { loop TRUE url \"" + Folder.Path("frame@counter(1).png") + "\" }"));
    Scene.SetProcessEvents(true);

    bool red = false, blue = false;
    // Eight steps of 0.015 add up to 0.12. Each image has to appear at least once in that time,
    // but the test does not fix which comes first or at which step.
    for (int frame = 0; frame < 8; ++frame) {
        Render(0.015f);
        red |= ColorAt() == TVector3Byte{255, 0, 0};
        blue |= ColorAt() == TVector3Byte{0, 0, 255};
    }
    EXPECT_TRUE(red);
    EXPECT_TRUE(blue);
}

TEST_P(TFeaturePipelines, ProjectedTextureStaysPutWhenTheCameraMoves)
{
    // The light stands at x = 1 and looks along negative z, so the border of the two pixels falls
    // on x = 1 of the wall, with red to its left and green to its right. The wall has no material,
    // so the light only projects and does not shade.
    Load(NoHeadlight + "DEF L SpotLight { location 1 0 5 cutOffAngle 0.7 projectionNear 1 projectionFar 10 }" +
         Wall("texture PixelTexture { image 2 1 3 0xFF0000 0x00FF00" + Nearest + "}",
              "texCoord ProjectedTextureCoordinate { projector USE L }"));
    for (const float cameraX : {0.0f, 2.0f}) {
        View.Translation.X = cameraX;
        Render();
        EXPECT_THAT(ColorAt({0.5f, 0, 0}), IsRgb(255, 0, 0));
        EXPECT_THAT(ColorAt({1.5f, 0, 0}), IsRgb(0, 255, 0));
    }
}

TEST_P(TFeaturePipelines, Vrml1SpotLightShinesOnlyInItsCone)
{
    // Small squares, since the fixed-function pipeline lights only vertices.
    RenderVrml1(R"(NavigationInfo { headlight FALSE }
        SpotLight { location 0 0 5 direction 0 0 -1 cutOffAngle 0.3 color 0 1 0 }
        Material { diffuseColor 1 1 1 ambientColor 0 0 0 }
        Cube { width 0.6 height 0.6 depth 0.01 }
        Translation { translation 3 0 0 } Cube { width 0.6 height 0.6 depth 0.01 })");
    // At distance 5 the cone has a radius of 5 * tan(0.3), about 1.5. The first square lies wholly
    // inside it, and the second, from x = 2.7 to 3.3, wholly outside.
    EXPECT_THAT(ColorAt(), IsRgb(0, 255, 0));
    EXPECT_THAT(ColorAt({3, 0, 0}), IsRgb(0, 0, 0));
}

TEST_P(TFeaturePipelines, Vrml1LinesWithoutNormalsShowTheirDiffuseColors)
{
    // Each -1 ends a line, which makes two of them: the first at y = 1 and the second at y = -1.
    const std::string lines = R"(Coordinate3 { point [-3 1 0, 3 1 0, -3 -1 0, 3 -1 0] }
        IndexedLineSet { coordIndex [0, 1, -1, 2, 3, -1] })";
    // Wider lines cover the sampled pixel even if rounding moves them slightly.
    Scene.RenderOptions().SetLineWidth(3);

    RenderVrml1("Material { diffuseColor 0 0 1 }" + lines);
    EXPECT_THAT(ColorAt({0, 1, 0}), IsRgb(0, 0, 255));

    // The binding gives each line its own material in order, so the first is red and the second
    // green.
    RenderVrml1("Material { diffuseColor [1 0 0, 0 1 0] } MaterialBinding { value PER_FACE }" + lines);
    EXPECT_THAT(ColorAt({0, 1, 0}), IsRgb(255, 0, 0));
    EXPECT_THAT(ColorAt({0, -1, 0}), IsRgb(0, 255, 0));
}

TEST_F(TShaderFeaturesTest, ShadowMapsDimOnlyTheirLightWithEverySampling)
{
    using enum TShadowSampling;
    // Going from the box at (-2, 0, 2) along (1, 0, -1) for two units reaches the origin, so the
    // shadow falls on the middle of the wall. At (0, 2, 0) the light passes above the box.
    const std::string caster = "Transform { translation -2 0 2 children Shape { geometry Box { size 1 1 0.1 } } }";
    const std::string lights[] = {
        "DirectionalLight { shadows TRUE direction 1 0 -1 color 0 1 0 }",
        "SpotLight { shadows TRUE location -4 0 4 direction 1 0 -1 color 0 1 0 beamWidth 1 cutOffAngle 1 }",
    };

    Scene.RenderOptions().SetPhongShading(false);
    for (const auto sampling : {ssSimple, ssPCF4, ssPCF4Bilinear, ssPCF16, ssVarianceShadowMaps})
        for (const std::string& light : lights) {
            SCOPED_TRACE(light + std::string(ShadowSamplingName(sampling)));
            Scene.RenderOptions().SetShadowSampling(sampling);
            Render(NoHeadlight + "DirectionalLight { color 0 0 1 }" + light + caster + Wall(Matte));
            // The blue light casts no shadow and shines straight at the wall, so it stays at 255
            // where green is gone.
            EXPECT_THAT(ColorAt(), IsRgb(0, 0, 255));
            // The directional light meets the wall at 45 degrees and gives 255 * 0.707, about 180.
            // For the spot light the cosine is 4 / 6, about 170.
            EXPECT_GT(ColorAt({0, 2, 0}).Y, 160);
        }
    EXPECT_THAT(Warnings.Texts(), IsEmpty());
}

TEST_F(TShaderFeaturesTest, ALightUsedInSeveralPlacesShadowsFromThePlaceItsMapIsMadeFrom)
{
    const std::string caster = "Transform { translation -2 0 2 children Shape { geometry Box { size 1 1 0.1 } } }";
    // Four instances of a quarter each add up to one full light, so each of them that fails to be
    // shadowed shows as a quarter of the brightness.
    const std::string light = "DirectionalLight { global TRUE shadows TRUE direction 1 0 -1 intensity 0.25 }";
    const std::string uses = "Group { children USE L } Group { children USE L } Group { children USE L } ";

    // Four instances in one place, as DEF and USE make them, have the same shadow.
    Render(NoHeadlight + "DEF L " + light + uses + caster + Wall(Matte));
    EXPECT_LT(ColorAt().X, 10);
    EXPECT_GT(ColorAt({0, 2, 0}).X, 160);
    EXPECT_THAT(Warnings.Texts(), IsEmpty());

    // The map is made where the light is met last; from elsewhere it lights without shadows, which is said once.
    Render(NoHeadlight + "Transform { translation 0 1 0 children DEF L " + light + "} " + uses + caster + Wall(Matte));
    // A second frame, so that a warning repeated per frame would show up as an extra element
    // below.
    Render();
    // Three of the four instances are shadowed at the origin and one still lights it: about 180 /
    // 4 = 45.
    EXPECT_NEAR(ColorAt().X, ColorAt({0, 2, 0}).X / 4, 4);
    EXPECT_THAT(Warnings.Take(),
                ElementsAre("Shadow Maps: Light \"DirectionalLight(L)\" shines on shape \"//IndexedFaceSet\" also from "
                            "other places than the one that its shadow map is made from: 1 of its instances light it "
                            "without shadows"));
}

TEST_F(TShaderFeaturesTest, ALightAndItsShadowFollowItsChangesFromFrameToFrame)
{
    const std::string caster = "Transform { translation -2 0 2 children Shape { geometry Box { size 1 1 0.1 } } }";
    Render(NoHeadlight +
           "DEF L SpotLight { shadows TRUE location -4 0 4 direction 1 0 -1 color 0 1 0 beamWidth 1 cutOffAngle 1 }" +
           caster + Wall(Matte));
    EXPECT_LT(ColorAt().Y, 10);
    // The ray from (-4, 0, 4) to this point crosses z = 2 at x = -2.65, just past the edge of the
    // box at -2.5.
    EXPECT_GT(ColorAt({-1.3f, 0, 0}).Y, 160);

    // The node is edited in the loaded scene, without loading again, so both the light's values
    // and its shadow map have to be updated by the next frame.
    auto& light = Scene.Node<TSpotLightNode>("L");
    light.SetColor({1, 0, 0});
    light.SetLocation({-2, 0, 4});
    light.SetDirection({0, 0, -1});
    Render();
    // From (-2, 0, 4) the two points change roles: the ray to the origin passes the box at x = -1,
    // while the ray to x = -1.3 hits it at x = -1.65.
    EXPECT_GT(ColorAt().X, 160);
    EXPECT_EQ(ColorAt().Y, 0);
    EXPECT_LT(ColorAt({-1.3f, 0, 0}).X, 10);
    EXPECT_THAT(Warnings.Texts(), IsEmpty());
}

TEST_F(TShaderFeaturesTest, AMapThatDimsNothingLeavesItsPlaceToOneThatShadows)
{
    // As many lights as a shape receives maps light the wall only from where their maps are not made, and turn away
    // from it; the one after them shadows it.
    const uint32_t bound = GLFeatures->ShadowMapsOfOneShape();
    std::string elsewhere, uses;
    for (uint32_t i = 0; i < bound; ++i) {
        elsewhere += FormatDot("DEF L{} SpotLight {{ global FALSE shadows TRUE location 0 0 5 direction 0 0 1 }} ", i);
        uses += FormatDot("USE L{} ", i);
    }
    const std::string caster = "Transform { translation -2 0 2 children Shape { geometry Box { size 1 1 0.1 } } }";
    // The lights are used again in the last Transform, so their maps are made from there, not from
    // the Group that holds the wall. The directional light comes after them in the Group and would
    // stay without a shadow if they took up all the places.
    Render(NoHeadlight + "Group { children [ " + elsewhere +
           "DirectionalLight { shadows TRUE direction 1 0 -1 color 0 1 0 } " + caster + Wall(Matte) +
           "] } Transform { translation 0 0 50 children [ " + uses + "] }");
    Render();
    EXPECT_LT(ColorAt().Y, 10);
    EXPECT_GT(ColorAt({0, 2, 0}).Y, 160);

    const std::vector<std::string> warnings = Warnings.Take();
    // One warning for each such light, although two frames were drawn.
    EXPECT_THAT(warnings, SizeIs(bound));
    EXPECT_THAT(warnings, testing::Each(HasSubstr("also from other places than the one that its shadow map is made "
                                                  "from: 1 of its instances light it without shadows")));
}

TEST_F(TShaderFeaturesTest, MirrorShowsWhatIsBehindTheCamera)
{
    // The box is unlit, so its red does not depend on any light. It stands at positive x, so only
    // the right part of the mirror shows it, and the left part stays black.
    Load(R"(Transform { translation 3 0 20 children Shape { geometry Box { size 3 3 1 }
            appearance Appearance { material UnlitMaterial { emissiveColor 1 0 0 } } } })" +
         Wall(R"(texture RenderedTexture { update "ALWAYS" dimensions [64 64 3] viewpoint ViewpointMirror {} })",
              R"(texCoord TextureCoordinateGenerator { mode "MIRROR-PLANE" })"));
    TTarnCamera camera;
    World.Add(camera);
    // Gives the world's camera the same view that the fixture draws with.
    camera.SetWorldView(View);
    World.SetMainCamera(&camera);
    Render();
    EXPECT_THAT(ColorAt({1, 0, 0}), IsRgb(255, 0, 0));
    EXPECT_THAT(ColorAt({-1, 0, 0}), IsRgb(0, 0, 0));
    EXPECT_THAT(Warnings.Texts(), IsEmpty());
}

TEST_F(TShaderFeaturesTest, VolumetricFogThickensAlongItsDirection)
{
    Render("Fog { color 0 0 1 visibilityRange 3 volumetric TRUE volumetricDirection 1 0 0 }" + Wall(""));
    // The white wall and the blue fog both have full blue, so only red tells how much fog there
    // is: above 235 is less than a tenth, below 25 more than nine tenths.
    EXPECT_THAT(ColorAt({-2.8f, 0, 0}).Z, 255);
    EXPECT_GT(ColorAt({-2.8f, 0, 0}).X, 235);
    EXPECT_LT(ColorAt({2.8f, 0, 0}).X, 25);
}

TEST_F(TShaderFeaturesTest, VertexAttributesReachAnEffect)
{
    // A matrix takes a location for each column, of which the effect reads three. Either order of the values will do.
    const struct {
        std::string Type, Node, Vertex, Read;
    } cases[] = {
        {"float", "FloatVertexAttribute { numComponents 1", "0.5", "vec3(0.25, amount, 1.0)"},
        {"mat3", "Matrix3VertexAttribute {", "0.25 0 0 0 0.5 0 0 0 1",
         "vec3(amount[0][0], amount[1][1], amount[2][2])"},
        {"mat4", "Matrix4VertexAttribute {", "0.25 0 0 0 0 0.5 0 0 0 0 0 1 0 0 1 1",
         "vec3(amount[0][0], amount[1][1], amount[3][2])"},
    };

    for (const auto& test : cases) {
        SCOPED_TRACE(test.Type);
        // All four vertices get the same value, so interpolation leaves it constant and any point
        // of the wall will do.
        Render(Wall(R"(effects Effect { parts [
            EffectPart { type "VERTEX" url "data:text/plain,attribute )" +
                        test.Type + R"( amount; varying vec3 passed;
                void PLUG_vertex_object_space(const in vec4 vertex, const in vec3 normal) { passed = )" +
                        test.Read + R"(; }" }
            EffectPart { type "FRAGMENT" url "data:text/plain,varying vec3 passed;
                void PLUG_fragment_modify(inout vec4 color) { color.rgb = passed; }" } ] })",
                    "attrib " + test.Node + " name \"amount\" value [" + test.Vertex + ", " + test.Vertex + ", " +
                        test.Vertex + ", " + test.Vertex + "] }"));
        // 0.25, 0.5 and 1 times 255. For mat4 the blue comes from the fourth column, so a column
        // that is not passed on changes the colour.
        EXPECT_THAT(ColorAt(), IsRgb(64, 128, 255));
    }
    EXPECT_THAT(Warnings.Texts(), IsEmpty());
}

TEST_F(TShaderFeaturesTest, EnvironmentLightOfAnotherSceneBringsItsTexture)
{
    std::string sides;
    for (const std::string side : {"back", "front", "left", "right", "top", "bottom"})
        sides += side + " PixelTexture { image 1 1 3 0x00FF00 } ";
    TTarnScene lights;
    lights.Load(ModelFromText(
        ClassicFile("EnvironmentLight { global TRUE diffuseTexture ComposedCubeMapTexture { " + sides + "} }")));
    // Lets the light of this scene reach shapes of the other scenes in the world; the wall has no
    // other light.
    lights.SetCastGlobalLights(true);
    World.Add(lights);

    Render(NoHeadlight + Wall(Matte + " texture PixelTexture { image 1 1 3 0x808080 }"));
    // The sides are all green, so the direction of the normal does not matter, and the grey
    // texture, 0x80 or 128, scales the result.
    EXPECT_THAT(ColorAt(), IsRgb(0, 128, 0));
}

TEST_F(TShaderFeaturesTest, FaultsOfAMultiTextureAreNotReportedInEveryFrame)
{
    Render(Wall(R"(textureTransform MultiTextureTransform { textureTransform MultiTextureTransform {} }
        texture MultiTexture { mode "ODD" source "ODD" function "ODD" texture PixelTexture { image 1 1 1 255 } })"));
    const size_t atFirst = Warnings.Texts().size();
    // The model has at least four faults: the nested transform and the odd mode, source and
    // function. This also keeps the comparison below from passing with an empty list.
    EXPECT_GE(atFirst, 4u);

    Render();
    EXPECT_THAT(Warnings.Texts(), SizeIs(atFirst));
}

TEST_F(TShaderFeaturesTest, SenselessValuesLeaveTheRestOfTheSceneDrawn)
{
    const std::string models[] = {
        "ClipPlane { plane 0 0 0 0 }" + Wall(""),
        "Transform { scale 0 0 0 children [ ClipPlane {} PointLight {}" + Wall(Matte) + "] }",
        Wall(R"(texture RenderedTexture { update "ALWAYS" dimensions [0 -5 3] })"),
        Wall(R"(texture GeneratedCubeMapTexture { update "ALWAYS" size -1 })"),
        R"(SpotLight { shadows TRUE direction 0 0 0 defaultShadowMap GeneratedShadowMap { update "ALWAYS" size -1 } })" +
            Wall(Matte),
        Wall("shaders CommonSurfaceShader { diffuseTextureCoordinatesId -7 normalTextureCoordinatesId 2147483647"
             " diffuseTexture DEF T PixelTexture { image 1 1 1 255 } normalTexture USE T }"),
    };

    for (const std::string& model : models) {
        SCOPED_TRACE(model);
        // The Group keeps a clip plane or a zero scale to its own children. The green wall stands
        // outside and one unit nearer to the viewer, so it hides the model and is missing only if
        // drawing the model upsets what follows. Warnings are allowed here.
        Render("Group { children [" + model + "] } Transform { translation 0 0 1 children " +
               Wall("material UnlitMaterial { emissiveColor 0 1 0 }") + "}");
        EXPECT_THAT(ColorAt(), IsRgb(0, 255, 0));
    }
}

} // namespace
} // namespace tarn
