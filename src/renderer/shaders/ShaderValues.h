#pragma once

#include "math/Matrix.h"
#include "math/Rectangle.h"

#include <span>
#include <vector>

namespace tarn {

class TAbstractPunctualLightNode;
struct TLightInstance;

/// Projects the picture of a mirror onto its plane. All is in world space.
struct TMirrorPlaneUniforms {
    TVector4 NormalizedPlane;
    TVector3 CameraPositionOnPlane;
    TVector3 CameraSide;
    TVector3 CameraUp;
    TFloatRectangle FrustumDimensions;
};

/// What goes into uniforms, and so may change without a new program. The lists run beside those of `TShaderFeatures`.
struct TShaderValues {
    std::vector<const TLightInstance*> Lights;
    std::vector<TMatrix4> TextureMatrices;
    /// Zero for a generation that needs no plane.
    std::vector<TVector4> TexGenPlanes;
    /// Null for a shadow map without a light.
    std::vector<const TAbstractPunctualLightNode*> ShadowMapLights;
    /// In eye space. Empty when OpenGL itself keeps them.
    std::vector<TVector4> ClipPlanes;

    TVector3 FogColor;
    float FogVisibilityRange = 0;
    float NormalMapScale = 1;
    float HeightMapScale = 0;
    std::span<const TMatrix4> JointMatrix;

    /// Empties the lists, and keeps their memory.
    void Clear()
    {
        Lights.clear();
        TextureMatrices.clear();
        TexGenPlanes.clear();
        ShadowMapLights.clear();
        ClipPlanes.clear();
    }
};

/// Takes clip space, which reaches from -1 to 1, to texture space, which reaches from 0 to 1.
const TMatrix4& ProjectorBiasMatrix();

} // namespace tarn
