#pragma once

#include "glbase/RenderEnums.h"
#include "math/Vector.h"
#include "renderer/shaders/TextureEnv.h"
#include "scene/geometry/GeometryArrays.h"
#include "x3d/graph/NodePtr.h"
#include "x3d/nodes/environmentaleffects/FogType.h"

#include <optional>
#include <vector>

namespace tarn {

class TComposedShaderNode;
class TEffectNode;
class TEnvironmentLightNode;

enum class TLightingModel { lmPhong, lmPhysical, lmUnlit };
/// A `ttShader` texture has no image: its effects compute the colour.
enum class TTextureType { tt2D, ttCubeMap, tt3D, ttShader };
enum class TTexGenerationComplete { tgSphere, tgNormal, tgReflection, tgcMirrorPlane };
enum class TTexGenerationComponent { tgEye, tgObject };
enum class TSurfaceTexture { stEmissive, stAmbient, stSpecular, stShininess, stMetallicRoughness, stOcclusion };
enum class TFogCoordinateSource { fcDepth, fcPassedCoordinate };
enum class TClipPlaneAlgorithm { cpFixedFunction, cpClipDistance, cpDiscard };

enum class TLightDefine {
    ldTypePositional,
    ldTypeSpot,
    ldTypeEnvironment,
    ldTypePunctual,
    ldHasAttenuation,
    ldHasRadius,
    ldHasAmbient,
    ldHasSpecular,
    ldHasBeamWidth,
    ldHasSpotExponent,
    ldHasDiffuseTexture,
    ldHasSpecularTexture,
};

/// The choices of `TShaderFeatures` that a shape has only one of.
struct TShaderSettings {
    bool PhongShading = false;
    bool Lighting = false;
    TLightingModel LightingModel = TLightingModel::lmPhong;
    bool NeedsNormals = false;
    /// The vertices carry no normals, and each triangle is lit by its plane; with `PhongShading`.
    bool FlatFaces = false;
    bool ColorSpaceLinear = false;
    TToneMapping ToneMapping = TToneMapping::tmNone;
    TShadowSampling ShadowSampling = TShadowSampling::ssSimple;

    /// The coordinates that all textures are sampled with; -1 gives each its own.
    int MainTextureMapping = -1;
    TVector4 MultiTextureColor = {1, 1, 1, 1};
    std::optional<float> AlphaCutoff;

    TColorPerVertexType ColorPerVertexType = TColorPerVertexType::ctNone;
    TColorMode ColorPerVertexMode = TColorMode::cmReplace;

    uint32_t ClipPlanesCount = 0;
    TClipPlaneAlgorithm ClipPlaneAlgorithm = TClipPlaneAlgorithm::cpFixedFunction;

    bool FogEnabled = false;
    TFogType FogType = TFogType::ftLinear;
    TFogCoordinateSource FogCoordinateSource = TFogCoordinateSource::fcDepth;

    TBumpMapping BumpMapping = TBumpMapping::bmNone;
    int NormalMapTextureUnit = 0;
    int NormalMapTextureCoordinatesId = 0;
    bool HeightMapInAlpha = false;

    bool Skin = false;
    /// -1 puts the matrices of the joints into uniforms.
    int JointTextureUnit = -1;

    bool NeedsCameraInverseMatrix = false;
    bool NeedsMirrorPlaneTexCoords = false;
    bool EyeWorldSpaceLibrary = false;

    bool ScreenEffect = false;
    bool ScreenEffectNeedsDepth = false;

    bool operator==(const TShaderSettings&) const = default;
};

struct TLightFeature {
    TEnumSet<TLightDefine> Defines;
    /// Null for other kinds of light. The program binds this node's textures.
    TNodePtr<TEnvironmentLightNode> Environment;

    bool operator==(const TLightFeature&) const = default;
};

struct TTextureFeature {
    uint32_t TextureUnit;
    TTextureType TextureType;
    TTextureEnv Env;
    bool HasMatrixTransform;

    bool operator==(const TTextureFeature&) const = default;
};

/// Generates all coordinates of a unit if `Complete` is set, else one of them as the distance from a plane.
struct TTexGenFeature {
    uint32_t TextureUnit;
    std::optional<TTexGenerationComplete> Complete = {};
    bool TransformToWorldSpace = false;
    TTexGenerationComponent PlaneSpace = TTexGenerationComponent::tgEye;
    /// 0 to 3 for S, T, R and Q.
    int Component = 0;

    bool operator==(const TTexGenFeature&) const = default;
};

struct TSurfaceTextureFeature {
    TSurfaceTexture SurfaceTexture;
    TTextureType TextureType;
    int TextureUnit;
    int TextureCoordinatesId;

    bool operator==(const TSurfaceTextureFeature&) const = default;
};

struct TShadowMapFeature {
    int TextureUnit;
    /// Indexes of the lights that it dims: the instances of its light at the place that it was made from. None when
    /// the light does not shine on the shape from there.
    std::vector<uint32_t> Lights;
    int Size;

    bool operator==(const TShadowMapFeature&) const = default;
};

enum class TEffectTarget { Appearance, Group, Light, Texture };

struct TEffectFeature {
    TNodePtr<TEffectNode> Node;
    TEffectTarget Target;
    /// Among the lights or the textures.
    uint32_t Index;

    bool operator==(const TEffectFeature&) const = default;
};

/// All that decides the code of a shape's program: shapes with equal features can share one. It holds the nodes that
/// it names, so a copy that is kept as a key never mistakes a new node for a freed one.
struct TShaderFeatures {
    TShaderSettings Settings;
    std::vector<TLightFeature> Lights;
    std::vector<TTextureFeature> Textures;
    /// The units that have one.
    std::vector<uint32_t> TextureMatrices;
    std::vector<TTexGenFeature> TexGens;
    std::vector<TSurfaceTextureFeature> SurfaceTextures;
    std::vector<TShadowMapFeature> ShadowMaps;
    /// Only the enabled ones.
    std::vector<TEffectFeature> Effects;
    /// Replaces the generated code. May be null.
    TNodePtr<TComposedShaderNode> SelectedNode;

    /// Keeps the memory of the lists.
    void Clear();

    size_t CodeHash() const;
    bool operator==(const TShaderFeatures&) const = default;
};

} // namespace tarn

template <>
struct std::hash<tarn::TShaderFeatures> {
    size_t operator()(const tarn::TShaderFeatures& features) const { return features.CodeHash(); }
};
