/*
 * Collects what one shape needs from a shader and makes a linked program of it. The Enable methods
 * fill FFeatures, which decides the generated code and so which shapes may share a program, and
 * FValues, the numbers meant for uniforms. Several of their lists run in parallel and must grow
 * together. Clear() starts afresh; lights must come before the shadow maps that refer to them, and
 * a texture transform before the texture of its unit. Features() completes the settings,
 * LinkProgram() generates and links, and SetDynamicUniforms() then sends the values. With the
 * fixed-function pipeline some Enable methods also set OpenGL state at once.
 */
#include "renderer/shaders/Shader.h"

#include "base/Guards.h"
#include "base/Log.h"
#include "base/SaidOnce.h"
#include "glbase/GLFeatures.h"
#include "glbase/GLUtils.h"
#include "glbase/RenderOptions.h"
#include "math/Plane.h"
#include "renderer/shaders/FeatureUniforms.h"
#include "renderer/shaders/ShaderGenerator.h"
#include "renderer/shaders/X3DShaderProgram.h"
#include "x3d/nodes/lighting/EnvironmentLightNode.h"
#include "x3d/nodes/lighting/SpotLightNode.h"
#include "x3d/nodes/shaders/ComposedShaderNode.h"
#include "x3d/nodes/shaders/ShaderPartNode.h"
#include "x3d/nodes/tarnengine/EffectNode.h"
#include "x3d/nodes/tarnengine/GeneratedShadowMapNode.h"
#include "x3d/nodes/vrml1/Lights_1.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace tarn {
namespace {

using enum TShaderType;

/// For numbers that become part of the code: GLSL has no way to write the others, and a NaN equals no key.
float FiniteOrZero(float value)
{
    return std::isfinite(value) ? value : 0;
}

void SelectFixedFunctionUnit(uint32_t textureUnit)
{
    if (GLFeatures->UseMultiTexturing)
        glActiveTexture(GL_TEXTURE0 + textureUnit);
}

TEnableTextureTarget FixedFunctionTarget(TTextureType type)
{
    switch (type) {
    case TTextureType::tt2D: return TEnableTextureTarget::et2D;
    case TTextureType::ttCubeMap: return TEnableTextureTarget::etCubeMap;
    case TTextureType::tt3D: return TEnableTextureTarget::et3D;
    case TTextureType::ttShader: return TEnableTextureTarget::etNone;
    }
    throw EInternalError("TextureEnableDisable?");
}

// Sphere maps are looked up in 2D and need S and T; the other two modes give a direction and need
// S, T and R. For a mirror plane nothing is set here, as OpenGL has no such mode.
void EnableFixedFunctionTexGen(uint32_t textureUnit, TTexGenerationComplete generation)
{
    using enum TTexGenerationComplete;
    if (generation == tgcMirrorPlane)
        return;

    const GLint mode = generation == tgSphere   ? GL_SPHERE_MAP
                       : generation == tgNormal ? GL_NORMAL_MAP
                                                : GL_REFLECTION_MAP;
    const int components = generation == tgSphere ? 2 : 3;
    SelectFixedFunctionUnit(textureUnit);
    for (int i = 0; i < components; ++i) {
        glTexGeni(GL_S + i, GL_TEXTURE_GEN_MODE, mode);
        glEnable(GL_TEXTURE_GEN_S + i);
    }
}

// The set is part of the features, so lights with equal sets do not keep shapes from sharing a
// program. A TSpotLightNode with a radius, but no attenuation and no ambient part, gives punctual,
// positional, radius, spot and beam width.
TEnumSet<TLightDefine> LightDefines(const TAbstractLightNode& node)
{
    using enum TLightDefine;

    TEnumSet<TLightDefine> defines;
    defines.Set(ldHasAmbient, node.AmbientIntensity() != 0);
    defines.Set(ldTypePunctual, node.Is<TAbstractPunctualLightNode>());

    if (const auto* positional = NodeCast<TAbstractPositionalLightNode>(&node)) {
        defines += ldTypePositional;
        defines.Set(ldHasAttenuation, positional->HasAttenuation());
        defines.Set(ldHasRadius, positional->HasRadius());
        if (node.Is<TSpotLightNode>())
            defines += {ldTypeSpot, ldHasBeamWidth};
        else if (node.Is<TSpotLightNode_1>())
            defines += {ldTypeSpot, ldHasSpotExponent};
    } else if (const auto* environment = NodeCast<TEnvironmentLightNode>(&node)) {
        defines += ldTypeEnvironment;
        defines.Set(ldHasDiffuseTexture, environment->DiffuseTexture());
        defines.Set(ldHasSpecularTexture, environment->SpecularTexture());
    }
    return defines;
}

// A null material, one that is not Phong and one with a black specular colour all count as having
// none.
bool HasSpecular(const TMaterialInfo* material)
{
    const auto* phong = dynamic_cast<const TPhongMaterialInfo*>(material);
    return phong && phong->SpecularColor() != TVector3{};
}

// One of the two stages may be missing, but not both. GLSL drops uniforms that the code does not
// use, and those cannot be found by name, so missing ones are ignored from here on.
void AttachAndLink(TX3DShaderProgram& program, const TShaderParts& source)
{
    if (source[stVertex].empty() && source[stFragment].empty())
        throw EGLSLError("No vertex and no fragment shader for GLSL program");

    for (const TShaderType type : {stVertex, stGeometry, stFragment})
        program.AttachShader(type, source[type]);
    program.Link();
    program.UniformMissing = TUniformMissing::umIgnore;
}

// OpenGL keeps uniform values with the program, so the texture units are set once after linking
// and not for each shape.
void SetupUniformsOnce(TX3DShaderProgram& program, const TGeneratedShader& generated)
{
    for (const TSamplerUnit& sampler : generated.Samplers)
        program.SetUniform(sampler.Name, sampler.TextureUnit);
    for (TX3DNode* node : generated.UniformsNodes)
        program.BindUniforms(*node);
    for (TX3DField* field : generated.TextureFields)
        program.BindTextureField(*field);
    program.Disable();
}

} // namespace

void TShader::Clear()
{
    RenderingCamera = nullptr;
    SceneTransformDynamic = false;
    ShapeBoundingBoxInSceneEvent = {};
    Material = nullptr;
    LightingModel = TLightingModel::lmPhong;
    ShadowSampling = TShadowSampling::ssSimple;
    ColorSpaceLinear = false;
    MainTextureMapping = -1;
    MultiTextureColor = {1, 1, 1, 1};
    SkinJointTextureUnit = -1;
    MirrorPlaneUniforms = nullptr;
    ShapeRequiresShaders = false;

    // The emptied lists keep their capacity and wait for EnableShadowMap() of a later shape, which
    // spares allocations. This must come before the features are cleared, as they hold the maps.
    for (TShadowMapFeature& map : FFeatures.ShadowMaps) {
        map.Lights.clear();
        FSpareShadowMapLights.push_back(std::move(map.Lights));
    }
    FFeatures.Clear();
    FValues.Clear();
    FLightNodes.clear();
    FNeedsNormalsForTexGen = false;
    FShapeBoundingBoxInWorld.reset();
}

// Material must be set before the first light. FValues keeps the address of the light, so the
// instance must live until the uniforms are set.
void TShader::EnableLight(const TLightInstance& light)
{
    TEnumSet<TLightDefine> defines = LightDefines(*light.Node);
    // All lights agree on this, so the material is asked only for the first.
    defines.Set(TLightDefine::ldHasSpecular, FFeatures.Lights.empty()
                                                 ? HasSpecular(Material)
                                                 : FFeatures.Lights[0].Defines.Contains(TLightDefine::ldHasSpecular));

    // The effects are entered under the number that the light is about to get, so this comes
    // before the push: for the third light the size is still 2, which is its number.
    EnableEffects(light.Node->FdEffects.Items(), TEffectTarget::Light, FFeatures.Lights.size());
    FFeatures.Lights.push_back({defines, NodeCast<TEnvironmentLightNode>(light.Node)});
    FValues.Lights.push_back(&light);
    FLightNodes.push_back(light.Node);
}

TShader::TShadowMapReach TShader::Reach(const TGeneratedShadowMapNode& shadowMap) const
{
    // The map is drawn from where the light was met last. A light reached along several paths may shine from other
    // places as well, where the map's shadows would fall wrongly; from that place it may shine more than once.
    const TAbstractPunctualLightNode* light = shadowMap.Light();
    TShadowMapReach reach;
    // A light met along two paths, one of them with the map's transform, gives 1 at the map's
    // place and 1 elsewhere.
    for (size_t number = 0; number < FLightNodes.size(); ++number)
        if (FLightNodes[number] == light)
            ++(PerfectlyEquals(FValues.Lights[number]->Transform, light->InternalTransformation.Transform)
                   ? reach.AtMapPlace
                   : reach.Elsewhere);
    return reach;
}

// Enters the numbers of the lights that stand where the map is drawn from, and returns how many
// instances of the same light stand elsewhere and are left out. Lights enabled after this call are
// missed. Without a match the map is still entered, with an empty list.
size_t TShader::EnableShadowMap(int textureUnit, const TGeneratedShadowMapNode& shadowMap)
{
    const TAbstractPunctualLightNode* light = shadowMap.Light();
    std::vector<uint32_t> lights;
    if (!FSpareShadowMapLights.empty()) {
        lights = std::move(FSpareShadowMapLights.back());
        FSpareShadowMapLights.pop_back();
    }

    size_t elsewhere = 0;
    for (uint32_t number = 0; number < FLightNodes.size(); ++number) {
        if (FLightNodes[number] != light)
            continue;
        if (PerfectlyEquals(FValues.Lights[number]->Transform, light->InternalTransformation.Transform))
            lights.push_back(number);
        else
            ++elsewhere;
    }

    FFeatures.ShadowMaps.push_back(TShadowMapFeature{textureUnit, std::move(lights), shadowMap.Size()});
    FValues.ShadowMapLights.push_back(light);
    ShapeRequiresShaders = true;
    return elsewhere;
}

void TShader::EnableTextureTransform(uint32_t textureUnit, const TMatrix4& matrix)
{
    FFeatures.TextureMatrices.push_back(textureUnit);
    FValues.TextureMatrices.push_back(matrix);
}

void TShader::EnableTexture(uint32_t textureUnit, TTextureType type, const TAbstractSingleTextureNode& node,
                            const TTextureEnv& env)
{
    if (GLFeatures->EnableFixedFunction) {
        SelectFixedFunctionUnit(textureUnit);
        GLEnableTexture(FixedFunctionTarget(type));
    }

    // Whether the unit has a matrix is looked up now, so a transform that is enabled after its
    // texture would be missed.
    TTextureFeature texture{textureUnit, type, env, std::ranges::count(FFeatures.TextureMatrices, textureUnit) != 0};
    // Until the first texture, the colour so far is that of the material.
    if (FFeatures.Textures.empty())
        for (TChannelEnv* channel : {&texture.Env.RGB, &texture.Env.Alpha})
            if (channel->Source == TColorSource::csMaterial)
                channel->Source = TColorSource::csPreviousTexture;

    EnableEffects(node.FdEffects.Items(), TEffectTarget::Texture, FFeatures.Textures.size());
    FFeatures.Textures.push_back(texture);
    if (type == TTextureType::ttShader || env.TextureFunction != TTextureFunction::tfNone)
        ShapeRequiresShaders = true;
}

void TShader::EnableTexGen(uint32_t textureUnit, TTexGenerationComplete generation, bool transformToWorldSpace)
{
    if (GLFeatures->EnableFixedFunction)
        EnableFixedFunctionTexGen(textureUnit, generation);

    // Sphere, normal and reflection coordinates derive from the normal, which a shape without
    // lighting might otherwise do without.
    const bool mirror = generation == TTexGenerationComplete::tgcMirrorPlane;
    FNeedsNormalsForTexGen |= !mirror;
    FFeatures.Settings.NeedsMirrorPlaneTexCoords |= mirror;
    FFeatures.Settings.NeedsCameraInverseMatrix |= mirror || transformToWorldSpace;

    FFeatures.TexGens.push_back({textureUnit, generation, transformToWorldSpace});
    // This plane is a mere placeholder that keeps the list in step with TexGens, so that one index
    // fits both.
    FValues.TexGenPlanes.emplace_back();
}

void TShader::EnableTexGen(uint32_t textureUnit, TTexGenerationComponent generation, int component,
                           const TVector4& plane)
{
    // 0 to 3 stand for S, T, R and Q. Their OpenGL constants follow one another, which the sum
    // below relies on.
    if (component < 0 || component > 3)
        throw EInternalError("TShader.EnableTexGen:Component?");

    if (GLFeatures->EnableFixedFunction) {
        SelectFixedFunctionUnit(textureUnit);
        glEnable(GL_TEXTURE_GEN_S + component);
    }
    FFeatures.TexGens.push_back({.TextureUnit = textureUnit, .PlaneSpace = generation, .Component = component});
    FValues.TexGenPlanes.push_back(plane);
}

void TShader::DisableTexGen(uint32_t textureUnit)
{
    if (!GLFeatures->EnableFixedFunction)
        return;

    SelectFixedFunctionUnit(textureUnit);
    // Which components were enabled is not recorded, so all four are turned off.
    for (const GLenum component : {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q})
        glDisable(component);
}

void TShader::EnableAlphaTest(float cutoff)
{
    // The cutoff is a setting and not a uniform value, so shapes with different cutoffs have
    // different features.
    FFeatures.Settings.AlphaCutoff = FiniteOrZero(cutoff);
}

void TShader::EnableBumpMapping(TBumpMapping bumpMapping, int normalMapTextureUnit, int normalMapTextureCoordinatesId,
                                float normalMapScale, bool heightMapInAlpha, float heightMapScale)
{
    if (bumpMapping == TBumpMapping::bmNone)
        return;

    TShaderSettings& settings = FFeatures.Settings;
    settings.BumpMapping = bumpMapping;
    settings.NormalMapTextureUnit = normalMapTextureUnit;
    settings.NormalMapTextureCoordinatesId = normalMapTextureCoordinatesId;
    settings.HeightMapInAlpha = heightMapInAlpha;
    // The scales are values and not settings, so shapes that differ just in them can share a
    // program.
    FValues.NormalMapScale = normalMapScale;
    FValues.HeightMapScale = heightMapScale;
    ShapeRequiresShaders = true;
}

void TShader::EnableSurfaceTexture(TSurfaceTexture surfaceTexture, TTextureType type, int textureUnit,
                                   int textureCoordinatesId)
{
    // A later texture for the same purpose replaces the earlier one, so the list holds at most one
    // for each purpose.
    std::erase_if(FFeatures.SurfaceTextures,
                  [&](const TSurfaceTextureFeature& earlier) { return earlier.SurfaceTexture == surfaceTexture; });
    FFeatures.SurfaceTextures.push_back({surfaceTexture, type, textureUnit, textureCoordinatesId});
    ShapeRequiresShaders = true;
}

void TShader::EnableClipPlane(uint32_t index, const TVector4& plane, bool geometryShaderEffectsPossible)
{
    using enum TClipPlaneAlgorithm;
    TClipPlaneAlgorithm& algorithm = FFeatures.Settings.ClipPlaneAlgorithm;
    ++FFeatures.Settings.ClipPlanesCount;

    if (GLFeatures->EnableFixedFunction) {
        algorithm = cpFixedFunction;
        // OpenGL applies the current modelview matrix to a clip plane, so the plane goes in as it
        // is and the matrix must be loaded by now.
        TarnGlClipPlane(GL_CLIP_PLANE0 + index, plane.As<double>());
    } else if (!GLFeatures->Version_3_1) {
        // OpenGL transforms the plane by its own modelview matrix, which stays the identity while shaders draw.
        algorithm = cpFixedFunction;
        TarnGlClipPlane(GL_CLIP_PLANE0 + index, PlaneTransform(plane, SceneModelView).As<double>());
    } else {
        // A geometry shader would have to write gl_ClipDistance itself.
        algorithm = geometryShaderEffectsPossible ? cpDiscard : cpClipDistance;
        // The plane is brought to eye space here, so SceneModelView must be set before.
        FValues.ClipPlanes.push_back(PlaneTransform(plane, SceneModelView));
    }

    // GL_CLIP_DISTANCE0 and GL_CLIP_PLANE0 are the same number, so one call serves both kinds.
    // Discarding is done by the shader code and needs no switch in OpenGL.
    if (algorithm != cpDiscard)
        glEnable(GL_CLIP_DISTANCE0 + index);
}

// Goes by the algorithm that the last EnableClipPlane() chose, so it must run while the features
// of the same shape still stand.
void TShader::DisableClipPlane(uint32_t index)
{
    if (FFeatures.Settings.ClipPlaneAlgorithm != TClipPlaneAlgorithm::cpDiscard)
        glDisable(GL_CLIP_DISTANCE0 + index);
}

void TShader::EnableFog(TFogType type, TFogCoordinateSource source, const TVector3& color, float visibilityRange)
{
    // Set first, as ModifyFog() does nothing while fog is off.
    FFeatures.Settings.FogEnabled = true;
    FValues.FogColor = color;
    ModifyFog(type, source, visibilityRange);
}

void TShader::ModifyFog(TFogType type, TFogCoordinateSource source, float visibilityRange)
{
    if (!FFeatures.Settings.FogEnabled)
        return;

    FFeatures.Settings.FogType = type;
    FFeatures.Settings.FogCoordinateSource = source;
    FValues.FogVisibilityRange = visibilityRange;
}

void TShader::EnableColorPerVertex(TColorMode mode, TColorPerVertexType type)
{
    FFeatures.Settings.ColorPerVertexMode = mode;
    FFeatures.Settings.ColorPerVertexType = type;
}

// SkinJointTextureUnit must be set before this call, as it is copied here.
void TShader::EnableSkinnedAnimation(std::span<const TMatrix4> jointMatrix)
{
    FFeatures.Settings.Skin = true;
    FFeatures.Settings.JointTextureUnit = SkinJointTextureUnit;
    FValues.JointMatrix = jointMatrix;
}

namespace {

/// A shader none of whose parts could be loaded is one that cannot be used.
bool HasSource(TComposedShaderNode& shader)
{
    for (TX3DNode* node : shader.FdParts)
        if (auto* part = NodeCast<TShaderPartNode>(node); part && !part->GetContents().empty())
            return true;
    return false;
}

// Null for a node that is not a composed shader, is not in GLSL or has no part with code, so
// callers need to test just one pointer.
TComposedShaderNode* AsCustomShader(TX3DNode* node)
{
    auto* composed = NodeCast<TComposedShaderNode>(node);
    return composed && IsGLSL(composed->Language()) && HasSource(*composed) ? composed : nullptr;
}

/// A shader that the author meant to use, but that gives no code: the user learns why the shape looks plain. A part
/// that could not be loaded has said so itself; this is said once in the run for each shader.
void WarnIfWithoutSource(TX3DNode* node)
{
    static TSaidOnceEach<const TX3DNode*> said;
    auto* composed = NodeCast<TComposedShaderNode>(node);
    if (composed && IsGLSL(composed->Language()) && !HasSource(*composed) && said.First(composed))
        WritelnWarning("Shaders", "{} has no part with shader code, so the shape draws with the default shading",
                       composed->NiceName());
}

} // namespace

// The first usable shader wins and ends the search. If the second of three is the first usable
// one, the first is sent false, the second true and the third nothing, as far as their events are
// needed.
TComposedShaderNode* TShader::EnableCustomShaderCode(TNodeSpan shaders)
{
    for (TX3DNode* node : shaders) {
        TComposedShaderNode* composed = AsCustomShader(node);
        const bool selected = composed != nullptr;
        if (!selected)
            WarnIfWithoutSource(node);
        if (auto* shader = NodeCast<TAbstractShaderNode>(node); shader && shader->EventIsSelected.SendNeeded())
            shader->EventIsSelected.Send(selected);

        if (selected) {
            FFeatures.SelectedNode = composed;
            ShapeRequiresShaders = true;
            return composed;
        }
    }
    return nullptr;
}

void TShader::EnableAppearanceEffects(TNodeSpan effects)
{
    EnableEffects(effects, TEffectTarget::Appearance);
}

void TShader::EnableGroupEffects(TNodeSpan effects)
{
    EnableEffects(effects, TEffectTarget::Group);
}

void TShader::EnableEffects(TNodeSpan effects, TEffectTarget target, uint32_t index)
{
    // A list that is not empty asks for shaders even if all its effects are disabled.
    ShapeRequiresShaders |= !effects.empty();
    for (TX3DNode* node : effects)
        if (auto* effect = NodeCast<TEffectNode>(node); effect && effect->Enabled()) {
            FFeatures.Effects.push_back({effect, target, index});
            if (std::ranges::count(effect->FdShaderLibraries.Items(), EyeWorldSpaceLibraryUrl) != 0)
                FFeatures.Settings.EyeWorldSpaceLibrary = true;
        }
}

void TShader::AddScreenEffectCode(bool depth)
{
    FFeatures.Settings.ScreenEffect = true;
    FFeatures.Settings.ScreenEffectNeedsDepth = depth;
}

const TBox3D& TShader::ShapeBoundingBoxInWorld()
{
    // Kept until Clear(), as the lights of one shape ask for it again and again. SceneTransform
    // must be final before the first call, because a later change does not reach the kept box.
    if (!FShapeBoundingBoxInWorld)
        FShapeBoundingBoxInWorld = ShapeBoundingBoxInSceneEvent().Transform(SceneTransform);
    return *FShapeBoundingBoxInWorld;
}

// Copies the public members into the settings, so it must run after the last of them is set.
const TShaderFeatures& TShader::Features()
{
    TShaderSettings& settings = FFeatures.Settings;
    settings.LightingModel = LightingModel;
    settings.NeedsNormals = NeedsNormals() && !settings.FlatFaces;
    settings.ColorSpaceLinear = ColorSpaceLinear;
    settings.ToneMapping = ToneMapping;
    settings.MainTextureMapping = MainTextureMapping;

    // What does not reach the code must not keep shapes from sharing it.
    if (!FFeatures.ShadowMaps.empty())
        settings.ShadowSampling = ShadowSampling;
    // Shapes whose textures use no constant colour keep equal features whatever their
    // MultiTextureColor, and can share a program.
    if (std::ranges::any_of(FFeatures.Textures, [](const auto& texture) { return texture.Env.NeedsConstantColor; }))
        settings.MultiTextureColor = TVector4::Generate([&](int i) { return FiniteOrZero(MultiTextureColor[i]); });
    return FFeatures;
}

void TShader::LinkProgram(TX3DShaderProgram& program, std::string_view shapeName)
{
    // SelectedNode is read when the lambda runs, so a shader put in its place by
    // LinkProgramWithShader() gets the event itself.
    const auto reportValid = [this](bool valid) {
        if (FFeatures.SelectedNode)
            FFeatures.SelectedNode->EventIsValid.Send(valid);
    };

    program.Name = FormatDot("TShader:Shape:{}", shapeName);
    TGeneratedShader generated;
    try {
        generated = GenerateShader(Features());
        AttachAndLink(program, generated.Source);
    } catch (const EGLSLError&) {
        // A GLSL error marks the shader as invalid and still goes on to the caller. Other
        // exceptions pass without an event.
        reportValid(false);
        throw;
    }

    reportValid(true);
    program.PlainPosition = generated.PlainPosition;
    SetupUniformsOnce(program, generated);
}

std::vector<TComposedShaderNode*> TShader::LaterCustomShaders(TNodeSpan shaders) const
{
    std::vector<TComposedShaderNode*> later;
    // With A, B and C in the list and B selected, the result is C, provided that C has GLSL code.
    // A selected shader that is not in the list gives an empty result. No events are sent.
    const auto selected = std::ranges::find(shaders, FFeatures.SelectedNode.Get());
    if (selected != shaders.end())
        for (TX3DNode* node : std::span(std::next(selected), shaders.end()))
            if (TComposedShaderNode* composed = AsCustomShader(node))
                later.push_back(composed);
    return later;
}

void TShader::LinkProgramWithShader(TX3DShaderProgram& program, std::string_view shapeName, TComposedShaderNode& custom)
{
    // LinkProgram() takes the shader from the features, both for the code and for the event, so
    // replacing it there for the length of the call is enough.
    const TScopedValue instead(FFeatures.SelectedNode, TNodePtr<TComposedShaderNode>(&custom));
    LinkProgram(program, shapeName);
}

void TShader::LinkProgramWithoutOwnShader(TX3DShaderProgram& program, std::string_view shapeName)
{
    // Effects, lights and textures stay among the features. With no selected node, LinkProgram()
    // sends no validity event.
    const TScopedValue withoutOwn(FFeatures.SelectedNode, nullptr);
    LinkProgram(program, shapeName);
}

// Takes its source from two files and nothing from the features, so a shader or effect of the
// shape that does not compile cannot make it fail.
void TShader::LinkFallbackProgram(TX3DShaderProgram& program)
{
    TShaderParts source;
    source[stVertex] = {ShaderFile("Fallback.vert.glsl")};
    source[stFragment] = {ShaderFile("Fallback.frag.glsl")};

    program.Name = "TShader:Fallback";
    AttachAndLink(program, source);
    program.PlainPosition = true;
}

void TShader::SetDynamicUniforms(TX3DShaderProgram& program) const
{
    // Made on first use and kept with the program. The uniforms are chosen by the features, so the
    // program must later be used with equal features.
    if (!program.FFeatureUniforms)
        program.FFeatureUniforms = std::make_unique<TFeatureUniforms>(program, FFeatures);

    // Clear() leaves RenderingCamera null, so it must have been set again by now.
    program.FFeatureUniforms->Set(FFeatures, FValues, *RenderingCamera, SceneModelView, LightsGeneration);
    // Without mirror uniforms the program keeps the plane that it was given last.
    if (FFeatures.Settings.NeedsMirrorPlaneTexCoords && MirrorPlaneUniforms)
        program.FFeatureUniforms->SetMirrorPlane(*MirrorPlaneUniforms);
}

} // namespace tarn
