/*
 * Draws a square with programs that the shader builder generates and compares a pixel with colours
 * worked out by hand. A test calls Begin to reset the builder, switches features on and calls
 * Draw, which links a program, sets fixed inputs and reads the pixel; DrawAgain repeats the
 * drawing with the program already linked. The expected values start from the material colour 0.8,
 * 0.4, 0.2 with alpha 0.5. Warnings are captured throughout, and a test that expects some has to
 * take them before it ends.
 */
#include "renderer/shaders/Shader.h"

#include "base/Guards.h"
#include "glbase/RenderOptions.h"
#include "glbase/VertexArrayObject.h"
#include "renderer/shaders/X3DShaderProgram.h"
#include "support/OpenGL.h"
#include "support/Warnings.h"
#include "transform/render/RenderingCamera.h"
#include "x3d/graph/traverse/Instances.h"
#include "x3d/nodes/lighting/AbstractLightNode.h"
#include "x3d/nodes/shaders/ComposedShaderNode.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/shape/Materials.h"
#include "x3d/nodes/shape/ShapeNode.h"
#include "x3d/nodes/tarnengine/GeneratedShadowMapNode.h"
#include "x3d/nodes/texturing/PixelTextureNode.h"
#include "x3d/support/ModelText.h"

#include <gmock/gmock.h>

#include <deque>
#include <functional>

namespace tarn {
namespace {

using enum TLightingModel;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

MATCHER_P3(IsRGB, red, green, blue, "")
{
    *result_listener << "which is " << arg.template As<float>().ToString();
    // The tolerance absorbs the rounding to bytes: 0.48 is 122.4, so 121 to 123 pass. Alpha is not
    // compared.
    const auto near = [](int actual, double expected) { return std::abs(actual - expected * 255) <= 1.5; };
    return near(arg.X, red) && near(arg.Y, green) && near(arg.Z, blue);
}

// The code ends up in a quoted X3D string, so it must not contain a bare double quote. The space
// at the end lets several effects be joined with +.
std::string Effect(const std::string& type, const std::string& code, const std::string& fields = "")
{
    return "Effect { " + fields + " parts EffectPart { type \"" + type + "\" url \"data:text/plain," + code + "\" } } ";
}

/// Draws a small square that faces the camera from a distance of 2, and fills the screen.
class Shader : public testing::Test {
protected:
    Shader() { Camera.FromViewVectors({{0, 0, 0}, {0, 0, -1}, {0, 1, 0}}, TMatrix4::Identity()); }

    // A warning that the test did not take makes it fail here, while the members are still alive.
    ~Shader() override { EXPECT_THAT(Warnings.Texts(), IsEmpty()); }

    // The span looks into the child list of the root, which Models keeps until the fixture ends.
    TNodeSpan Nodes(const std::string& text)
    {
        return Models.emplace_back(ModelFromText(ClassicFile(text)))->FdChildren.Items();
    }

    TAppearanceNode& Appearance(const std::string& fields)
    {
        return *NodeCast<TShapeNode>(Nodes("Shape { appearance Appearance { " + fields + " } }")[0])->Appearance();
    }

    // Has to come before the Enable calls, since Clear drops what they set. Flags such as
    // ColorSpaceLinear go back to their defaults too, so a test sets them after this.
    void Begin(TLightingModel model, bool phongShading = true)
    {
        Builder.Clear();
        Builder.Initialize(phongShading);
        Builder.RenderingCamera = &Camera;
        Builder.LightingModel = model;
        Builder.Material = &Material->MaterialInfo();
    }

    TNodeSpan AddLights(const std::string& text)
    {
        Builder.EnableLighting();
        const TNodeSpan nodes = Nodes(text);
        // Nodes that are not lights are passed over. The instances go into a deque because its
        // elements keep their addresses when more are added at the end, which those of a vector do
        // not.
        for (TX3DNode* node : nodes)
            if (auto* light = NodeCast<TAbstractLightNode>(node))
                Builder.EnableLight(Lights.emplace_back(light->CreateLightInstance({})));
        return nodes;
    }

    /// One row of texels.
    void BindTexture(uint32_t unit, const std::vector<TVector4>& texels, GLenum format = GL_RGBA32F)
    {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, Textures.emplace_back(TGLTexture::Create()));
        // The default minification filter needs mipmaps, without which the texture would be
        // incomplete. Nearest sampling also keeps neighbouring texels from mixing, so that a test
        // can tell which one was read.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

        // For a depth format OpenGL reads one float per texel, so the first component of the
        // vector is the depth. This fits a row of one texel, as the shadow test uses it.
        const bool depth = format == GL_DEPTH_COMPONENT;
        glTexImage2D(GL_TEXTURE_2D, 0, format, texels.size(), 1, 0, depth ? format : GL_RGBA, GL_FLOAT, texels.data());
        if (depth)
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    }

    // The node brings no picture of its own; the texels are those that BindTexture leaves on the
    // unit.
    void AddTexture(uint32_t unit, const std::vector<TVector4>& texels, const TTextureEnv& env = {})
    {
        BindTexture(unit, texels);
        Builder.EnableTexture(unit, TTextureType::tt2D, *MakeNode<TPixelTextureNode>(), env);
    }

    TVector4Byte Draw()
    {
        // Linking starts from the present state of the builder, so a test can change one setting
        // and draw again without Begin. The program is kept for DrawAgain and for checks on its
        // attributes.
        Program = std::make_unique<TX3DShaderProgram>();
        Builder.LinkProgram(*Program, "Square");
        return DrawAgain();
    }

    TVector4Byte DrawAgain()
    {
        // Black is what a test reads where the square is discarded or moved away.
        RenderContext->Clear(TClearBuffer::cbColor, Black);
        RenderContext->SetCurrentVao(&Vao);
        Program->Enable();
        Builder.SetDynamicUniforms(*Program);
        SetInputs(*Program);

        constexpr TVector2 Corners[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        RenderContext->SetBoundBuffer(TBufferTarget::btArray, Buffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof(Corners), Corners, GL_STATIC_DRAW);
        // A location of -1 means that the program has no active tarn_Vertex; the corners then go
        // to an input called vertex.
        TGLSLAttribute vertex = Program->AttributeTarn_Vertex;
        if (vertex.Location == -1)
            vertex = Program->Attribute("vertex");
        vertex.EnableArrayVector2(Vao, 0, 0);
        glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
        // An array left enabled would override the constant value of whatever attribute a later
        // program has at this location.
        vertex.DisableArray();
        // The centre of pixel (4, 4) is at 4.5 / 8 * 2 - 1 = 0.125 in both directions, just inside
        // the upper right quarter. The tests of clipping and skinning rely on this.
        return ReadPixel(4, 4);
    }

    void SetInputs(TX3DShaderProgram& program)
    {
        // The factor 0.001 shrinks the square to a speck straight ahead, so the directions to the
        // eye and to the lights hardly differ across it. The projection's factor 1000 widens it to
        // the whole screen again, and its 0.1 turns z = -2 into -0.2, which is within the clip
        // range.
        program.UniformTarn_ModelViewMatrix.SetValue(TranslationMatrix({0, 0, -2}) * ScalingMatrix(Scale));
        program.UniformTarn_ProjectionMatrix.SetValue(ScalingMatrix(ProjectionScale));
        program.UniformTarn_NormalMatrix.SetValue(TMatrix3::Identity());

        // One colour serves as diffuse, base and emissive, so the arithmetic starts from the same
        // numbers in all lighting models.
        const TVector4 color = {0.8f, 0.4f, 0.2f, 0.5f};
        program.UniformTarn_MaterialDiffuseAlpha.SetValue(color);
        program.UniformTarn_MaterialBaseAlpha.SetValue(color);
        program.UniformTarn_MaterialEmissiveAlpha.SetValue(color);
        program.UniformTarn_MaterialAmbient.SetValue(TVector3{0.1f, 0.1f, 0.1f});
        program.UniformTarn_MaterialSpecular.SetValue(Material->SpecularColor());
        program.UniformTarn_MaterialEmissive.SetValue(Material->EmissiveColor());
        program.UniformTarn_MaterialShininess.SetValue(2.0f);
        program.UniformTarn_MaterialMetallic.SetValue(1.0f);
        program.UniformTarn_MaterialRoughness.SetValue(1.0f);
        program.UniformTarn_MaterialOcclusionStrength.SetValue(0.5f);

        // No array is enabled for these attributes, so OpenGL gives the one value to all vertices.
        program.AttributeTarn_Normal.SetValue(TVector3{0, 0, 1});
        program.AttributeTarn_Tangent.SetValue(TVector4{1, 0, 0, 1});
        program.AttributeTarn_ColorPerVertex.SetValue(TVector4{0.5f, 1, 0, 1});
        program.AttributeTarn_FogCoord.SetValue(0.25f);
        program.AttributeTarn_SkinJoints0.SetValue(TVector4{0, 1, 0, 0});
        program.AttributeTarn_SkinWeights0.SetValue(TVector4{0.5f, 0.5f, 0, 0});
        for (const char* name : {"tarn_MultiTexCoord0", "tarn_MultiTexCoord1"})
            program.AttributeOptional(name).SetValue(TVector4{0.25f, 0.5f, 0, 1});
    }

    /// Of the square, which a negative factor mirrors.
    TVector3 Scale = {1e-3f, 1e-3f, 1};
    /// Of the orthographic projection, which a negative factor turns upside down, as a picture read from the top is.
    TVector3 ProjectionScale = {1e3f, 1e3f, 0.1f};
    // Members are destroyed in reverse order, so the context, made first, outlives the textures,
    // the buffer, the vertex array and the program, which need it.
    TTestContext Context{8, 8, TGLRequestCapabilities::rcForceModern};
    TCapturedWarnings Warnings;
    TRenderingCamera Camera;
    TNodePtr<TMaterialNode> Material = MakeNode<TMaterialNode>();
    std::vector<TNodePtr<TX3DRootNode>> Models;
    std::deque<TLightInstance> Lights;
    std::vector<TGLTexture> Textures;
    TGLBuffer Buffer = TGLBuffer::Create();
    TVertexArrayObject Vao;
    TShader Builder;
    std::unique_ptr<TX3DShaderProgram> Program;
};

TEST_F(Shader, PhongLightsFollowTheEquationsInBothShadings)
{
    struct TCase {
        const char* Lights;
        double Diffuse;
        double Ambient = 0;
    };
    // In row order: the cosine is 0.6 and the ambient part 1 * 0.1. At distance 2 the attenuation
    // is 1 + 0.5 * 2 + 0.5 * 4 = 4, so the point light gives 0.25. Radius 1.9 falls short of 2.
    // The first spot is tilted by 0.3 radians, between 0.2 and 0.6, which gives (0.6 - 0.3) / (0.6
    // - 0.2) = 0.75. The second is off by 45 degrees, or 0.785 radians, beyond its 0.7, and loses
    // its ambient part too. An environment light without textures adds nothing.
    const TCase cases[] = {
        {"DirectionalLight { direction 0 -0.8 -0.6 ambientIntensity 1 }", 0.6, 0.1},
        {"PointLight { attenuation 1 0.5 0.5 } DirectionalLight { intensity 0.5 }", 0.25 + 0.5},
        {"PointLight { radius 1.9 }", 0},
        {"SpotLight { direction 0 0.29552 -0.95534 beamWidth 0.2 cutOffAngle 0.6 }", 0.75},
        {"SpotLight { direction 0 1 -1 cutOffAngle 0.7 ambientIntensity 1 }", 0},
        {"EnvironmentLight { }", 0},
    };
    for (const bool phongShading : {false, true})
        for (const auto& [lights, diffuse, ambient] : cases) {
            Begin(lmPhong, phongShading);
            AddLights(lights);
            EXPECT_THAT(Draw(), IsRGB(0.8 * diffuse + ambient, 0.4 * diffuse + ambient, 0.2 * diffuse + ambient))
                << lights;
        }

    // The half-way vector makes half the angle of the light, whose cosine is 0.6: its own squared cosine is 0.8.
    Material->SetSpecularColor({0, 0, 0.5f});
    Material->SetEmissiveColor({0.1f, 0, 0});
    Begin(lmPhong);
    AddLights("DirectionalLight { direction 0 -0.8 -0.6 }");
    // Shininess 2 squares the half-way cosine, so the blue highlight is 0.5 * 0.8 = 0.4. Red gains
    // the emissive 0.1.
    EXPECT_THAT(Draw(), IsRGB(0.48 + 0.1, 0.24, 0.12 + 0.4));
}

TEST_F(Shader, FlatFacesAreLitByTheirPlaneTurnedToTheViewer)
{
    // The square's vertices give no normal; seen from the front, and mirrored, from the back, in a picture upright or
    // upside down.
    for (const float mirror : {1.f, -1.f})
        for (const float upright : {1.f, -1.f}) {
            Scale.X = 1e-3f * mirror;
            ProjectionScale.Y = 1e3f * upright;
            Begin(lmPhong, false);
            Builder.EnableFlatFaces();
            AddLights("DirectionalLight { direction 0 -0.8 -0.6 }");
            EXPECT_THAT(Draw(), IsRGB(0.8 * 0.6, 0.4 * 0.6, 0.2 * 0.6)) << mirror << " " << upright;
            // Without this check the test could pass by way of the constant normal 0, 0, 1 that
            // SetInputs supplies.
            EXPECT_EQ(Program->AttributeTarn_Normal.Location, -1);
        }
}

TEST_F(Shader, SurfaceTexturesScaleThePhongMaterial)
{
    using enum TSurfaceTexture;
    Material->SetSpecularColor({0, 0, 0.5f});
    Material->SetEmissiveColor({0.2f, 0, 0});
    Begin(lmPhong);
    AddLights("DirectionalLight { direction 0 -0.8 -0.6 ambientIntensity 1 }");
    // One texel serves all four kinds: emissive is 0.2 * 0.5 = 0.1, ambient 0.1 * 0.5 = 0.05 in
    // red and blue, and specular 0.5 * 0.5 = 0.25. Alpha 2 doubles the shininess to 4, so the
    // highlight is 0.8 * 0.8 = 0.64. It takes a float format to hold a value above 1.
    BindTexture(1, {{0.5f, 0, 0.5f, 2}});
    for (const TSurfaceTexture kind : {stEmissive, stAmbient, stSpecular, stShininess})
        Builder.EnableSurfaceTexture(kind, TTextureType::tt2D, 1, 0);
    EXPECT_THAT(Draw(), IsRGB(0.48 + 0.05 + 0.1, 0.24, 0.12 + 0.05 + 0.25 * 0.64));
}

TEST_F(Shader, AnEnvironmentLightShinesWithItsCubeMaps)
{
    const TVector4 texel = {0.5f, 1, 0, 1};
    glBindTexture(GL_TEXTURE_CUBE_MAP, Textures.emplace_back(TGLTexture::Create()));
    // Equal faces make the result independent of the direction looked up. A face of one texel is a
    // whole mipmap chain by itself, so the default filter needs no further levels.
    for (int side = 0; side < 6; ++side)
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + side, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_FLOAT, texel.Data());

    Begin(lmPhong);
    AddLights("EnvironmentLight { diffuseTexture ComposedCubeMapTexture { } }");
    EXPECT_THAT(Draw(), IsRGB(0.4, 0.4, 0));

    Begin(lmPhysical);
    AddLights("EnvironmentLight { intensity 3.14159 specularTexture ComposedCubeMapTexture { } }");
    // The intensity cancels pi, which leaves a quarter of the metal's colour times the texel: 0.8
    // / 4 * 0.5 and 0.4 / 4 * 1 are both 0.1.
    EXPECT_THAT(Draw(), IsRGB(0.1, 0.1, 0));
}

TEST_F(Shader, PhysicalMaterialsWithTheirTexturesAndColorSpaces)
{
    // Seen and lit head-on, a fully rough metal reflects its colour over 4 pi.
    const auto begin = [&] {
        Begin(lmPhysical);
        AddLights("DirectionalLight { intensity 3.14159 }");
    };
    begin();
    EXPECT_THAT(Draw(), IsRGB(0.2, 0.1, 0.05));
    // A linear result is encoded with the power 1 / 2.2, which turns 0.2 into 0.4812.
    Builder.ColorSpaceLinear = true;
    EXPECT_THAT(Draw(), IsRGB(0.4812, 0.3511, 0.2562));

    // A dielectric: 0.96 * 0.96 of the colour and 0.04 / 4, of which the occlusion leaves half.
    begin();
    // Green 1 keeps the roughness, blue 0 brings the metallic factor to 0, and red 0 at strength
    // 0.5 gives an occlusion of 0.5. Red thus becomes (0.9216 * 0.8 + 0.01) / 2 = 0.3736.
    BindTexture(2, {{0, 1, 0, 1}});
    Builder.EnableSurfaceTexture(TSurfaceTexture::stMetallicRoughness, TTextureType::tt2D, 2, 0);
    Builder.EnableSurfaceTexture(TSurfaceTexture::stOcclusion, TTextureType::tt2D, 2, 1);
    EXPECT_THAT(Draw(), IsRGB(0.3736, 0.1893, 0.0972));

    // Tone mapping is a global, so the guard restores it at the end of the test, after the plain
    // assignments below as well. The unlit model passes the colour straight to the curve: for 0.8,
    // ACES gives 1.6304 / 2.1672 = 0.7523.
    const TScopedValue toneMapping(ToneMapping, TToneMapping::tmACES);
    Begin(lmUnlit);
    EXPECT_THAT(Draw(), IsRGB(0.7523, 0.5407, 0.2993));
    ToneMapping = TToneMapping::tmUncharted;
    EXPECT_THAT(Draw(), IsRGB(0.4281, 0.2572, 0.1423));
    ToneMapping = TToneMapping::tmHejlRichard;
    EXPECT_THAT(Draw(), IsRGB(0.6259, 0.4316, 0.2512));
}

TEST_F(Shader, MultiTextureModesMixWithTheColorSoFar)
{
    struct TCase {
        const char *Mode, *Source, *Function;
        TVector3 Expected;
    };
    // ADDSIGNED is the sum less 0.5, so blue is 0.2 + 1 - 0.5 = 0.7. SUBTRACT takes the colour
    // from the texel and clamps at 0, which leaves 1 - 0.2 in blue. "REPLACE, ADD" names one mode
    // for the colour and one for alpha, whose 0.5 + 0.25 is then copied to all channels by
    // ALPHAREPLICATE. BLENDTEXTUREALPHA weighs texel and colour 0.25 to 0.75. DOTPRODUCT3 centres
    // both arguments at 0.5: 4 * (0 * -0.375 + -0.25 * -0.2 + 0.5 * 0.1) = 0.4.
    const TCase cases[] = {
        {"", "", "", {0.4f, 0.1f, 0.2f}},
        {"MODULATE2X", "DIFFUSE", "", {0.8f, 0.2f, 0.4f}},
        {"REPLACE", "", "COMPLEMENT", {0.5f, 0.75f, 0}},
        {"SELECTARG2", "FACTOR", "", {0.125f, 0.3f, 0.6f}},
        {"ADDSIGNED", "", "", {0.8f, 0.15f, 0.7f}},
        {"SUBTRACT", "", "", {0, 0, 0.8f}},
        {"REPLACE, ADD", "", "ALPHAREPLICATE", {0.75f, 0.75f, 0.75f}},
        {"BLENDTEXTUREALPHA", "", "", {0.725f, 0.3625f, 0.4f}},
        {"DOTPRODUCT3", "FACTOR", "", {0.4f, 0.4f, 0.4f}},
        {"OFF", "", "", {0.8f, 0.4f, 0.2f}},
    };
    for (const auto& [mode, source, function, expected] : cases) {
        Begin(lmUnlit, false);
        Builder.MultiTextureColor = {0.125f, 0.3f, 0.6f, 1};
        AddTexture(0, {{0.5f, 0.25f, 1, 0.25f}}, TTextureEnv::Init(mode, source, function));
        EXPECT_THAT(Draw(), IsRGB(expected.X, expected.Y, expected.Z)) << mode;
    }

    // Parsing alone raises the warnings, so nothing is drawn. Lower case is understood, and OFF is
    // refused for alpha alone, though the table above has it for the whole mode.
    TTextureEnv::Init("add, OFF", "Emissive", "Other");
    EXPECT_THAT(Warnings.Take(),
                ElementsAre("VRML/X3D: Not supported multi-texturing mode \"off\" for channels \"Alpha\"",
                            "VRML/X3D: Not supported multi-texturing source \"emissive\"",
                            "VRML/X3D: Invalid multi-texturing function \"Other\""));
}

TEST_F(Shader, TextureCoordinatesAreGeneratedAndThenTransformed)
{
    // Paints the coordinate itself as a colour, so the values expected below are texture
    // coordinates.
    const std::string showCoordinates =
        Effect("FRAGMENT", "void PLUG_texture_color(inout vec4 color, const in vec4 coord) { color = coord; }");
    const auto* texture = NodeCast<TAbstractSingleTextureNode>(
        Appearance("texture ShaderTexture { effects " + showCoordinates + "}").Texture());

    // Begins the next drawing before it returns, so the Enable calls between two uses go to a
    // fresh builder. They come before EnableTexture for the same unit and still have to take
    // effect.
    const auto coordinates = [&] {
        Builder.EnableTexture(1, TTextureType::ttShader, *texture, TTextureEnv::Init(TCombine::coReplace));
        const TVector4Byte color = Draw();
        Begin(lmUnlit);
        return color;
    };

    Begin(lmUnlit);
    EXPECT_THAT(coordinates(), IsRGB(0.25, 0.5, 0));
    Builder.EnableTextureTransform(1, TranslationMatrix({0.25f, 0, 0}));
    // Eye z is -2, so the first component is -0.25 * -2 = 0.5, and the transform adds 0.25 to it
    // afterwards. The other plane gives the constant 0.4 as third component, while the second
    // still comes from the attribute.
    Builder.EnableTexGen(1, TTexGenerationComponent::tgEye, 0, {0, 0, -0.25f, 0});
    Builder.EnableTexGen(1, TTexGenerationComponent::tgObject, 2, {0, 0, 0, 0.4f});
    EXPECT_THAT(coordinates(), IsRGB(0.75, 0.5, 0.4));
    // A normal that points straight at the eye falls on the middle of the sphere map, 0.5, 0.5.
    // The generator on unit 0, which has no texture, must not disturb this.
    Builder.EnableTexGen(1, TTexGenerationComplete::tgSphere);
    Builder.EnableTexGen(0, TTexGenerationComplete::tgNormal);
    EXPECT_THAT(coordinates(), IsRGB(0.5, 0.5, 0));

    // The camera now looks along -x, so the ray reflected straight back runs along +x in the
    // world.
    Camera.FromViewVectors({{0, 0, 0}, {-1, 0, 0}, {0, 1, 0}}, TMatrix4::Identity());
    Builder.EnableTexGen(1, TTexGenerationComplete::tgReflection, true);
    EXPECT_THAT(coordinates(), IsRGB(1, 0, 0));

    // The point seen is (-2, 0, 0) in the world, on the plane x = -2. Relative to (-2, -1, 0) it
    // is 0 along the first axis and 1 along the second. The last vector holds the lower bounds and
    // the sizes: (0 + 1) / 5 = 0.2 and (1 + 2) / 4 = 0.75.
    const TMirrorPlaneUniforms mirror{{1, 0, 0, 2}, {-2, -1, 0}, {0, 0, 1}, {0, 1, 0}, {-1, -2, 5, 4}};
    Builder.MirrorPlaneUniforms = &mirror;
    Builder.EnableTexGen(1, TTexGenerationComplete::tgcMirrorPlane);
    EXPECT_THAT(coordinates(), IsRGB(0.2, 0.75, 0));
}

TEST_F(Shader, VertexColorsFogAndClippingAlsoPassAGeometryShader)
{
    // The two helpers are only declared here, so the rest of the program has to define them.
    // Zeroing and then adding vertex i with weight 1 copies what it carries, but the position has
    // to be copied separately.
    const std::string passOn = Effect("GEOMETRY", R"(layout(triangles) in; layout(triangle_strip, max_vertices = 3) out;
        void geometryVertexZero(); void geometryVertexAdd(const int index, const float scale);
        void main() { for (int i = 0; i < 3; i++) {
            gl_Position = gl_in[i].gl_Position; geometryVertexZero(); geometryVertexAdd(i, 1.0); EmitVertex(); } })");

    for (const bool phongShading : {false, true})
        for (const bool geometry : {false, true}) {
            Begin(lmUnlit, phongShading);
            Builder.EnableGroupEffects(Nodes(geometry ? passOn : ""));
            Builder.EnableColorPerVertex(TColorMode::cmModulate, TColorPerVertexType::ctRgb);
            // The vertex colour 0.5, 1, 0 times the material is 0.4, 0.4, 0. At distance 2 in a
            // range of 4 the fog keeps exp(-2 / (4 - 2)) = 0.3679 of it and adds 0.6321 of its
            // blue.
            Builder.EnableFog(TFogType::ftExponential, TFogCoordinateSource::fcDepth, {0, 0, 1}, 4);
            EXPECT_THAT(Draw(), IsRGB(0.4 * 0.3679, 0.4 * 0.3679, 0.6321));

            Builder.EnableColorPerVertex(TColorMode::cmReplace, TColorPerVertexType::ctRgbAlpha);
            // The passed coordinate is 0.25 in a range of 1, so 0.75 of the vertex colour stays,
            // now without the material. The fog remains blue, as no new colour is given.
            Builder.ModifyFog(TFogType::ftLinear, TFogCoordinateSource::fcPassedCoordinate, 1);
            Builder.EnableClipPlane(0, {1, 0, 0, 0}, geometry);
            Builder.EnableClipPlane(1, {0, 1, 0, 0}, geometry);
            EXPECT_THAT(Draw(), IsRGB(0.375, 0.75, 0.25));
            // The planes keep x >= 0 and y >= 0, a quarter of the 8 by 8 picture: 4 * 4 = 16
            // pixels.
            EXPECT_EQ(CountPixels(Context.Rect(), ReadPixel(4, 4)), 16u);
            Builder.DisableClipPlane(0);
            Builder.DisableClipPlane(1);
        }
}

TEST_F(Shader, AlphaTestDiscardsBelowTheCutoff)
{
    Begin(lmUnlit);
    Builder.EnableAlphaTest(0.45f);
    EXPECT_THAT(Draw(), IsRGB(0.8, 0.4, 0.2));
    // The alpha of 0.5 passed the cutoff 0.45 but is below 0.55, so the black background remains.
    Builder.EnableAlphaTest(0.55f);
    EXPECT_THAT(Draw(), IsRGB(0, 0, 0));
}

TEST_F(Shader, AShadowMapDimsOnlyItsOwnLight)
{
    using enum TShadowSampling;
    // GLSL 1.10 has no header to define the precision of the shadows.
    for (const bool upgraded : {true, false})
        for (const TShadowSampling sampling : {ssSimple, ssPCF4, ssPCF4Bilinear, ssPCF16, ssVarianceShadowMaps})
            for (const float depth : {0.25f, 0.75f}) {
                const TScopedValue version(GLFeatures->Version_3_1, upgraded);
                Begin(lmPhong);
                Builder.ShadowSampling = sampling;
                const TNodeSpan lights = AddLights(R"(DirectionalLight { color 0 1 0 }
                    DirectionalLight { color 1 0 0 projectionRectangle -1 -1 1 1 projectionNear 1 projectionFar 3 })");
                const auto map = MakeNode<TGeneratedShadowMapNode>();
                map->FdLight.SetValue(lights[1]);
                // The square's depth in the light's projection is (2 - 1) / (3 - 1) = 0.5, so 0.25
                // lies in front of it and shades it, while 0.75 lies behind. A variance map stores
                // the depth and its square as colours instead; with exactly the square, the
                // variance is 0.
                BindTexture(3, {{depth, depth * depth, 0, 1}},
                            sampling == ssVarianceShadowMaps ? GL_RGBA32F : GL_DEPTH_COMPONENT);
                Builder.EnableShadowMap(3, *map);
                EXPECT_THAT(Draw(), IsRGB(depth > 0.5f ? 0.8 : 0, 0.4, 0)) << ShadowSamplingName(sampling);
                // Take empties the list, so that each round sees just its own warning and the
                // destructor sees none.
                EXPECT_THAT(Warnings.Take(), ElementsAre(HasSubstr("does not know the world transformation")));
            }
}

TEST_F(Shader, BumpMappingTurnsTheNormalAndShiftsTheTexture)
{
    using enum TBumpMapping;
    const auto draw = [&](TBumpMapping mode, TLightingModel model) {
        Begin(model);
        AddLights("DirectionalLight { direction -0.6 0 -0.8 }");
        AddTexture(0, {{1, 0, 0, 1}, {0, 1, 0, 1}});
        // The texel decodes to 0.3, 0, 0.8, and the scale 2 on x and y makes this 0.6, 0, 0.8,
        // exactly towards the light, so the diffuse factor is 1. Coordinate 0.25 picks the red one
        // of the two texels, and seen head-on the parallax modes shift nothing.
        BindTexture(1, {{0.65f, 0.5f, 0.9f, 0.4f}});
        Builder.EnableBumpMapping(mode, 1, 0, 2, true, 1);
        return Draw();
    };
    for (const TBumpMapping mode : {bmBasic, bmParallax, bmSteepParallax, bmSteepParallaxShadowing}) {
        EXPECT_THAT(draw(mode, lmPhong), IsRGB(0.8, 0, 0));
        EXPECT_THAT(draw(mode, lmUnlit), IsRGB(0.8, 0, 0));
    }

    // Seen from the side, the ray of sight reaches the low surface in the other half of the texture.
    Begin(lmPhong);
    AddLights("DirectionalLight { direction -0.6 0 -0.8 }");
    // Both units still hold the textures from the last call of draw, so nothing is bound here.
    Builder.EnableTexture(0, TTextureType::tt2D, *MakeNode<TPixelTextureNode>(), {});
    Builder.EnableBumpMapping(bmSteepParallax, 1, 0, 2, true, 1);
    // The effect overwrites the vector to the eye, as the square itself is always seen head-on.
    // The coordinate has to move from 0.25 past 0.5 to reach the green texel.
    Builder.EnableAppearanceEffects(Nodes(Effect("VERTEX", R"(varying vec3 tarn_vertex_to_eye_in_tangent_space;
        void PLUG_vertex_eye_space_extended(vec4 v, vec3 n, vec3 o) {
            tarn_vertex_to_eye_in_tangent_space = vec3(-0.6, 0.0, 0.8); })")));
    EXPECT_THAT(Draw(), IsRGB(0, 0.4, 0));
}

TEST_F(Shader, SkinBlendsJointsFromUniformsOrATexture)
{
    const TMatrix4 joints[] = {TMatrix4::Identity(), TranslationMatrix({2, 0, 0})};
    // The empty row serves to create and bind the texture and to set its filters. Unit 2 stays
    // active, so the next call fills the same texture, with one matrix per row as four texels of
    // four floats.
    BindTexture(2, {});
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, 4, 2, 0, GL_RGBA, GL_FLOAT, joints);

    for (const int unit : {-1, 2}) {
        Begin(lmUnlit);
        Builder.SkinJointTextureUnit = unit;
        Builder.EnableSkinnedAnimation(joints);
        EXPECT_THAT(Draw(), IsRGB(0.8, 0.4, 0.2));
        // Joint 1 has weight 0.5 and a shift of 2, so the square moves by 1 and covers x from 0 to
        // 2. The centre of pixel 3 is at -0.125, left of it.
        EXPECT_THAT(ReadPixel(3, 4), IsRGB(0, 0, 0));
    }
}

TEST_F(Shader, EffectsRunInOrderAndTheirUniformsFollowTheFields)
{
    // The first effect overwrites the colour and the last adds to it, so in the opposite order the
    // sum would be lost. The disabled one holds no valid GLSL and would break the link if it were
    // used. The field blue has no value before its first event, which counts as 0.
    const TNodeSpan effects =
        Nodes(Effect("FRAGMENT", "uniform vec3 tint; void PLUG_fragment_modify(inout vec4 c) { c.rgb = tint; }",
                     "inputOutput SFVec3f tint 0 1 0") +
              Effect("FRAGMENT", "off", "enabled FALSE") +
              Effect("FRAGMENT", R"(uniform float add[2]; uniform float blue; vec3 direction_eye_to_world_space(vec3 d);
            void PLUG_fragment_modify(inout vec4 c) { c.rgb += direction_eye_to_world_space(vec3(add[1], 0.0, blue)); })",
                     R"(initializeOnly MFTime add [0 0.5] inputOnly SFFloat blue inputOutput MFString text []
                  initializeOnly SFBool unused TRUE shaderLibraries ["tarn-shader:/EyeWorldSpace.glsl" "other"])"));
    Begin(lmUnlit);
    Builder.EnableAppearanceEffects(effects);
    EXPECT_THAT(Draw(), IsRGB(0.5, 1, 0));
    EXPECT_THAT(Warnings.Take(), ElementsAre(HasSubstr("Unknown shader library \"other\""),
                                             HasSubstr("field type \"MFString\" not supported"),
                                             HasSubstr("Uniform variable \"unused\" not found")));

    // Events have to reach the uniforms of the program already linked, so DrawAgain is used here
    // and not Draw.
    effects[0]->AnyEvent("set_tint").Send(TSFVec3f({0, 0.2f, 0}), {1, 0});
    effects[2]->AnyEvent("blue").Send(TSFFloat(0.4f), {1, 0});
    EXPECT_THAT(DrawAgain(), IsRGB(0.5, 0.2, 0.4));

    // The program listens to the fields while it lives; once it is gone, the field must have no
    // receiver left.
    Program.reset();
    EXPECT_FALSE(effects[0]->AnyEvent("tint_changed").SendNeeded());
}

TEST_F(Shader, AnEffectOfALightReachesNoOtherLight)
{
    Begin(lmPhong);
    AddLights("DirectionalLight { color 0 1 0 } DirectionalLight { color 1 0 0 effects " +
              Effect("FRAGMENT", "void PLUG_light_scale(inout float s, vec3 n, vec3 l) { s *= 0.5; }") + "}");
    // Red is halved to 0.8 * 0.5 = 0.4, while the green light keeps its full 0.4.
    EXPECT_THAT(Draw(), IsRGB(0.4, 0.4, 0));
}

TEST_F(Shader, AProgramTellsWhetherItsVerticesLieWhereTheMatricesPutThem)
{
    // Adding 0 moves no vertex, yet the program must not count as plain: what matters is that the
    // code can touch the position.
    const std::string moving = "void PLUG_vertex_object_space(inout vec4 v, inout vec3 n) { v.x += 0.0; }";
    const TMatrix4 joints[] = {TMatrix4::Identity()};
    const struct {
        const char* Name;
        // Deferred, because Begin would clear anything enabled while the table is built.
        std::function<void()> Enable;
        bool Plain;
    } cases[] = {
        {"lights and fog",
         [&] {
             AddLights("DirectionalLight { }");
             Builder.EnableFog(TFogType::ftLinear, TFogCoordinateSource::fcDepth, {1, 1, 1}, 1);
         },
         true},
        {"an effect on the fragments",
         [&] {
             Builder.EnableAppearanceEffects(Nodes(Effect("FRAGMENT", "void PLUG_fragment_modify(inout vec4 c) {}")));
         },
         true},
        {"an effect on the fragments that numbers the triangles",
         [&] {
             // Named in a comment, as the version of the code that this test links has not the number itself.
             Builder.EnableAppearanceEffects(
                 Nodes(Effect("FRAGMENT", "void PLUG_fragment_modify(inout vec4 c) { /* gl_PrimitiveID */ }")));
         },
         false},
        {"an effect on the vertices", [&] { Builder.EnableGroupEffects(Nodes(Effect("VERTEX", moving))); }, false},
        {"one of a light, lit at the vertices",
         [&] {
             // Begin chose lighting at the fragments; this turns it back to the vertices, where
             // the light's effect can take part.
             Builder.Initialize(false);
             AddLights("DirectionalLight { effects " + Effect("VERTEX", moving) + "}");
         },
         false},
        {"skinning", [&] { Builder.EnableSkinnedAnimation(joints); }, false},
    };
    for (const auto& c : cases) {
        Begin(lmPhong);
        c.Enable();
        Draw();
        EXPECT_EQ(Program->PlainPosition, c.Plain) << c.Name;
    }

    Begin(lmUnlit);
    Builder.EnableCustomShaderCode(Appearance(R"(shaders ComposedShader { parts [
        ShaderPart { url "data:text/plain,attribute vec4 tarn_Vertex; void main() { gl_Position = tarn_Vertex; }" }
        ShaderPart { type "FRAGMENT" url "data:text/plain,void main() { gl_FragColor = vec4(1.0); }" } ] })")
                                       .FdShaders.Items());
    Draw();
    EXPECT_FALSE(Program->PlainPosition);
    Program = std::make_unique<TX3DShaderProgram>();
    TShader::LinkFallbackProgram(*Program);
    EXPECT_TRUE(Program->PlainPosition);
}

TEST_F(Shader, FeaturesDifferJustWhenTheCodeDoes)
{
    // Returns a copy, so the features from one call survive the Begin of the next and two calls
    // can stand in one comparison.
    const auto features = [&](const std::string& lights) {
        Begin(lmPhong);
        AddLights(lights);
        return Builder.Features();
    };
    const std::string point = "PointLight { } ", directional = "DirectionalLight { } ";
    // Colour and radius do not change the code, so both lights can share one program.
    EXPECT_TRUE(features(point) == features("PointLight { color 1 0 0 radius 5 }"));
    EXPECT_FALSE(features(point + point + directional) == features(directional + directional + point));
    EXPECT_FALSE(features(point) == features("PointLight { effects Effect { } }"));
    // Equal text is not enough here: each call parses a light of its own, and two environment
    // lights count as different.
    EXPECT_FALSE(features("EnvironmentLight { }") == features("EnvironmentLight { }"));

    // NaN is unequal to itself, so a plain comparison of the cutoffs would make these features
    // differ from themselves.
    Builder.EnableAlphaTest(NAN);
    EXPECT_TRUE(Builder.Features() == Builder.Features());
}

TEST_F(Shader, AComposedShaderReplacesTheCode)
{
    const auto begin = [&](const std::string& fragmentCode) {
        Begin(lmPhong);
        AddLights("DirectionalLight { color 0 0.4 1 }");
        // The white fog must leave no trace in the result, since the custom code replaces the
        // generated code that would apply it. The colour of the light, in contrast, is still
        // handed over as a uniform.
        Builder.EnableFog(TFogType::ftLinear, TFogCoordinateSource::fcDepth, {1, 1, 1}, 1);
        const TNodeSpan shaders = Appearance(R"(shaders [ ComposedShader { language "CG" } ComposedShader { parts [
            ShaderPart { url "data:text/plain,#version 140
                in vec4 tarn_Vertex; void main() { gl_Position = tarn_Vertex; }" }
            ShaderPart { type "FRAGMENT" url "data:text/plain,)" +
                                             fragmentCode + "\" } ] } ]")
                                      .FdShaders.Items();
        // The shader in CG is passed over, and the return value tells which one was taken.
        EXPECT_EQ(Builder.EnableCustomShaderCode(shaders), shaders[1]);
    };
    begin("uniform vec3 tarn_LightSource0Color; void main() { gl_FragColor = vec4(tarn_LightSource0Color, 1.0); }");
    EXPECT_THAT(Draw(), IsRGB(0, 0.4, 1));

    begin("no shader");
    EXPECT_THROW(Draw(), EGLSLError);
    // Draw threw after it had stored its new program, which is therefore not linked. A fresh one
    // takes the fallback, which paints magenta.
    Program = std::make_unique<TX3DShaderProgram>();
    TShader::LinkFallbackProgram(*Program);
    EXPECT_THAT(DrawAgain(), IsRGB(1, 0, 1));
}

TEST_F(Shader, TheScreenEffectLibraryReadsPlainAndMultiSampledPictures)
{
    const auto begin = [&](const std::string& part) {
        Begin(lmPhong);
        Builder.EnableCustomShaderCode(Appearance("shaders ComposedShader { parts [" + part + "] }").FdShaders.Items());
        Builder.AddScreenEffectCode(true);
    };
    const auto fragment = [](const std::string& start) {
        return "ShaderPart { type \"FRAGMENT\" url \"data:text/plain," + start + R"(
            void main() { gl_FragColor = screen_get_color(ivec2(1, 0)) * screenf_01_get_depth(vec2(0.25)); }" })";
    };

    // The test assigns no sampler, and a GLSL sampler starts at unit 0, so this one row is both
    // the colour and the depth picture. The colour comes from the second texel and the depth, 0.5,
    // from the red of the first: 1 * 0.5 and 0.4 * 0.5.
    BindTexture(0, {{0.5f, 0, 0, 1}, {0, 1, 0.4f, 1}});
    for (const char* start : {"", "#version 120"}) {
        begin(fragment(start));
        // This first drawing is there to link and enable the program, as the picture size can be
        // set only afterwards; its pixel is ignored.
        Draw();
        Program->SetUniform("screen_width", 2);
        Program->SetUniform("screen_height", 1);
        EXPECT_THAT(DrawAgain(), IsRGB(0, 0.5, 0.2));
    }

    const TScopedValue samples(GLFeatures->CurrentMultiSampling, 4);
    begin(fragment(""));
    EXPECT_NO_THROW(Draw());
    // The number of samples is looked at when linking, so the same builder warns now without a new
    // begin. The guard above restores the original number, not 4.
    GLFeatures->CurrentMultiSampling = 3;
    Draw();
    EXPECT_THAT(Warnings.Take(), ElementsAre(HasSubstr("number of samples (anti-aliasing): 3.")));

    // Without code, the shader is none that can be used, which is said once for each shader.
    for (const char* shader : {"ComposedShader { }", "ComposedShader { parts ShaderPart { } }"}) {
        Begin(lmPhong);
        const TNodeSpan shaders = Appearance(std::string("shaders ") + shader).FdShaders.Items();
        EXPECT_EQ(Builder.EnableCustomShaderCode(shaders), nullptr);
        // The second call returns null again but must add no second warning.
        EXPECT_EQ(Builder.EnableCustomShaderCode(shaders), nullptr);
        EXPECT_THAT(Warnings.Take(), ElementsAre(HasSubstr("has no part with shader code, so the shape draws with the "
                                                           "default shading")))
            << shader;
    }
}

} // namespace
} // namespace tarn
