/*
 * Measures the current context and keeps the answers as fields of TGLFeatures. The constructor
 * runs the detection steps in a fixed order, because later steps read what earlier ones stored:
 * the versions decide how extensions are listed, and the choice of pipeline decides which limits
 * are asked for. Forcing the fixed-function pipeline works by leaving the version flags from 2.0
 * on false, which the later steps then follow. A limit is asked for where its feature exists and
 * otherwise stays 0.
 */
#include "glbase/GLFeatures.h"

#include "base/Lists.h"
#include "base/Log.h"
#include "base/text/Strings.h"
#include "glbase/GLErrors.h"
#include "glbase/GLUtils.h"
#include "glbase/GLVersion.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace tarn {
namespace {

using enum TGLRequestCapabilities;
using enum TTextureCompression;

// Indexed by the value of TGLRequestCapabilities in both directions, so the order must match the
// enum: rcForceModern is 2 and gives "force-modern".
constexpr std::string_view CapabilitiesNames[] = {"automatic", "force-fixed-function", "force-modern"};

/// The formats from First to Last.
struct TCompressionExtension {
    std::string_view Name;
    TTextureCompression First;
    TTextureCompression Last;
};

// Both ends of a range are included, and the range follows the declaration order of
// TTextureCompression. A format inserted there between First and Last is therefore reported as
// supported by that row's extension. Rows may overlap, as the S3TC ones do.
constexpr TCompressionExtension CompressionExtensions[] = {
    {"GL_OES_texture_compression_S3TC", tcDxt1_RGB, tcDxt5},
    {"GL_EXT_texture_compression_s3tc", tcDxt1_RGB, tcDxt5},
    {"GL_NV_texture_compression_s3tc", tcDxt1_RGB, tcDxt5},
    {"GL_EXT_texture_compression_dxt1", tcDxt1_RGB, tcDxt1_RGBA},
    {"GL_EXT_texture_compression_dxt3", tcDxt3, tcDxt3},
    {"GL_EXT_texture_compression_dxt5", tcDxt5, tcDxt5},
    {"GL_IMG_texture_compression_pvrtc", tcPvrtc1_4bpp_RGB, tcPvrtc1_2bpp_RGBA},
    {"GL_IMG_texture_compression_pvrtc2", tcPvrtc2_4bpp, tcPvrtc2_2bpp},
    {"GL_AMD_compressed_ATC_texture", tcATITC_RGB, tcATITC_RGBA_InterpolatedAlpha},
    {"GL_ATI_texture_compression_atitc", tcATITC_RGB, tcATITC_RGBA_InterpolatedAlpha},
    {"GL_OES_compressed_ETC1_RGB8_texture", tcETC1, tcETC1},
    {"GL_KHR_texture_compression_astc_ldr", tcASTC_4x4_RGBA, tcASTC_12x12_SRGB8_ALPHA8},
    {"GL_KHR_texture_compression_astc_hdr", tcASTC_4x4_RGBA, tcASTC_12x12_SRGB8_ALPHA8},
};

int LimitIf(bool supported, GLenum limit)
{
    // Asking for a limit that the context does not know would set an OpenGL error, which a later
    // check would blame on something else.
    return supported ? glGetInteger(limit) : 0;
}

/// Turns off a feature that the driver offers with no room for anything.
uint32_t ConfirmBySize(bool& supported, GLenum limit, std::string_view featureName, std::string_view limitName)
{
    const int size = LimitIf(supported, limit);
    if (supported && size == 0) {
        // This clears the caller's own field, so Texture3D or Framebuffer reads as false from here
        // on, in agreement with the returned 0.
        supported = false;
        WritelnLog("OpenGL",
                   "Buggy OpenGL {}: reported as supported, but {} is zero. (Bug may be found on Mesa 7.0.4.)",
                   featureName, limitName);
    }
    return size;
}

int AttachmentBits(GLenum attachment, GLenum size, std::string_view sizeName, int usualBits)
{
    // Asking for the size of a buffer that is not there would be an error.
    GLint type = GL_FRAMEBUFFER_DEFAULT;
    // If this query fails, OpenGL leaves the variable as it was. Its starting value then lets the
    // size be asked for all the same.
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    GLint bits = 0;
    // A missing buffer is reported as 0 bits, not as the usual size.
    if (type != GL_NONE)
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, size, &bits);

    // Covers both queries above. It blames them for an error set earlier too, so the flag must be
    // clear on entry; DetectBitDepths sees to that.
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR)
        return bits;
    if (error != GL_INVALID_ENUM)
        throw EOpenGLError(error, "after glGetFramebufferAttachmentParameteriv");

    WritelnWarning(
        "glGetFramebufferAttachmentParameteriv",
        "Returned GL_INVALID_ENUM, for Target={}, Attachment={}, Pname={}. Assuming reasonable context properties: {}",
        GL_FRAMEBUFFER, attachment, sizeName, usualBits);
    return usualBits;
}

} // namespace

std::string_view CapabilitiesToStr(TGLRequestCapabilities capabilities)
{
    return CapabilitiesNames[static_cast<size_t>(capabilities)];
}

TGLRequestCapabilities StrToCapabilities(std::string_view name)
{
    // The reverse of CapabilitiesToStr: "Force-Modern" is found at index 2, which is
    // rcForceModern.
    if (const auto index = ArrayPosText(name, CapabilitiesNames, TCase::Ignore))
        return static_cast<TGLRequestCapabilities>(*index);
    throw EError("Invalid capabilities name \"{}\"", name);
}

void TGLFeatures::SetRequestCapabilities(TGLRequestCapabilities capabilities)
{
    // Setting the value already in force is allowed even while a context is open. GLFeatures being
    // non-null stands for the open context.
    if (capabilities != FRequestCapabilities && GLFeatures)
        throw EError(
            "You cannot change \"TGLFeatures.SetRequestCapabilities\" once rendering context is already "
            "initialized.\n\nYou can only change it before TTarnWindow.Open and before TTarnApplication.OnInitialize.");
    FRequestCapabilities = capabilities;
}

TGLFeatures::TGLFeatures()
{
    DetectVersions();
    ReadExtensions();
    // Needs the extension list, and comes before the other steps so that driver errors in them are
    // already caught.
    if (FDebug && HasExtension("GL_KHR_debug"))
        InitializeGLDebugOutput();

    DetectPipeline();
    DetectTextures();
    DetectTextureCompression();
    DetectFramebuffers();
    DetectMultiSampling();
    DetectBitDepths();
    // StencilBits must have been measured by now. With the fixed-function pipeline forced this is
    // false even with 8 stencil bits, because Version_2_0 stays false.
    ShadowVolumesPossible = StencilBits >= 4 && Version_2_0;
    DetectLimits();

    // The request can fail in two ways: the context is older than 2.0, or DetectPipeline turned
    // away from buffers because of BuggyVBO.
    if (FRequestCapabilities == rcForceModern && EnableFixedFunction)
        throw EError("Requested modern context, but it was detected that we have to use fixed-function. We failed to "
                     "really get modern context.");
    // Brings out an error left by the queries above here, rather than in the first unrelated check
    // afterwards.
    CheckGLErrors("End of TGLFeatures.Create");
}

bool TGLFeatures::HasExtension(std::string_view name) const
{
    // OpenGL lists its extensions with the prefix, so a name without it would match nothing and
    // quietly read as unsupported.
    if (!name.starts_with("GL_"))
        throw EError("Using TGLFeatures.HasExtension with extension name without GL_ prefix: {}", name);
    return Contains(FExtensions, name);
}

std::string TGLFeatures::AllExtensions() const
{
    if (!Version_3_0)
        return GlueStrings(FExtensions, " ");

    // Numbered from 0, with a space after each name: "2 extensions: (0) GL_A (1) GL_B ".
    std::string text = FormatDot("{} extensions: ", FExtensions.size());
    for (size_t i = 0; i < FExtensions.size(); ++i)
        text += FormatDot("({}) {} ", i, FExtensions[i]);
    return text;
}

uint32_t TGLFeatures::MaxSkinJointsInUniforms() const
{
    constexpr uint32_t OtherComponents = 80;
    constexpr uint32_t ComponentsPerJoint = 16;
    // Guards the unsigned subtraction below: 64 - 80 would wrap to a huge number and end up as 128
    // joints. Without shaders the limit is 0, so the answer is 0 as well.
    if (MaxVertexUniformComponents < OtherComponents)
        return 0;
    // With 1024 components this gives (1024 - 80) / 16 = 59 joints. With 4096 it would be 251,
    // which is cut to 128.
    return std::min((MaxVertexUniformComponents - OtherComponents) / ComponentsPerJoint, 128u);
}

void TGLFeatures::DetectVersions()
{
    Version_1_2 = GLVersion->AtLeast(1, 2);
    Version_1_3 = GLVersion->AtLeast(1, 3);
    Version_1_4 = GLVersion->AtLeast(1, 4);
    Version_1_5 = GLVersion->AtLeast(1, 5);
    // The later flags keep their default of false, so a 4.6 context passes for 1.5 and
    // DetectPipeline settles on the fixed-function pipeline.
    if (FRequestCapabilities == rcForceFixedFunction)
        return;

    Version_2_0 = GLVersion->AtLeast(2, 0);
    Version_2_1 = GLVersion->AtLeast(2, 1);
    Version_3_0 = GLVersion->AtLeast(3, 0);
    Version_3_1 = GLVersion->AtLeast(3, 1);
    Version_3_2 = GLVersion->AtLeast(3, 2);
    Version_3_3 = GLVersion->AtLeast(3, 3);
    Version_4_0 = GLVersion->AtLeast(4, 0);
}

void TGLFeatures::ReadExtensions()
{
    // A core profile rejects GL_EXTENSIONS as one string, so from 3.0 on the names are fetched one
    // at a time. Names that come back null are left out.
    if (Version_3_0) {
        for (int i = 0, count = glGetInteger(GL_NUM_EXTENSIONS); i < count; ++i)
            if (const GLubyte* name = glGetStringi(GL_EXTENSIONS, i))
                FExtensions.emplace_back(reinterpret_cast<const char*>(name));
    } else {
        for (const std::string_view name : CreateTokens(glGetText(GL_EXTENSIONS)))
            FExtensions.emplace_back(name);
    }
}

void TGLFeatures::DetectPipeline()
{
    // BuggyVBO overrules the version: shaders, buffers and vertex arrays are then off although
    // Version_2_0 and later flags may be true. Code that needs the modern pipeline must therefore
    // test these features, not the version.
    EnableFixedFunction = !Version_2_0 || GLVersion->BuggyVBO;
    // The profile mask exists from 3.2 on; the version test keeps older contexts from being asked.
    CoreProfile = Version_3_2 && (glGetInteger(GL_CONTEXT_PROFILE_MASK) & GL_CONTEXT_CORE_PROFILE_BIT);
    Shaders = !EnableFixedFunction;
    VertexBufferObject = !EnableFixedFunction;
    ShapeVertexBuffers = VertexBufferObject && (CoreProfile || !GLVersion->SoftwareRasterizer);
    VertexArrayObject = !EnableFixedFunction && Version_3_0;
    TransformFeedbackVaryings = Shaders && Version_3_0;
    BlendConstant = Version_1_4;

    OcclusionQuery = Version_1_5;
    if (OcclusionQuery)
        glGetQueryiv(GL_SAMPLES_PASSED, GL_QUERY_COUNTER_BITS, &OcclusionQueryCounterBits);
}

void TGLFeatures::DetectTextures()
{
    UseMultiTexturing = Version_1_3;
    MaxTextureUnitsFixedFunction = UseMultiTexturing ? 2 : 1;
    MaxTextureUnitsShaders = LimitIf(Shaders, GL_MAX_TEXTURE_IMAGE_UNITS);

    MaxTextureSize = glGetInteger(GL_MAX_TEXTURE_SIZE);
    // A reported 8192 becomes 2048, while a reported 1024 stays as it is.
    if (GLVersion->BuggyTextureSizeAbove2048)
        MaxTextureSize = std::min(MaxTextureSize, 2048u);
    TextureCubeMap = Version_1_3;
    MaxCubeMapTextureSize = LimitIf(TextureCubeMap, GL_MAX_CUBE_MAP_TEXTURE_SIZE);
    Texture3D = Version_1_2;
    MaxTexture3DSize = ConfirmBySize(Texture3D, GL_MAX_3D_TEXTURE_SIZE, "3D texture support", "GL_MAX_3D_TEXTURE_SIZE");

    TextureFilterAnisotropic = HasExtension("GL_EXT_texture_filter_anisotropic");
    if (TextureFilterAnisotropic)
        MaxTextureMaxAnisotropy = glGetFloat(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT);

    // GL_CLAMP_TO_EDGE came with 1.2, so older contexts get the plain clamp.
    CLAMP_TO_EDGE = Version_1_2 ? GL_CLAMP_TO_EDGE : GL_CLAMP;
    TextureMaxLevel = Version_1_2;
    TextureNonPowerOfTwo = Version_2_0 || HasExtension("GL_ARB_texture_non_power_of_two");
    TextureFloat = Version_3_0 || HasExtension("GL_ATI_texture_float") || HasExtension("GL_ARB_texture_float");
    TextureFloatLinear = TextureFloat;
    // The pipeline test covers both the version and the extensions: a 3.3 context with BuggyVBO
    // does not get this feature.
    TextureModernFormatsAndSwizzle = !EnableFixedFunction && (Version_3_3 || HasExtension("GL_ARB_texture_swizzle") ||
                                                              HasExtension("GL_EXT_texture_swizzle"));

    TextureDepth = Version_1_4 || HasExtension("GL_ARB_depth_texture");
    TextureDepthCompare = Version_1_4 || HasExtension("GL_ARB_shadow");
    // Can happen below 1.4, when the driver lists GL_ARB_shadow without GL_ARB_depth_texture.
    if (TextureDepthCompare && !TextureDepth) {
        WritelnWarning("OpenGL(ES) feature TextureDepthCompare is not possible without TextureDepth, fixing");
        TextureDepthCompare = false;
    }
}

void TGLFeatures::DetectTextureCompression()
{
    // Uploading compressed textures became part of OpenGL in 1.3. Below that the set stays empty
    // whatever extensions are listed.
    if (!Version_1_3)
        return;

    for (const auto& [name, first, last] : CompressionExtensions)
        if (HasExtension(name))
            for (int format = static_cast<int>(first); format <= static_cast<int>(last); ++format)
                TextureCompression += static_cast<TTextureCompression>(format);
}

void TGLFeatures::DetectFramebuffers()
{
    Framebuffer = Version_3_0 || HasExtension("GL_ARB_framebuffer_object");
    // Has to come before the two lines that read Framebuffer, since it may turn it off.
    MaxRenderbufferSize =
        ConfirmBySize(Framebuffer, GL_MAX_RENDERBUFFER_SIZE, "Framebuffer", "GL_MAX_RENDERBUFFER_SIZE");
    // The extension has it too, which counts where the fixed-function pipeline is forced.
    FramebufferBlit = Framebuffer;
    FBOMultiSampling = Framebuffer && HasExtension("GL_ARB_texture_multisample") && !GLVersion->BuggyFBOMultiSampling;
    PackedDepthStencil = HasExtension("GL_EXT_packed_depth_stencil");
}

void TGLFeatures::DetectMultiSampling()
{
    NV_multisample_filter_hint = HasExtension("GL_NV_multisample_filter_hint");
    Multisample = Version_1_3 || HasExtension("GL_ARB_multisample");
    // Without the feature or without a sample buffer, CurrentMultiSampling keeps its default of 1.
    if (LimitIf(Multisample, GL_SAMPLE_BUFFERS) == 0)
        return;

    const int samples = glGetInteger(GL_SAMPLES);
    // A count of 4 is stored. A count of 1 or 0 only brings the warning, which keeps the field at
    // 1 or more.
    if (samples > 1)
        CurrentMultiSampling = samples;
    else
        WritelnWarning("MultiSampling",
                       "We successfully got multi-sampling buffer, but only {} samples per pixel. This doesn't make "
                       "much sense, assuming buggy OpenGL implementation, and anti-aliasing may not work.",
                       samples);
}

void TGLFeatures::DetectBitDepths()
{
    // A core profile no longer answers GL_RED_BITS and its kin, so from 3.2 on the attachments are
    // asked instead.
    if (Version_3_2) {
        // Clears the error flag, so that what AttachmentBits reads afterwards comes from its own
        // queries.
        CheckGLErrors("before glGetFramebufferAttachmentParameteriv");
        // GL_BACK_LEFT, GL_STENCIL and GL_DEPTH are attachment names of the default framebuffer,
        // which must be bound while these run.
        RedBits = AttachmentBits(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE, "RED_SIZE", 8);
        GreenBits = AttachmentBits(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE, "GREEN_SIZE", 8);
        BlueBits = AttachmentBits(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE, "BLUE_SIZE", 8);
        AlphaBits = AttachmentBits(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, "ALPHA_SIZE", 8);
        StencilBits = AttachmentBits(GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE, "STENCIL_SIZE", 8);
        DepthBits = AttachmentBits(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, "DEPTH_SIZE", 24);
        DoubleBuffer = true;
    } else {
        RedBits = glGetInteger(GL_RED_BITS);
        GreenBits = glGetInteger(GL_GREEN_BITS);
        BlueBits = glGetInteger(GL_BLUE_BITS);
        AlphaBits = glGetInteger(GL_ALPHA_BITS);
        StencilBits = glGetInteger(GL_STENCIL_BITS);
        DepthBits = glGetInteger(GL_DEPTH_BITS);
        DoubleBuffer = glGetBoolean(GL_DOUBLEBUFFER);
    }
}

uint32_t TGLFeatures::ShadowMapsOfOneShape() const
{
    constexpr uint32_t OwnUnits = 8;
    constexpr uint32_t OwnComponents = 32;
    // The comparisons here and below keep the unsigned subtractions from wrapping. With 16 units
    // and 60 components, 16 - 8 leaves 8 maps and (60 - 32) / 4 leaves 7, so the answer is 7.
    const uint32_t units = MaxTextureUnitsShaders > OwnUnits ? MaxTextureUnitsShaders - OwnUnits : 0;
    const uint32_t components = MaxVaryingComponents > OwnComponents ? (MaxVaryingComponents - OwnComponents) / 4 : 0;
    // One map is granted even when nothing is left over, which includes a context without shaders,
    // where both limits are 0.
    return std::max(1u, std::min(units, components));
}

void TGLFeatures::DetectLimits()
{
    // This constant has the same value as the newer GL_MAX_CLIP_DISTANCES, so a core profile
    // answers it too.
    MaxClipPlanes = glGetInteger(GL_MAX_CLIP_PLANES);
    MaxViewportDimensions = glGetInteger2(GL_MAX_VIEWPORT_DIMS);
    // Below 2.0, or with the fixed-function pipeline forced, the range is taken to be 1 to 8
    // without asking.
    LineWidth = Version_2_0 ? glGetFloat2(GL_ALIASED_LINE_WIDTH_RANGE) : TVector2(1, 8);
    MaxFragmentUniformComponents = LimitIf(Shaders, GL_MAX_FRAGMENT_UNIFORM_COMPONENTS);
    MaxVertexUniformComponents = LimitIf(Shaders, GL_MAX_VERTEX_UNIFORM_COMPONENTS);
    MaxVaryingComponents = LimitIf(Shaders, GL_MAX_VARYING_COMPONENTS);
}

} // namespace tarn
