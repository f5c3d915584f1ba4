#pragma once

#include "renderer/shaders/ShaderFeatures.h"
#include "renderer/shaders/ShaderValues.h"
#include "transform/render/RenderParams.h"

namespace tarn {

class TAbstractLightNode;
class TAbstractSingleTextureNode;
class TGeneratedShadowMapNode;
class TMaterialInfo;
class TX3DShaderProgram;

/// Collects what one shape needs of its program; it makes no text unless it is asked to link, and allocates nothing
/// once its lists have grown. Where the fixed-function pipeline is in use, the same calls set its state.
///
/// For each shape: `Clear`, `Initialize`, the public members and the `Enable…` calls; then `Features` to find the
/// program, `LinkProgram` if it is a new one, and `SetDynamicUniforms`. What is passed in must live until then.
class TShader {
public:
    const TRenderingCamera* RenderingCamera = nullptr;
    /// From the scene to the world, and whether that changes often.
    TMatrix4 SceneTransform = TMatrix4::Identity();
    bool SceneTransformDynamic = false;
    /// From the scene to eye space.
    TMatrix4 SceneModelView = TMatrix4::Identity();
    TBox3DEvent ShapeBoundingBoxInSceneEvent;

    /// Must be set before the lights are enabled. May be null.
    const TMaterialInfo* Material = nullptr;
    TLightingModel LightingModel = TLightingModel::lmPhong;
    TShadowSampling ShadowSampling = TShadowSampling::ssSimple;
    /// Textures are made linear, and the result is gamma-corrected.
    bool ColorSpaceLinear = false;
    /// The coordinates that all textures are sampled with; -1 gives each its own.
    int MainTextureMapping = -1;
    TVector4 MultiTextureColor = {1, 1, 1, 1};
    /// Must be set before `EnableSkinnedAnimation`; -1 puts the matrices of the joints into uniforms.
    int SkinJointTextureUnit = -1;
    const TMirrorPlaneUniforms* MirrorPlaneUniforms = nullptr;
    /// Some feature cannot be shown by the fixed-function pipeline.
    bool ShapeRequiresShaders = false;
    /// While it stays the same and is not 0, the lights and the nodes they come from do not change, so a program whose
    /// shape had the same lights has their uniforms already. `Clear` keeps it.
    uint64_t LightsGeneration = 0;

    /// Also lets go of the nodes of the last shape. The two matrices stay.
    void Clear();
    /// Chooses between lighting for each pixel and for each vertex.
    void Initialize(bool phongShading) { FFeatures.Settings.PhongShading = phongShading; }

    void EnableLighting() { FFeatures.Settings.Lighting = true; }
    /// For arrays whose vertices carry no normals: each triangle is lit by its plane, which only a pixel can find.
    void EnableFlatFaces()
    {
        FFeatures.Settings.FlatFaces = true;
        FFeatures.Settings.PhongShading = true;
    }
    /// Lights are numbered from 0, in the order of the calls.
    void EnableLight(const TLightInstance& light);
    /// After the lights. The map dims its light's instances at the place that it was made from, and returns how many
    /// instances of that light stand elsewhere: those shine without its shadows.
    size_t EnableShadowMap(int textureUnit, const TGeneratedShadowMapNode& shadowMap);
    /// How the map's light reaches the shape: its instances at the place the map is made from, and elsewhere.
    struct TShadowMapReach {
        size_t AtMapPlace = 0;
        size_t Elsewhere = 0;
    };
    TShadowMapReach Reach(const TGeneratedShadowMapNode& shadowMap) const;

    /// Before `EnableTexture` for the same unit.
    void EnableTextureTransform(uint32_t textureUnit, const TMatrix4& matrix);
    void EnableTexture(uint32_t textureUnit, TTextureType type, const TAbstractSingleTextureNode& node,
                       const TTextureEnv& env);
    void EnableTexGen(uint32_t textureUnit, TTexGenerationComplete generation, bool transformToWorldSpace = false);
    /// The component is 0 to 3 for S, T, R and Q. The fixed-function pipeline gets its plane from the caller.
    void EnableTexGen(uint32_t textureUnit, TTexGenerationComponent generation, int component, const TVector4& plane);
    void DisableTexGen(uint32_t textureUnit);
    void EnableAlphaTest(float cutoff);

    void EnableBumpMapping(TBumpMapping bumpMapping, int normalMapTextureUnit, int normalMapTextureCoordinatesId,
                           float normalMapScale, bool heightMapInAlpha, float heightMapScale);
    /// The sampler is "tarn_SurfaceTexture_" and the name of the kind.
    void EnableSurfaceTexture(TSurfaceTexture surfaceTexture, TTextureType type, int textureUnit,
                              int textureCoordinatesId);

    /// The indexes count up from 0. The plane is in the space of the scene.
    void EnableClipPlane(uint32_t index, const TVector4& plane, bool geometryShaderEffectsPossible);
    void DisableClipPlane(uint32_t index);
    void EnableFog(TFogType type, TFogCoordinateSource source, const TVector3& color, float visibilityRange);
    /// Changes the fog, if there is any.
    void ModifyFog(TFogType type, TFogCoordinateSource source, float visibilityRange);
    void EnableColorPerVertex(TColorMode mode, TColorPerVertexType type);
    void EnableSkinnedAnimation(std::span<const TMatrix4> jointMatrix);

    /// Has the first ComposedShader in GLSL replace the generated code, and returns it; null when there is none.
    TComposedShaderNode* EnableCustomShaderCode(TNodeSpan shaders);
    void EnableAppearanceEffects(TNodeSpan effects);
    void EnableGroupEffects(TNodeSpan effects);
    /// After `EnableCustomShaderCode`: makes its code a screen effect, which fails to link without a fragment part.
    void AddScreenEffectCode(bool depth);

    bool PhongShading() const { return FFeatures.Settings.PhongShading; }
    bool AlphaTest() const { return FFeatures.Settings.AlphaCutoff.has_value(); }
    bool NeedsNormals() const { return LightingModel != TLightingModel::lmUnlit || FNeedsNormalsForTexGen; }
    bool NeedsSkinWeightsJoints() const { return FFeatures.Settings.Skin; }
    /// Asks `ShapeBoundingBoxInSceneEvent` once for each shape.
    const TBox3D& ShapeBoundingBoxInWorld();

    /// The key of the program, as far as it has been collected.
    const TShaderFeatures& Features();

    /// Generates the code and links it. Raises EGLSLError; a ComposedShader hears of the outcome through "isValid".
    void LinkProgram(TX3DShaderProgram& program, std::string_view shapeName);
    /// The ComposedShaders of `shaders` after the selected one that could take its place, in their order.
    std::vector<TComposedShaderNode*> LaterCustomShaders(TNodeSpan shaders) const;
    /// Links the program with `custom` in place of the selected ComposedShader, when that one cannot be used.
    void LinkProgramWithShader(TX3DShaderProgram& program, std::string_view shapeName, TComposedShaderNode& custom);
    /// Links the program that the shape would have without a ComposedShader of its own: X3D draws a shape whose
    /// shaders cannot be used with its material.
    void LinkProgramWithoutOwnShader(TX3DShaderProgram& program, std::string_view shapeName);
    /// Makes a program that draws in magenta.
    static void LinkFallbackProgram(TX3DShaderProgram& program);
    /// For a program that was linked for equal features, or is their fallback. Only changed values reach OpenGL.
    void SetDynamicUniforms(TX3DShaderProgram& program) const;

private:
    void EnableEffects(TNodeSpan effects, TEffectTarget target, uint32_t index = 0);

    TShaderFeatures FFeatures;
    TShaderValues FValues;
    bool FNeedsNormalsForTexGen = false;
    std::optional<TBox3D> FShapeBoundingBoxInWorld;
    /// The nodes of the lights, beside `FValues.Lights`, where a map's light is found quickly.
    std::vector<const TAbstractLightNode*> FLightNodes;
    /// The lists of the shadow maps of the last shapes, emptied, so that each shape's maps allocate nothing.
    std::vector<std::vector<uint32_t>> FSpareShadowMapLights;
};

} // namespace tarn
