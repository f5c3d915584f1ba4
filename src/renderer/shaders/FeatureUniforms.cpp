/*
 * Finds the uniforms that the features of a shader need, and fills them for each shape drawn. The
 * constructor builds lists of uniforms in the order of the feature lists, and Set later pairs them
 * with the values by index alone, so features and values must keep the same order and length.
 * Lights and shadow map projectors are remembered between calls and sent again only when something
 * they depend on has changed. SetMirrorPlane stands apart from Set and has to be called by itself.
 */
#include "renderer/shaders/FeatureUniforms.h"

#include "renderer/shaders/TextureCode.h"
#include "transform/render/RenderingCamera.h"
#include "x3d/nodes/lighting/SpotLightNode.h"
#include "x3d/nodes/vrml1/Lights_1.h"

namespace tarn {
namespace {

// For example, number 2 and "Color" give tarn_LightSource2Color.
std::string LightUniformName(size_t number, std::string_view property)
{
    return FormatDot("tarn_LightSource{}{}", number, property);
}

// There must be at least as many uniforms as values, as the index is not checked.
template <class T>
void SetAll(std::vector<TCachedUniform<T>>& uniforms, const std::vector<T>& values)
{
    for (size_t i = 0; i < values.size(); ++i)
        uniforms[i].Set(values[i]);
}

} // namespace

// Takes the range -1 to 1 of clip space to the range 0 to 1 of a texture. The scaling applies
// first: -1 becomes -0.5 and then 0, while 1 becomes 0.5 and then 1.
const TMatrix4& ProjectorBiasMatrix()
{
    static const TMatrix4 Bias = TranslationMatrix({0.5f, 0.5f, 0.5f}) * ScalingMatrix({0.5f, 0.5f, 0.5f});
    return Bias;
}

TLightUniforms::TLightUniforms(TGLSLProgram& program, size_t number)
    : FPosition(program, LightUniformName(number, "Position")), FColor(program, LightUniformName(number, "Color")),
      FAmbientColor(program, LightUniformName(number, "AmbientColor")),
      FAttenuation(program, LightUniformName(number, "Attenuation")),
      FSpotDirection(program, LightUniformName(number, "SpotDirection")),
      FRadius(program, LightUniformName(number, "Radius")),
      FSpotCosCutoff(program, LightUniformName(number, "SpotCosCutoff")),
      FSpotCutoff(program, LightUniformName(number, "SpotCutoff")),
      FBeamWidth(program, LightUniformName(number, "BeamWidth")),
      FSpotExponent(program, LightUniformName(number, "SpotExponent"))
{}

// The matrix must lead from the coordinates of the light to those of the eye, in which the
// position, direction and radius are sent. Apart from the colour, a uniform is written only when
// the defines of the light, or the type of its node, call for it.
void TLightUniforms::Set(const TLightInstance& light, TEnumSet<TLightDefine> defines, const TMatrix4& modelView)
{
    using enum TLightDefine;
    const TAbstractLightNode& node = *light.Node;

    FColor.Set(node.Color() * node.Intensity());
    if (defines.Contains(ldHasAmbient))
        FAmbientColor.Set(node.Color() * node.AmbientIntensity());
    if (defines.Contains(ldTypePunctual))
        FPosition.Set((modelView * light.Position()).XYZ());
    // A length has to follow the scale of the matrix: a radius of 10 under a scale of 2 is sent as
    // 20. With unequal scales along the axes this is an approximation.
    if (defines.Contains(ldHasRadius))
        FRadius.Set(Approximate3DScale(modelView) * light.Radius);
    // The cast is unchecked, so ldHasAttenuation may be set only for lights that are positional.
    if (defines.Contains(ldHasAttenuation))
        FAttenuation.Set(static_cast<const TAbstractPositionalLightNode&>(node).Attenuation());
    if (!defines.Contains(ldTypeSpot))
        return;

    FSpotDirection.Set(modelView.MultDirection(light.Direction));
    // The two kinds of spot light fade towards the edge by different parameters: one sends a beam
    // width, the other an exponent. The cosine of the cutoff is common to both.
    if (const auto* spot = NodeCast<TSpotLightNode>(&node)) {
        FSpotCosCutoff.Set(spot->SpotCosCutoff());
        FSpotCutoff.Set(spot->CutOffAngle());
        FBeamWidth.Set(spot->BeamWidth());
    } else if (const auto* vrml1Spot = NodeCast<TSpotLightNode_1>(&node)) {
        FSpotCosCutoff.Set(vrml1Spot->SpotCosCutoff());
        FSpotExponent.Set(vrml1Spot->SpotExponent());
    }
}

TFeatureUniforms::TFeatureUniforms(TGLSLProgram& program, const TShaderFeatures& features)
    : FFogColor(program, "tarn_FogColor"), FFogVisibilityRange(program, "tarn_FogVisibilityRange"),
      FNormalMapScale(program, "tarn_normalScale"), FHeightMapScale(program, "tarn_parallax_bm_scale"),
      FJointMatrix(program.Uniform("tarn_JointMatrix", TUniformMissing::umIgnore)),
      FCameraMatrix(program, "tarn_CameraMatrix"), FCameraInverseMatrix(program, "tarn_CameraInverseMatrix"),
      FCameraRotationMatrix(program, "tarn_CameraRotationMatrix"),
      FCameraRotationInverseMatrix(program, "tarn_CameraRotationInverseMatrix"),
      FNormalizedPlane(program, "tarn_NormalizedPlane"), FFrustumDimensions(program, "tarn_FrustumDimensions"),
      FCameraPositionOnPlane(program, "tarn_CameraPositionOnPlane"), FCameraSide(program, "tarn_CameraSide"),
      FCameraUp(program, "tarn_CameraUp")
{
    for (size_t number = 0; number < features.Lights.size(); ++number)
        FLights.emplace_back(program, number);
    for (const uint32_t unit : features.TextureMatrices)
        FTextureMatrices.emplace_back(program, TextureMatrixName(unit));
    // A complete one takes a place in the list as well, so that the indices still match those of
    // the values.
    for (const TTexGenFeature& texGen : features.TexGens)
        FTexGenPlanes.emplace_back(program, texGen.Complete ? "" : TexGenPlaneName(texGen));
    for (const TShadowMapFeature& map : features.ShadowMaps)
        FProjectorMatrices.emplace_back(program, FormatDot("tarn_projector_matrix_{}", map.TextureUnit));
    for (uint32_t index = 0; index < features.Settings.ClipPlanesCount; ++index)
        FClipPlanes.emplace_back(program, FormatDot("tarn_ClipPlane{}", index));
}

void TFeatureUniforms::Set(const TShaderFeatures& features, const TShaderValues& values, const TRenderingCamera& camera,
                           const TMatrix4& sceneModelView, uint64_t lightsGeneration)
{
    // Thousands of shapes of one program may share their lights, whose uniforms would be found again for each.
    TLightsSet& last = FLightsSet;
    // Generation 0 never counts as the same, so a caller that passes it has the lights and
    // projectors set each time.
    const bool sameGeneration = lightsGeneration != 0 && last.Generation == lightsGeneration;
    // Both matrices are compared, because a light is transformed by one or the other, depending on
    // the coordinates it is given in.
    if (!sameGeneration || last.Lights != values.Lights || !PerfectlyEquals(last.SceneModelView, sceneModelView) ||
        !PerfectlyEquals(last.CameraMatrix, camera.Matrix())) {
        SetLights(features, values, camera, sceneModelView);
        last.Lights = values.Lights;
        last.SceneModelView = sceneModelView;
        last.CameraMatrix = camera.Matrix();
    }
    // Projectors do not depend on the matrix of the scene. When only that differs from the
    // previous call, the lights are set again and these are left as they are.
    if (!sameGeneration || last.ShadowMapLights != values.ShadowMapLights ||
        !PerfectlyEquals(last.CameraInverseMatrix, camera.InverseMatrix())) {
        SetProjectorMatrices(values, camera);
        last.ShadowMapLights = values.ShadowMapLights;
        last.CameraInverseMatrix = camera.InverseMatrix();
    }
    // Stored after both tests. A new generation has made both blocks run, so all that is
    // remembered belongs to it.
    last.Generation = lightsGeneration;

    SetAll(FTextureMatrices, values.TextureMatrices);
    SetAll(FTexGenPlanes, values.TexGenPlanes);
    SetAll(FClipPlanes, values.ClipPlanes);

    const TShaderSettings& settings = features.Settings;
    if (settings.FogEnabled) {
        FFogColor.Set(values.FogColor);
        FFogVisibilityRange.Set(values.FogVisibilityRange);
    }
    if (settings.BumpMapping != TBumpMapping::bmNone) {
        FNormalMapScale.Set(values.NormalMapScale);
        FHeightMapScale.Set(values.HeightMapScale);
    }
    // The matrices go through the uniform only when no texture unit is assigned to the joints.
    if (settings.Skin && settings.JointTextureUnit == -1)
        FJointMatrix.SetValue(values.JointMatrix);
    SetCamera(settings, camera);
}

void TFeatureUniforms::SetLights(const TShaderFeatures& features, const TShaderValues& values,
                                 const TRenderingCamera& camera, const TMatrix4& sceneModelView)
{
    for (size_t i = 0; i < FLights.size(); ++i) {
        const TLightInstance& light = *values.Lights[i];
        // A light in world coordinates needs only the camera matrix, while one in the coordinates
        // of the scene needs the scene's transformation as well.
        FLights[i].Set(light, features.Lights[i].Defines, light.WorldCoordinates ? camera.Matrix() : sceneModelView);
    }
}

void TFeatureUniforms::SetProjectorMatrices(const TShaderValues& values, const TRenderingCamera& camera)
{
    // A map without a light keeps the matrix it had. Testing that the uniform exists first saves
    // the two matrix products when the program does not use it.
    for (size_t i = 0; i < FProjectorMatrices.size(); ++i)
        if (const TAbstractPunctualLightNode* light = values.ShadowMapLights[i];
            light && FProjectorMatrices[i].Exists())
            FProjectorMatrices[i].Set(ProjectorBiasMatrix() * light->GetProjectorMatrix() * camera.InverseMatrix());
}

void TFeatureUniforms::SetCamera(const TShaderSettings& settings, const TRenderingCamera& camera)
{
    // The inverse matrix can be needed without the rest of the library, hence its own condition.
    if (settings.NeedsCameraInverseMatrix || settings.EyeWorldSpaceLibrary)
        FCameraInverseMatrix.Set(camera.InverseMatrix());

    if (settings.EyeWorldSpaceLibrary) {
        FCameraMatrix.Set(camera.Matrix());
        FCameraRotationMatrix.Set(camera.RotationMatrix3());
        FCameraRotationInverseMatrix.Set(camera.RotationInverseMatrix3());
    }
}

void TFeatureUniforms::SetMirrorPlane(const TMirrorPlaneUniforms& mirror)
{
    const TFloatRectangle& frustum = mirror.FrustumDimensions;
    FNormalizedPlane.Set(mirror.NormalizedPlane);
    // The last two components are width and height, not the right and top edges.
    FFrustumDimensions.Set({frustum.Left, frustum.Bottom, frustum.Width, frustum.Height});
    FCameraPositionOnPlane.Set(mirror.CameraPositionOnPlane);
    FCameraSide.Set(mirror.CameraSide);
    FCameraUp.Set(mirror.CameraUp);
}

} // namespace tarn
