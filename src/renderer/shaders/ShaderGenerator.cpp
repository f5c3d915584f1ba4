/*
 * Turns a feature set into the GLSL source of one program, along with the sampler units, uniform
 * nodes and texture fields that go with it. The code starts from templates or from the parts of a
 * selected shader node, and the features then plug snippets into it or define symbols. Lights and
 * textures are first built as parts of their own, so that an effect or a shadow can be plugged
 * into a single one of them, and are merged into the whole afterwards. The steps share the code in
 * progress and the result, so they depend on the order in which `Generate` calls them.
 */
#include "renderer/shaders/ShaderGenerator.h"

#include "base/Guards.h"
#include "base/Log.h"
#include "glbase/GLFeatures.h"
#include "glbase/GLSLProgram.h"
#include "glbase/GLVersion.h"
#include "renderer/shaders/ScreenEffectLibrary.h"
#include "renderer/shaders/TextureCode.h"
#include "x3d/nodes/lighting/EnvironmentLightNode.h"
#include "x3d/nodes/shaders/ComposedShaderNode.h"
#include "x3d/nodes/shaders/ShaderPartNode.h"
#include "x3d/nodes/tarnengine/EffectNode.h"
#include "x3d/nodes/tarnengine/EffectPartNode.h"

#include <algorithm>

namespace tarn {
namespace {

using enum TShaderType;

/// In the order of `TLightDefine`; each follows "LIGHT", the number and "_".
constexpr std::string_view LightDefineNames[] = {
    "TYPE_POSITIONAL", "TYPE_SPOT",         "TYPE_ENVIRONMENT",    "TYPE_PUNCTUAL",
    "HAS_ATTENUATION", "HAS_RADIUS",        "HAS_AMBIENT",         "HAS_SPECULAR",
    "HAS_BEAM_WIDTH",  "HAS_SPOT_EXPONENT", "HAS_DIFFUSE_TEXTURE", "HAS_SPECULAR_TEXTURE",
};

/// In the order of `TLightingModel`; its files begin with this.
constexpr std::string_view LightingModelPrefixes[] = {"lighting/Phong", "lighting/Physical", "lighting/Unlit"};

// `Name` ends the sampler's name and fills the <Kind> placeholder. Emissive, ambient and specular
// share one file and differ in that name.
struct TSurfaceTextureKind {
    std::string_view Name;
    std::string_view File;
};

/// In the order of `TSurfaceTexture`.
constexpr TSurfaceTextureKind SurfaceTextureKinds[] = {
    {"emissive", "surface/Color.frag.glsl"},
    {"ambient", "surface/Color.frag.glsl"},
    {"specular", "surface/Color.frag.glsl"},
    {"shininess", "surface/Shininess.frag.glsl"},
    {"metallic_roughness", "surface/MetallicRoughness.frag.glsl"},
    {"occlusion", "surface/Occlusion.frag.glsl"},
};

// The newline at the end lets results be joined with each other and put in front of a file's code.
// A false condition adds nothing.
std::string DefineIf(bool condition, std::string_view symbol)
{
    return condition ? FormatDot("#define {}\n", symbol) : "";
}

// Serves a single call of `Generate`, which moves the source and the result out of the fields. It
// refers to the features without copying them, so they must outlive it.
class TShaderGenerator {
public:
    explicit TShaderGenerator(const TShaderFeatures& features) : FFeatures(features), FSettings(features.Settings) {}

    /// The order matters: plugs are called in the order of plugging, and find only the plug points that are there by
    /// then. Likewise a symbol is defined only in the parts that are there.
    TGeneratedShader Generate()
    {
        // Later steps ask for `SelectedNode` again, because a user's code may lack a stage, a
        // marker or a plug point that the templates have.
        if (FFeatures.SelectedNode)
            LoadUserCode();
        else
            LoadTemplates();
        if (FSettings.ScreenEffect)
            AddScreenEffectLibrary();

        // Shadow maps plug their receivers into `FLights` by index, so the lights must be prepared
        // first. `AddLights` merges them only later, when effects and shadows are already inside.
        PrepareLights();
        AddShadowMaps();
        // Further parts that texture effects bring are appended to the source here, while the
        // statements wait for `SpliceIntoMainParts`.
        const std::string textureStatements = TextureStatements();
        AddClipPlanes();
        SpliceIntoMainParts(textureStatements);
        if (!FFeatures.SelectedNode)
            AddFragmentFunctions();
        AddLights();
        AddColorPerVertex();
        ReplaceMarker(stVertex, "/* TARN-COMMON-CODE */", ShaderFile("Common.vert.glsl"));
        ReplaceMarker(stFragment, "/* TARN-COMMON-CODE */", ShaderFile("Common.frag.glsl"));

        AddBumpMapping();
        AddSurfaceTextures();
        AddSkin();
        AddFog();
        // These two targets have no list to point into, so their effects must carry index 0 to be
        // found. Those of the appearance are plugged before those of the group.
        AddEffects(TEffectTarget::Appearance, 0, FCode.Source);
        AddEffects(TEffectTarget::Group, 0, FCode.Source);
        AddShaderLibraries();

        FCode.FinalizeGeometryShader();
        DefineSettings();

        // Read only after all effects are in, since `AddEffect` raises the flag, also for effects
        // of lights and textures. An effect with fragment code that does not mention
        // gl_PrimitiveID leaves the position plain.
        FResult.PlainPosition =
            !FFeatures.SelectedNode && !FSettings.Skin && !FSettings.ScreenEffect && !FEffectsNeedEveryTriangle;

        FResult.Source = std::move(FCode.Source);
        return std::move(FResult);
    }

private:
    // Phong shading computes light per fragment, otherwise it is done per vertex. The model, its
    // structures and the lights must all go to this same stage.
    TShaderType LightingStage() const { return FSettings.PhongShading ? stFragment : stVertex; }

    // Joins the model's prefix and the suffix to a path: for `lmPhysical`, "Light.glsl" becomes
    // "lighting/PhysicalLight.glsl".
    std::string LightingModelFile(std::string_view suffix, const std::vector<TReplacement>& replacements = {}) const
    {
        const std::string_view prefix = LightingModelPrefixes[static_cast<size_t>(FSettings.LightingModel)];
        return ShaderFile(FormatDot("{}{}", prefix, suffix), replacements);
    }

    bool IsUnlit() const { return FSettings.LightingModel == TLightingModel::lmUnlit; }
    std::string LightingStructures() const { return IsUnlit() ? "" : LightingModelFile("Structures.glsl"); }

    // Looks only at the first part of the stage and replaces only the first occurrence. A stage
    // without parts or a part without the marker is left as it is, which is normal for a user's
    // code.
    void ReplaceMarker(TShaderType type, std::string_view marker, std::string_view code)
    {
        if (FCode.Source[type].empty())
            return;
        std::string& part = FCode.Source[type].front();
        if (const size_t at = part.find(marker); at != std::string::npos)
            part.replace(at, marker.size(), code);
    }

    // Lists a node once, at its first use, even if the same effect is applied to several lights or
    // textures.
    void AddUniformsNode(TX3DNode& node)
    {
        if (std::ranges::count(FResult.UniformsNodes, &node) == 0)
            FResult.UniformsNodes.push_back(&node);
    }

    // Gives every stage exactly one part to begin with. Later steps that take the `front()` of a
    // stage without checking rely on it.
    void LoadTemplates()
    {
        const bool phong = FSettings.PhongShading;
        FCode.Source[stVertex] = {ShaderFile(phong ? "Phong.vert.glsl" : "Gouraud.vert.glsl")};
        FCode.Source[stGeometry] = {ShaderFile("Default.geom.glsl")};
        FCode.Source[stFragment] = {ShaderFile(phong ? "Phong.frag.glsl" : "Gouraud.frag.glsl")};

        // The model's code goes where the marker stands in the template, and the structures that
        // it uses go to the declarations of the same stage.
        ReplaceMarker(LightingStage(), "/* TARN-LIGHTING-MODEL */",
                      LightingModelFile(phong ? "Model.frag.glsl" : "Model.vert.glsl"));
        FCode.PlugDirectly(LightingStage(), PlugDeclarations, LightingStructures());
    }

    void LoadUserCode()
    {
        // The order of the node's parts is kept, so the first one with contents becomes the
        // stage's `front()`, the part in which markers are replaced. Empty parts and nodes of
        // other types are passed over.
        for (TX3DNode* node : FFeatures.SelectedNode->FdParts)
            if (auto* part = NodeCast<TShaderPartNode>(node); part && !part->GetContents().empty())
                FCode.Source[part->ShaderType()].push_back(part->GetContents());

        // Geometry code given by the user is taken to bring its own main function.
        FCode.HasGeometryMain = !FCode.Source[stGeometry].empty();
        // A user's shader need not offer any plug points, so a missing one is no reason to warn.
        FCode.WarnMissingPlugs = false;
        AddUniformsNode(*FFeatures.SelectedNode);
    }

    void AddScreenEffectLibrary()
    {
        // Must come before the `front()` of the fragment stage below, which needs a part to exist.
        if (FCode.Source[stFragment].empty())
            throw EGLSLError("No fragment shader code provided for a screen effect");

        // The vertex library becomes a new first part, so it is there even if the user gave no
        // vertex code. The fragment library is instead written into the beginning of the first
        // part that exists.
        TTarnStringList& vertexParts = FCode.Source[stVertex];
        vertexParts.insert(vertexParts.begin(), ScreenEffectVertex());
        PrependCode(FCode.Source[stFragment].front(), ScreenEffectFragment(FSettings.ScreenEffectNeedsDepth));
    }

    // Plugs the effects of one target in the order of the features. `parts` is where they look for
    // plug points: the whole source, or only the parts of the light or texture at `index`.
    void AddEffects(TEffectTarget target, uint32_t index, TShaderParts& parts)
    {
        for (const TEffectFeature& effect : FFeatures.Effects)
            if (effect.Target == target && effect.Index == index)
                AddEffect(*effect.Node, parts, target == TEffectTarget::Texture);
    }

    void AddEffect(TEffectNode& effect, TShaderParts& parts, bool declareInSource)
    {
        // An effect in another language is left out altogether: neither its code nor its uniforms
        // reach the result.
        if (!IsGLSL(effect.Language())) {
            WritelnWarning("Shader", "Unknown shading language \"{}\" for Effect node", effect.FdLanguage.Value());
            return;
        }

        for (TX3DNode* node : effect.FdParts)
            if (auto* part = NodeCast<TEffectPartNode>(node); part && !part->GetContents().empty()) {
                // Accumulates over all parts of all effects, so one such part is enough. The
                // search is plain text: even a mention of gl_PrimitiveID in a GLSL comment counts,
                // which errs towards keeping every triangle.
                FEffectsNeedEveryTriangle |=
                    part->ShaderType() != stFragment || part->GetContents().find("gl_PrimitiveID") != std::string::npos;
                FCode.Plug(part->ShaderType(), part->GetContents(), parts, declareInSource);
            }
        // Reached also when none of the parts had code, so the fields of such an effect are still
        // listed as uniforms.
        AddUniformsNode(effect);
    }

    void AddShaderLibraries()
    {
        // This loop only warns. Unknown libraries do not stop the generation.
        for (const TEffectFeature& effect : FFeatures.Effects)
            for (const std::string& url : effect.Node->FdShaderLibraries.Items())
                if (url != EyeWorldSpaceLibraryUrl)
                    WritelnWarning("", "Unknown shader library \"{}\" for Effect node. Only \"{}\" is supported now.",
                                   url, EyeWorldSpaceLibraryUrl);

        // Follows the setting and not the addresses seen above, so the library is plugged once per
        // stage however many effects ask for it.
        if (FSettings.EyeWorldSpaceLibrary)
            for (const TShaderType type : {stFragment, stVertex})
                FCode.Plug(type, ShaderFile("EyeWorldSpace.glsl"));
    }

    // `PrepareLights`, `AddShadowMaps` and `AddLights` all test this one condition, so `FLights`
    // is indexed only when it has been filled.
    bool LightsEnabled() const { return FSettings.Lighting && !IsUnlit() && !FFeatures.SelectedNode; }

    /// Each light has parts of its own at first, so that its effects and shadows reach no other light.
    void PrepareLights()
    {
        if (!LightsEnabled())
            return;

        for (uint32_t number = 0; number < FFeatures.Lights.size(); ++number) {
            std::string code;
            // Writes the light's symbols ahead of its code. For light 2 with `ldHasRadius`, that
            // is "#define LIGHT2_HAS_RADIUS".
            for (size_t i = 0; i < std::size(LightDefineNames); ++i)
                if (FFeatures.Lights[number].Defines.Contains(static_cast<TLightDefine>(i)))
                    code += FormatDot("#define LIGHT{}_{}\n", number, LightDefineNames[i]);
            code += LightingModelFile("Light.glsl", {{"<Light>", std::to_string(number)}});

            // Every light gets an entry, so that `FLights[i]` belongs to `FFeatures.Lights[i]`.
            // Effects and shadow maps refer to lights by that number.
            TShaderParts& parts = FLights.emplace_back();
            parts[LightingStage()] = {std::move(code)};
            AddEffects(TEffectTarget::Light, number, parts);
        }
    }

    void AddLights()
    {
        if (!LightsEnabled())
            return;

        // Both stages have a first part here, because `LightsEnabled` rules out a selected node
        // and the templates fill every stage.
        for (const TShaderType type : {stVertex, stFragment})
            PrependCode(FCode.Source[type].front(), "#define LIT");

        const TShaderType stage = LightingStage();
        for (const TShaderParts& parts : FLights) {
            // The light is code of its own, so the structures that `LoadTemplates` gave to the
            // template are repeated in front of it.
            FCode.Plug(stage, LightingStructures() + parts[stage].front());
            FCode.Source.Append(parts, stage);
        }

        // Either of these two defines requires that `Environment` is set, as it is dereferenced
        // without a check. The result points at fields inside that node and so is usable only
        // while the node lives.
        for (const TLightFeature& light : FFeatures.Lights) {
            if (light.Defines.Contains(TLightDefine::ldHasDiffuseTexture))
                FResult.TextureFields.push_back(&light.Environment->FdDiffuseTexture);
            if (light.Defines.Contains(TLightDefine::ldHasSpecularTexture))
                FResult.TextureFields.push_back(&light.Environment->FdSpecularTexture);
        }
    }

    bool VarianceShadowMaps() const { return FSettings.ShadowSampling == TShadowSampling::ssVarianceShadowMaps; }

    // The list is taken by value, so that the sampler type can join the caller's own replacements.
    // Variance maps are read as ordinary textures, while the other methods let the sampler compare
    // depths.
    std::string ShadowFile(std::string_view name, std::vector<TReplacement> replacements = {}) const
    {
        replacements.push_back({"<ShadowSampler>", VarianceShadowMaps() ? "sampler2D" : "sampler2DShadow"});
        return ShaderFile(name, replacements);
    }

    void AddShadowMaps()
    {
        for (const TShadowMapFeature& map : FFeatures.ShadowMaps) {
            const std::string unit = std::to_string(map.TextureUnit);
            // Comes before the checks below, so the unit is listed even for a map that dims no
            // light of this shape. Unit 3 gives "tarn_shadow_map_3".
            FResult.Samplers.push_back({"tarn_shadow_map_" + unit, map.TextureUnit});
            if (map.Lights.empty())
                continue;

            // The vertex half is needed once per map and goes to the whole source, whereas the
            // fragment half goes to each light that the map dims.
            FCode.Plug(stVertex, ShadowFile("shadows/Receiver.vert.glsl", {{"<Unit>", unit}}));
            // Without enabled lights `FLights` is empty, and the indexes in `map.Lights` would
            // point past its end.
            if (!LightsEnabled())
                continue;
            // Each light is code of its own, which declares the map's sampler and coordinates again.
            const std::string receiver =
                ShadowFile("shadows/Receiver.frag.glsl", {{"<Unit>", unit}, {"<Size>", std::to_string(map.Size)}});
            // Plugging into the parts of this light alone keeps the shadow from dimming the
            // others.
            for (const uint32_t light : map.Lights)
                FCode.Plug(stFragment, receiver, FLights[light]);
        }
    }

    std::string ShadowFunctions() const
    {
        // Variance maps have a file of their own. The other methods share one, in which at most
        // one of the symbols below is defined; `ssSimple` defines none.
        if (VarianceShadowMaps())
            return ShadowFile("shadows/Variance.frag.glsl");

        const TShadowSampling sampling = FSettings.ShadowSampling;
        return DefineIf(sampling == TShadowSampling::ssPCF4, "PCF4") +
               DefineIf(sampling == TShadowSampling::ssPCF4Bilinear, "PCF4_BILINEAR") +
               DefineIf(sampling == TShadowSampling::ssPCF16, "PCF16") +
               ShadowFile("shadows/DepthComparison.frag.glsl");
    }

    // Appends parts at the end, so the template stays the stage's first part. The tone mapping
    // file is added even for `tmNone`; `DefineSettings` chooses by symbols what applies.
    void AddFragmentFunctions()
    {
        if (!FFeatures.ShadowMaps.empty())
            FCode.Source[stFragment].push_back(ShadowFunctions());
        FCode.Source[stFragment].push_back(ShaderFile("ToneMapping.frag.glsl"));
    }

    /// Adds the effects of the textures on the way.
    std::string TextureStatements()
    {
        // One variable serves all textures, so it is declared once, ahead of their statements.
        // Without textures the whole result is empty.
        std::string statements = FFeatures.Textures.empty() ? "" : "vec4 texture_color;\n";
        for (uint32_t i = 0; i < FFeatures.Textures.size(); ++i) {
            TShaderParts parts;
            parts[stFragment] = {TextureSamplingCode(FFeatures.Textures[i], FSettings)};
            // The index is the place in `Textures`, not the texture unit: a lone texture on unit 4
            // is still found by effects with index 0.
            AddEffects(TEffectTarget::Texture, i, parts);

            FCode.Source.Append(parts, stFragment);
            // Taken after the effects were plugged, and before the mixing code, so an effect
            // changes the texel before the texture environment combines it with the rest.
            statements += parts[stFragment].front();
            statements += TextureEnvMix(FFeatures.Textures[i].Env, FSettings.MultiTextureColor);
        }
        return statements;
    }

    void SpliceIntoMainParts(std::string_view textureStatements)
    {
        TTexCoordCode code = TexCoordCode(FFeatures);
        FCode.PlugDirectly(stVertex, "/* PLUG: vertex_eye_space", code.VertexStatements);
        FCode.PlugDirectly(stFragment, "/* PLUG: main_texture_apply", textureStatements);
        // Four decimals always leave a decimal point, so GLSL reads a float: a cutoff of 0.5
        // becomes 0.5000. An alpha equal to the written number is kept, as the comparison is
        // strict.
        if (FSettings.AlphaCutoff)
            FCode.PlugDirectly(stFragment, "/* PLUG: fragment_end",
                               FormatDot("if (gl_FragColor.a < {:.4f})\n    discard;", *FSettings.AlphaCutoff));

        // Collected apart from the result, because whether they count is known only after the
        // declarations are plugged below.
        std::vector<TSamplerUnit> samplers;
        // A `ttShader` texture has no image to sample, so it gets neither a uniform nor a unit.
        for (const TTextureFeature& texture : FFeatures.Textures)
            if (texture.TextureType != TTextureType::ttShader) {
                const std::string name = TextureSamplerName(texture.TextureUnit);
                code.FragmentDeclarations += FormatDot("uniform {} {};\n", SamplerType(texture.TextureType), name);
                samplers.push_back({name, static_cast<int>(texture.TextureUnit)});
            }
        if (!FFeatures.ShadowMaps.empty())
            code.FragmentDeclarations += ShadowFile("shadows/Declarations.glsl");
        if (FSettings.NeedsCameraInverseMatrix)
            code.VertexDeclarations += "uniform mat4 tarn_CameraInverseMatrix;\n";

        // The samplers are reported only if both stages took their declarations; otherwise the
        // program might lack those uniforms. When the fragment stage fails, the vertex
        // declarations are not tried at all.
        if (FCode.PlugDirectly(stFragment, PlugDeclarations, code.FragmentDeclarations) &&
            FCode.PlugDirectly(stVertex, PlugDeclarations, code.VertexDeclarations))
            FResult.Samplers.insert(FResult.Samplers.end(), samplers.begin(), samplers.end());
    }

    void AddClipPlanes()
    {
        // Here one snippet covers all planes, whatever their number. The other algorithms plug
        // code for each plane.
        if (FSettings.ClipPlanesCount != 0 && FSettings.ClipPlaneAlgorithm == TClipPlaneAlgorithm::cpFixedFunction) {
            FCode.Plug(stVertex, ShaderFile("clip/Vertex.vert.glsl"));
            return;
        }

        // Does nothing for a count of 0. With `cpDiscard`, two planes make four plugs, since a
        // vertex cannot discard and the fragment stage has to take part.
        for (uint32_t i = 0; i < FSettings.ClipPlanesCount; ++i) {
            const std::string index = std::to_string(i);
            if (FSettings.ClipPlaneAlgorithm == TClipPlaneAlgorithm::cpClipDistance) {
                FCode.Plug(stVertex, ShaderFile("clip/Distance.vert.glsl", {{"<Plane>", index}}));
            } else {
                FCode.Plug(stVertex, ShaderFile("clip/Discard.vert.glsl", {{"<Plane>", index}}));
                FCode.Plug(stFragment, ShaderFile("clip/Discard.frag.glsl", {{"<Plane>", index}}));
            }
        }
    }

    // Both stages receive the same three symbols, so that they agree on whether there is a colour,
    // how it is applied and whether it has alpha.
    void AddColorPerVertex()
    {
        if (FSettings.ColorPerVertexType == TColorPerVertexType::ctNone)
            return;

        const bool replace = FSettings.ColorPerVertexMode == TColorMode::cmReplace;
        const bool rgb = FSettings.ColorPerVertexType == TColorPerVertexType::ctRgb;
        for (const TShaderType type : {stVertex, stFragment}) {
            FCode.Define("COLOR_PER_VERTEX", type);
            FCode.Define(replace ? "COLOR_PER_VERTEX_REPLACE" : "COLOR_PER_VERTEX_MODULATE", type);
            FCode.Define(rgb ? "COLOR_PER_VERTEX_RGB" : "COLOR_PER_VERTEX_RGB_ALPHA", type);
        }

        // Only the Phong templates need this varying to bring the colour to the fragment stage
        // where lighting happens. Its type must match the RGB or RGB_ALPHA symbol defined above.
        if (FSettings.PhongShading && !FFeatures.SelectedNode)
            FCode.PlugDirectly(
                stVertex, PlugDeclarations,
                FormatDot("{}\nvarying {} tarn_ColorPerVertexFragment;", VaryingPassthrough, rgb ? "vec3" : "vec4"));
    }

    void AddBumpMapping()
    {
        const TBumpMapping mode = FSettings.BumpMapping;
        if (mode == TBumpMapping::bmNone)
            return;

        const std::string coordinates = std::to_string(FSettings.NormalMapTextureCoordinatesId);
        // The normal map is the base of every mode. Parallax and self shadowing are added on top
        // when their conditions hold, so a mode without usable heights falls back to this.
        FCode.Plug(stVertex, ShaderFile("bump/Basic.vert.glsl"));
        FCode.Plug(stFragment, ShaderFile("bump/Basic.frag.glsl", {{"<NormalMapTextureCoordinatesId>", coordinates}}));
        FResult.Samplers.push_back({"tarn_normal_map", FSettings.NormalMapTextureUnit});

        // Without normals there is no tangent space to look along.
        if (mode == TBumpMapping::bmBasic || !FSettings.HeightMapInAlpha || !FSettings.NeedsNormals)
            return;

        FCode.Plug(stVertex, ShaderFile("bump/Parallax.vert.glsl"));
        // `bmNone` and `bmBasic` have returned by now, so each mode other than `bmParallax` takes
        // the steep variant.
        FCode.Plug(stFragment, DefineIf(mode != TBumpMapping::bmParallax, "TARN_BUMP_MAPPING_PARALLAX_STEEP") +
                                   ShaderFile("bump/Parallax.frag.glsl"));

        // Only the first light casts these shadows, and its kind decides whether the vertex code
        // treats it as positional. With no lights the mode acts as plain steep parallax.
        if (mode == TBumpMapping::bmSteepParallaxShadowing && !FFeatures.Lights.empty()) {
            const bool positional = FFeatures.Lights.front().Defines.Contains(TLightDefine::ldTypePositional);
            FCode.Plug(stVertex,
                       DefineIf(positional, "TARN_LIGHT0_POSITIONAL") + ShaderFile("bump/SelfShadow.vert.glsl"));
            FCode.Plug(stFragment, ShaderFile("bump/SelfShadow.frag.glsl"));
        }
    }

    void AddSurfaceTextures()
    {
        // The unlit model has no place for them, which is what a user who turns lighting off asks for.
        const TScopedValue quiet(FCode.WarnMissingPlugs, FCode.WarnMissingPlugs && !IsUnlit());

        for (const TSurfaceTextureFeature& texture : FFeatures.SurfaceTextures) {
            // The enum value is the index, so `SurfaceTextureKinds` must keep the order of
            // `TSurfaceTexture`. The first entry yields the sampler
            // "tarn_SurfaceTexture_emissive".
            const TSurfaceTextureKind& kind = SurfaceTextureKinds[static_cast<size_t>(texture.SurfaceTexture)];
            const std::string sampler = FormatDot("tarn_SurfaceTexture_{}", kind.Name);
            const std::string coord = TexCoordName(texture.TextureCoordinatesId);

            FCode.Plug(stFragment,
                       ShaderFile(kind.File, {{"<Kind>", kind.Name},
                                              {"<SamplerType>", SamplerType(texture.TextureType)},
                                              {"<Coord>", coord},
                                              {"<Texel>", TextureQuery(texture.TextureType, sampler, coord)}}));
            FResult.Samplers.push_back({sampler, texture.TextureUnit});
        }
    }

    void AddSkin()
    {
        if (!FSettings.Skin)
            return;

        std::string code = FormatDot("#define TARN_MAX_SKIN_JOINTS {}\n", GLFeatures->MaxSkinJointsInUniforms());
        // Replaces the code above instead of adding to it: with a joint texture, the limit on
        // joints held in uniforms is not defined. Unit 0 is valid, and only negative values mean
        // uniforms.
        if (FSettings.JointTextureUnit >= 0) {
            code = "#define TARN_JOINT_TEXTURE\n";
            FResult.Samplers.push_back({"tarn_JointTexture", FSettings.JointTextureUnit});
        }

        // Only bump mapping has a plug point for the tangents.
        const TScopedValue quiet(FCode.WarnMissingPlugs, false);
        FCode.Plug(stVertex, code + ShaderFile("Skin.vert.glsl"));
    }

    void AddFog()
    {
        if (!FSettings.FogEnabled)
            return;

        // Depth as the source and linear fog are what the files do without a symbol, so only the
        // alternatives are defined.
        const bool passed = FSettings.FogCoordinateSource == TFogCoordinateSource::fcPassedCoordinate;
        const bool exponential = FSettings.FogType == TFogType::ftExponential;
        FCode.Plug(stVertex, DefineIf(passed, "TARN_FOG_PASSED_COORDINATE") + ShaderFile("Fog.vert.glsl"));
        FCode.Plug(stFragment, DefineIf(exponential, "TARN_FOG_EXPONENTIAL") + ShaderFile("Fog.frag.glsl"));
    }

    // Runs at the end so that the parts brought by lights, textures and effects receive the
    // symbols too.
    void DefineSettings()
    {
        struct TSymbol {
            bool Defined;
            std::string_view Name;
            TShaderType Stage;
            bool Early = false;
        };

        using enum TToneMapping;
        // Tone mapping sets a general symbol and, for a known curve, one more: `tmACES` defines
        // both TARN_TONE_MAPPING and TARN_TONE_MAPPING_ACES, while `tmNone` defines neither.
        const TSymbol symbols[] = {
            {FSettings.NeedsMirrorPlaneTexCoords, "TARN_NEEDS_MIRROR_PLANE_TEX_COORDS", stVertex},
            {GLVersion->BuggyGLSLFrontFacing, "TARN_BUGGY_FRONT_FACING", stFragment},
            {GLVersion->BuggyGLSLReadVarying, "TARN_BUGGY_GLSL_READ_VARYING", stVertex},
            {GLVersion->BuggyGLSLBumpMappingNumSteps, "TARN_BUGGY_BUMP_MAPPING_NUM_STEPS", stFragment},
            {FSettings.ColorSpaceLinear, "TARN_GAMMA_CORRECTION", stFragment},
            {FSettings.NeedsNormals, "TARN_HAS_NORMALS", stVertex, true},
            {FSettings.FlatFaces, "TARN_FLAT_FACES", stFragment},
            {FSettings.ToneMapping != tmNone, "TARN_TONE_MAPPING", stFragment},
            {FSettings.ToneMapping == tmUncharted, "TARN_TONE_MAPPING_UNCHARTED", stFragment},
            {FSettings.ToneMapping == tmHejlRichard, "TARN_TONE_MAPPING_HEJLRICHARD", stFragment},
            {FSettings.ToneMapping == tmACES, "TARN_TONE_MAPPING_ACES", stFragment},
        };
        for (const TSymbol& symbol : symbols)
            if (symbol.Defined)
                FCode.Define(symbol.Name, symbol.Stage, symbol.Early);
    }

    const TShaderFeatures& FFeatures;
    const TShaderSettings& FSettings;
    TShaderCode FCode;
    // Parallel to `FFeatures.Lights`, or empty while `LightsEnabled` is false.
    std::vector<TShaderParts> FLights;
    /// Some effect has code for the vertex or the geometry stage, which may move the vertices, or numbers the
    /// triangles (gl_PrimitiveID), whose numbers would change were some left out.
    bool FEffectsNeedEveryTriangle = false;
    TGeneratedShader FResult;
};

} // namespace

// The features are needed only during the call, but the result points at nodes and fields that
// they hold, so something must keep those nodes alive for as long as it is used.
TGeneratedShader GenerateShader(const TShaderFeatures& features)
{
    return TShaderGenerator(features).Generate();
}

// `slDefault` counts as GLSL, so an effect is turned away only if its language is something else.
bool IsGLSL(TShaderLanguage language)
{
    return language == TShaderLanguage::slDefault || language == TShaderLanguage::slGLSL;
}

} // namespace tarn
