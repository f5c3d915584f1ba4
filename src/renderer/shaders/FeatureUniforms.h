#pragma once

#include "glbase/GLSLProgram.h"
#include "renderer/shaders/ShaderFeatures.h"
#include "renderer/shaders/ShaderValues.h"

namespace tarn {

class TRenderingCamera;

/// A uniform that remembers its value, so that shapes which share a program send only what differs.
template <class T>
class TCachedUniform {
public:
    TCachedUniform(TGLSLProgram& program, std::string_view name)
        : FUniform(program.Uniform(name, TUniformMissing::umIgnore))
    {}

    bool Exists() const { return FUniform.Location != -1; }

    void Set(const T& value)
    {
        if (Exists() && FValue != value) {
            FUniform.SetValue(value);
            FValue = value;
        }
    }

private:
    TGLSLUniform FUniform;
    std::optional<T> FValue;
};

/// The uniforms of one light of one program.
class TLightUniforms {
public:
    TLightUniforms(TGLSLProgram& program, size_t number);

    /// The matrix leads from the space of the instance to eye space.
    void Set(const TLightInstance& light, TEnumSet<TLightDefine> defines, const TMatrix4& modelView);

private:
    TCachedUniform<TVector3> FPosition, FColor, FAmbientColor, FAttenuation, FSpotDirection;
    TCachedUniform<float> FRadius, FSpotCosCutoff, FSpotCutoff, FBeamWidth, FSpotExponent;
};

/// The uniforms that the features of one program call for. Their names are looked up once.
class TFeatureUniforms {
public:
    TFeatureUniforms(TGLSLProgram& program, const TShaderFeatures& features);

    /// The features must equal those of the constructor. Within one generation of lights other than 0, lights and
    /// maps that were set last for the same matrices are not set again.
    void Set(const TShaderFeatures& features, const TShaderValues& values, const TRenderingCamera& camera,
             const TMatrix4& sceneModelView, uint64_t lightsGeneration = 0);
    void SetMirrorPlane(const TMirrorPlaneUniforms& mirror);

private:
    void SetCamera(const TShaderSettings& settings, const TRenderingCamera& camera);
    void SetLights(const TShaderFeatures& features, const TShaderValues& values, const TRenderingCamera& camera,
                   const TMatrix4& sceneModelView);
    void SetProjectorMatrices(const TShaderValues& values, const TRenderingCamera& camera);

    /// What the lights and the maps were set for last.
    struct TLightsSet {
        uint64_t Generation = 0;
        std::vector<const TLightInstance*> Lights;
        std::vector<const TAbstractPunctualLightNode*> ShadowMapLights;
        TMatrix4 SceneModelView, CameraMatrix, CameraInverseMatrix;
    };
    TLightsSet FLightsSet;

    std::vector<TLightUniforms> FLights;
    std::vector<TCachedUniform<TMatrix4>> FTextureMatrices, FProjectorMatrices;
    std::vector<TCachedUniform<TVector4>> FTexGenPlanes, FClipPlanes;

    TCachedUniform<TVector3> FFogColor;
    TCachedUniform<float> FFogVisibilityRange, FNormalMapScale, FHeightMapScale;
    TGLSLUniform FJointMatrix;

    TCachedUniform<TMatrix4> FCameraMatrix, FCameraInverseMatrix;
    TCachedUniform<TMatrix3> FCameraRotationMatrix, FCameraRotationInverseMatrix;

    TCachedUniform<TVector4> FNormalizedPlane, FFrustumDimensions;
    TCachedUniform<TVector3> FCameraPositionOnPlane, FCameraSide, FCameraUp;
};

} // namespace tarn
