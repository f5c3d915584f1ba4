/*
 * Builds a plain-text report on the open OpenGL context, and a one-line summary of it.
 * GLInformationString makes one TReport and hands it to the section functions in turn; they append
 * to its text, so the order of those calls is the order of the sections. The data comes from the
 * globals GLVersion and GLFeatures, which both public functions dereference without a check, so
 * the two have to be set beforehand. Version and driver bugs are read from the first; abilities,
 * buffer depths, limits and memory from the second.
 */
#include "base/ApplicationProperties.h"
#include "base/text/Booleans.h"
#include "base/text/Strings.h"
#include "glbase/GLErrors.h"
#include "glbase/GLFeatures.h"
#include "glbase/GLInformation.h"
#include "glbase/GLUtils.h"
#include "glbase/GLVersion.h"

namespace tarn {
namespace {

// Collects the report in one string that grows at its end. Section and Line write their text
// without indentation, while Add puts two spaces in front of the label, so a label that itself
// starts with two spaces lands one level deeper.
struct TReport {
    std::string Text;

    // The rule of 40 dashes follows a line break of its own, so the entries before it need no
    // blank line at their end.
    void Section(std::string_view title) { Text += FormatDot("\n{}\n{}\n\n", std::string(40, '-'), title); }
    void Line(std::string_view line = {}) { Text.append(line).append("\n"); }

    // Takes whatever FormatDot can print. A plain bool goes to the overload below, since a
    // non-template function wins over a template when both match exactly; a string literal stays
    // here, as turning it into bool would need a conversion.
    void Add(std::string_view label, const auto& value) { Line(FormatDot("  {}: {}", label, value)); }
    void Add(std::string_view label, bool value) { Add(label, TrueOrFalse(value)); }
};

// Goes through the enumerators by number, so the names come in enum order, and the values have to
// run without gaps from 0 to TextureCompressionsCount - 1. Two supported formats give "[A, B]",
// none gives "[]".
std::string CompressionList(TTextureCompressions supported)
{
    std::vector<std::string_view> names;
    for (int i = 0; i < TextureCompressionsCount; ++i)
        if (const auto compression = static_cast<TTextureCompression>(i); supported.Contains(compression))
            names.push_back(TextureCompressionToString(compression));
    return "[" + GlueStrings(names, ", ") + "]";
}

void AddBasics(TReport& report, const TGLVersion& v)
{
    report.Section("Basic information:");
    // Asked of the class, not of an instance: this is what was requested, to be compared with the
    // version the driver gave, below.
    report.Add("Context requested", CapabilitiesToStr(TGLFeatures::RequestCapabilities()));
    report.Line();
    // The raw string stands before its parsed parts, so that a wrong parse can be seen from the
    // report alone.
    report.Add("Version string", v.VersionString);
    report.Add("Version parsed",
               FormatDot("major: {}, minor: {}, release exists: {}, release: {}, vendor-specific information: \"{}\"",
                         v.Major, v.Minor, TrueOrFalse(v.ReleaseExists), v.Release, v.VendorVersion));
    report.Add("Version in suffix, specific to vendor",
               FormatDot("major: {}, minor: {}, release: {}", v.VendorMajor, v.VendorMinor, v.VendorRelease));
    report.Line();
    report.Add("Vendor string", v.Vendor);
    report.Add("Vendor type", VendorTypeToStr(v.VendorType));
    // Line adds no indentation, so the two spaces are written here; the two entries below carry
    // two more in their labels and come out at four.
    report.Line("  Special vendors:");
    report.Add("  Fglrx", v.Fglrx);
    report.Add("  Mesa", v.Mesa);
    report.Line();
    report.Add("Renderer", v.Renderer);
}

// The list ends at 4.0; what a context has beyond that can be read from the parsed version in the
// first section.
void AddVersions(TReport& report, const TGLFeatures& f)
{
    report.Section("Determined versions:");
    report.Add("1.2", f.Version_1_2);
    report.Add("1.3", f.Version_1_3);
    report.Add("1.4", f.Version_1_4);
    report.Add("1.5", f.Version_1_5);
    report.Add("2.0", f.Version_2_0);
    report.Add("2.1", f.Version_2_1);
    report.Add("3.0", f.Version_3_0);
    report.Add("3.1", f.Version_3_1);
    report.Add("3.2", f.Version_3_2);
    report.Add("3.3", f.Version_3_3);
    report.Add("4.0", f.Version_4_0);
}

void AddFeatures(TReport& report, const TGLFeatures& f)
{
    report.Section("Features:");
    report.Add("Shaders (GLSL)", f.Shaders);
    report.Add("Multi-texturing", f.UseMultiTexturing);
    report.Add("Framebuffer Object", f.Framebuffer);
    report.Add("Multi-sampling for FBO buffers and textures", f.FBOMultiSampling);
    report.Add("Vertex Buffer Object", f.VertexBufferObject);
    report.Add("Vertex Array Object", f.VertexArrayObject);
    // The one entry here that is not taken from the features object.
    report.Add("GenerateMipmap available (and reliable)", HasGenerateMipmap());
    report.Add("Cube map textures", f.TextureCubeMap);
    report.Add("Compressed textures supported", CompressionList(f.TextureCompression));
    report.Add("3D textures", f.Texture3D);
    report.Add("Textures non-power-of-2", f.TextureNonPowerOfTwo);
    report.Add("Blend constant parameter", f.BlendConstant);
    report.Add("Float textures", f.TextureFloat);
    report.Add("Linear filtering of float textures", f.TextureFloatLinear);
    report.Add("Depth textures", f.TextureDepth);
    report.Add("Shadow samplers (necessary for shadow maps)", f.TextureDepthCompare);
    report.Add("Packed depth + stencil", f.PackedDepthStencil);
    report.Add("Texture Modern Formats + Swizzle", f.TextureModernFormatsAndSwizzle);
    report.Add("Shadow Volumes Possible (stencil buffer, two-sided stencil operations)", f.ShadowVolumesPossible);
    report.Add("Occlusion Query", f.OcclusionQuery);
    report.Add("Texture Max Level", f.TextureMaxLevel);
    report.Add("Transform Feedback Varyings", f.TransformFeedbackVaryings);
    report.Line();
    // GLInformationStringSummary prints the opposite of this flag as "modern rendering".
    report.Add("Necessary to use deprecated fixed-function pipeline", f.EnableFixedFunction);
    report.Line();
    report.Add("All extensions", f.AllExtensions());
}

// These flags sit in the version object, not in the features. True is the bad case here: it means
// that the driver is held to have the bug.
void AddDefects(TReport& report, const TGLVersion& v)
{
    report.Section("Bugs:");
    report.Add("Buggy VBO", v.BuggyVBO);
    report.Add("Buggy FBO rendering to multi-sampling texture", v.BuggyFBOMultiSampling);
    report.Add("Buggy FBO rendering to cube map texture", v.BuggyFBOCubeMap);
    report.Add("Buggy swap buffers with non-standard glViewport", v.BuggySwapNonStandardViewport);
    report.Add("Buggy 32-bit depth buffer", v.BuggyDepth32);
    report.Add("Buggy GLSL gl_FrontFacing", v.BuggyGLSLFrontFacing);
    report.Add("Buggy GLSL read varying", v.BuggyGLSLReadVarying);
    report.Add("Buggy Texture Size Above 2048", v.BuggyTextureSizeAbove2048);
    report.Add("Buggy Shader Bump Mapping num_steps", v.BuggyGLSLBumpMappingNumSteps);
}

void AddBitDepths(TReport& report, const TGLFeatures& f)
{
    report.Section("Current buffers bit depths:");
    report.Add("Color buffer (red, green, blue, alpha)",
               FormatDot("{} / {} / {} / {}", f.RedBits, f.GreenBits, f.BlueBits, f.AlphaBits));
    report.Add("Depth", f.DepthBits);
    report.Add("Stencil", f.StencilBits);
    report.Add("Double buffer", f.DoubleBuffer);
    report.Add("Multi-sampling (full-screen anti-aliasing) possible", f.Multisample);
    report.Add("  Current", FormatDot("{} samples per pixel", f.CurrentMultiSampling));
}

void AddLimits(TReport& report, const TGLFeatures& f)
{
    report.Section("Limits:");
    report.Add("Max clip planes", f.MaxClipPlanes);
    report.Add("Max lights (fixed-function limit)", f.MaxLights);
    report.Add("Max texture size", f.MaxTextureSize);
    report.Add("Max viewport dims (width, height)", f.MaxViewportDimensions.ToString());
    report.Add("Max texture units (shader pipeline)", f.MaxTextureUnitsShaders);
    report.Add("Max texture units (fixed-function)", f.MaxTextureUnitsFixedFunction);
    report.Add("Max cube map texture size", f.MaxCubeMapTextureSize);
    report.Add("Max 3d texture size", f.MaxTexture3DSize);
    // Without the extension a number would mean nothing, so a text takes its place. The number is
    // formatted first, so that both branches can become one std::string.
    report.Add("Max texture max anisotropy", f.TextureFilterAnisotropic
                                                 ? FormatDot("{}", f.MaxTextureMaxAnisotropy)
                                                 : "EXT_texture_filter_anisotropic not available");
    // Same pattern: a bare 0 could be read as a real counter size when there are no queries at
    // all.
    report.Add("Occlusion query counter bits",
               f.OcclusionQuery ? std::to_string(f.OcclusionQueryCounterBits) : "Occlusion query not available");
    report.Add("Max renderbuffer size", f.MaxRenderbufferSize);
    report.Add("Max line width", f.LineWidth.ToString());
    report.Add("Max fragment uniform components", f.MaxFragmentUniformComponents);
    report.Add("Max vertex uniform components", f.MaxVertexUniformComponents);
    report.Add("Max skin joints in uniforms", f.MaxSkinJointsInUniforms());
}

void AddMemory(TReport& report, const TGLMemoryInfo& memory)
{
    // A zero leaves its line out, so a driver that gives none of these values yields a bare
    // heading. Megabytes are rounded down: 1536 kb prints as "1 mb (1536 kb)".
    const auto add = [&](std::string_view label, int kilobytes) {
        if (kilobytes != 0)
            report.Add(label, FormatDot("{} mb ({} kb)", kilobytes / 1024, kilobytes));
    };

    report.Section("Memory:");
    add("Dedicated video memory", memory.DedicatedVideoMemory);
    add("Total available memory", memory.TotalAvailableMemory);
    add("Currently available dedicated video memory", memory.CurrentAvailableVideoMemory);
    add("VBO free memory", memory.VboFreeMemory);
    add("Texture free memory", memory.TextureFreeMemory);
    add("Renderbuffer free memory", memory.RenderbufferFreeMemory);
}

} // namespace

// With version 3.3 and vendor type gvOther the text begins "OpenGL 3.3 (modern rendering"; for
// another type the vendor's name comes in brackets between the two.
std::string GLInformationStringSummary()
{
    const TGLVendorType vendor = GLVersion->VendorType;
    return FormatDot("OpenGL {}.{}{} (modern rendering: {})", GLVersion->Major, GLVersion->Minor,
                     vendor == TGLVendorType::gvOther ? "" : FormatDot(" ({})", VendorTypeToStr(vendor)),
                     TrueOrFalse(!GLFeatures->EnableFixedFunction));
}

std::string GLInformationString()
{
    TReport report;
    report.Line(FormatDot("OpenGL information (detected by {}):", ApplicationName()));
    AddBasics(report, *GLVersion);
    AddVersions(report, *GLFeatures);
    AddFeatures(report, *GLFeatures);
    AddDefects(report, *GLVersion);
    AddBitDepths(report, *GLFeatures);
    AddLimits(report, *GLFeatures);
    AddMemory(report, GLFeatures->Memory);

    // Comes after the sections, so that an OpenGL error left by a query made for the report is
    // looked for under this label and not blamed on later code.
    CheckGLErrors("End of GLInformationString");
    // Text is a member of a local, which a plain return would copy; the move hands its buffer
    // over.
    return std::move(report.Text);
}

} // namespace tarn
