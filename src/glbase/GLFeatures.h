#pragma once

#include "glbase/GLMemoryInfo.h"
#include "images/TextureCompression.h"
#include "math/Vector.h"

#include <string>
#include <string_view>
#include <vector>

namespace tarn {

enum class TGLRequestCapabilities { rcAutomatic, rcForceFixedFunction, rcForceModern };

/// "automatic", "force-fixed-function" or "force-modern".
std::string_view CapabilitiesToStr(TGLRequestCapabilities capabilities);
/// Ignores case; raises EError for any other name.
TGLRequestCapabilities StrToCapabilities(std::string_view name);

/// What a context can do, measured once so that nobody has to ask OpenGL again. The limit of a missing feature is 0.
class TGLFeatures {
public:
    /// Measures the current context. Needs GLVersion.
    TGLFeatures();

    /// These two are read when a context is made. The capabilities cannot change while one is open: that raises EError.
    static TGLRequestCapabilities RequestCapabilities() { return FRequestCapabilities; }
    static void SetRequestCapabilities(TGLRequestCapabilities capabilities);
    static bool Debug() { return FDebug; }
    static void SetDebug(bool debug) { FDebug = debug; }

    /// The name must begin with "GL_".
    bool HasExtension(std::string_view name) const;
    std::string AllExtensions() const;

    uint32_t MaxTextureUnits() const
    {
        return EnableFixedFunction ? MaxTextureUnitsFixedFunction : MaxTextureUnitsShaders;
    }
    uint32_t MaxSkinJointsInUniforms() const;

    /// The version is at least this. Those from 2.0 on are false when the fixed-function pipeline is forced.
    bool Version_1_2 = false, Version_1_3 = false, Version_1_4 = false, Version_1_5 = false;
    bool Version_2_0 = false, Version_2_1 = false;
    bool Version_3_0 = false, Version_3_1 = false, Version_3_2 = false, Version_3_3 = false;
    bool Version_4_0 = false;

    /// The renderer has to use the fixed-function pipeline.
    bool EnableFixedFunction = false;
    /// What OpenGL has deprecated is missing altogether.
    bool CoreProfile = false;
    bool Shaders = false;
    bool VertexBufferObject = false;
    /// Shapes upload their vertex arrays to buffers. Not under a software rasterizer in a compatibility context: it
    /// reads the arrays where they lie, so a buffer would only be a second copy. A core profile has no other way.
    bool ShapeVertexBuffers = false;
    bool VertexArrayObject = false;
    bool TransformFeedbackVaryings = false;
    bool BlendConstant = false;
    bool OcclusionQuery = false;
    int OcclusionQueryCounterBits = 0;
    uint32_t MaxLights = 8;
    uint32_t MaxClipPlanes = 0;
    uint32_t MaxFragmentUniformComponents = 0;
    uint32_t MaxVertexUniformComponents = 0;
    /// The floats that the stages of a program may pass on to the next, all varyings together.
    uint32_t MaxVaryingComponents = 0;

    /// The shadow maps that one shape may receive: each takes a texture unit and four components of the varyings,
    /// beside what the shape's own textures, their coordinates and its lighting take.
    uint32_t ShadowMapsOfOneShape() const;
    TVector2Integer MaxViewportDimensions;
    /// The least and the greatest.
    TVector2 LineWidth;

    bool UseMultiTexturing = false;
    bool Texture3D = false;
    bool TextureCubeMap = false;
    bool TextureNonPowerOfTwo = false;
    bool TextureFloat = false;
    bool TextureFloatLinear = false;
    bool TextureDepth = false;
    bool TextureDepthCompare = false;
    bool TextureFilterAnisotropic = false;
    bool TextureMaxLevel = false;
    bool TextureModernFormatsAndSwizzle = false;
    TTextureCompressions TextureCompression;
    /// The wrap mode that comes nearest to GL_CLAMP_TO_EDGE.
    uint32_t CLAMP_TO_EDGE = 0;
    uint32_t MaxTextureSize = 0;
    uint32_t MaxCubeMapTextureSize = 0;
    uint32_t MaxTexture3DSize = 0;
    float MaxTextureMaxAnisotropy = 0;
    uint32_t MaxTextureUnitsFixedFunction = 0;
    uint32_t MaxTextureUnitsShaders = 0;

    bool Framebuffer = false;
    bool FramebufferBlit = false;
    bool FBOMultiSampling = false;
    bool PackedDepthStencil = false;
    uint32_t MaxRenderbufferSize = 0;
    bool Multisample = false;
    bool NV_multisample_filter_hint = false;

    /// These describe the framebuffer that the context was opened with.
    int RedBits = 0, GreenBits = 0, BlueBits = 0, AlphaBits = 0, DepthBits = 0, StencilBits = 0;
    bool DoubleBuffer = false;
    /// Samples per pixel, at least 1.
    uint32_t CurrentMultiSampling = 1;
    bool ShadowVolumesPossible = false;

    TGLMemoryInfo Memory;

private:
    void DetectVersions();
    void ReadExtensions();
    void DetectPipeline();
    void DetectTextures();
    void DetectTextureCompression();
    void DetectFramebuffers();
    void DetectMultiSampling();
    void DetectBitDepths();
    void DetectLimits();

    static inline TGLRequestCapabilities FRequestCapabilities = TGLRequestCapabilities::rcAutomatic;
    static inline bool FDebug = false;

    /// In the driver's order.
    std::vector<std::string> FExtensions;
};

/// Null while no context is open.
inline TGLFeatures* GLFeatures = nullptr;

} // namespace tarn
