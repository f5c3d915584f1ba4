#include "glbase/GLVersion.h"

#include "base/Errors.h"
#include "base/text/Strings.h"

#include <array>
#include <charconv>

namespace tarn {
namespace {

using enum TGLVendorType;

constexpr std::string_view Digits = "0123456789";

/// Each of these takes its item from the front of the text, if it is there.
bool ConsumeNumber(std::string_view& text, int& number)
{
    if (text.find_first_of(Digits) != 0)
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    text.remove_prefix(end - text.data());
    return error == std::errc();
}

bool ConsumeDot(std::string_view& text)
{
    const bool found = text.starts_with('.');
    text.remove_prefix(found);
    return found;
}

bool ConsumeSpacedDot(std::string_view& text)
{
    text = TrimLeft(text);
    const bool found = ConsumeDot(text);
    text = TrimLeft(text);
    return found;
}

bool ConsumeMajorMinor(std::string_view& text, int& major, int& minor)
{
    text = TrimLeft(text);
    return ConsumeNumber(text, major) && ConsumeSpacedDot(text) && ConsumeNumber(text, minor);
}

void ParseVendorVersion(TGLVersion& version)
{
    std::string_view text = version.VendorVersion;
    if (IsPrefixSuffix("(", ")", text)) {
        // Indirect rendering, as in "1.4 (2.1 Mesa 7.0.4)".
        text = PrefixSuffixRemove("(", ")", text);
        NextToken(text);
        version.Mesa = SameText(NextToken(text), "Mesa");
        if (!version.Mesa)
            return;
    } else {
        text = PrefixRemove("(Compatibility Profile)", text, TCase::Ignore);
        version.Mesa = SameText(NextToken(text), "Mesa");
        text.remove_prefix(std::min(text.find_first_of(Digits), text.size()));
    }

    if (ConsumeMajorMinor(text, version.VendorMajor, version.VendorMinor) && ConsumeSpacedDot(text))
        ConsumeNumber(text, version.VendorRelease);
}

TGLVendorType VendorTypeOf(std::string_view vendor)
{
    if (IsPrefix("NVIDIA", vendor, TCase::Ignore))
        return gvNvidia;
    if (vendor == "ATI Technologies Inc." || vendor == "ATI")
        return gvATI;
    if (IsPrefix("Intel", vendor, TCase::Ignore))
        return gvIntel;
    if (vendor == "Imagination Technologies")
        return gvImaginationTechnologies;
    if (vendor == "Qualcomm")
        return gvQualcomm;
    return SameText(vendor, "Arm") ? gvArm : gvOther;
}

void FindDefects(TGLVersion& v)
{
    const auto intelBefore = [&](const std::array<int, 3>& mended) {
        return v.VendorType == gvIntel && std::array{v.VendorMajor, v.VendorMinor, v.VendorRelease} < mended;
    };
    const auto rendererIs = [&](std::string_view prefix) { return IsPrefix(prefix, v.Renderer, TCase::Ignore); };
    const bool radeonHD6 = v.VendorType == gvATI && (rendererIs("AMD Radeon HD 6") || rendererIs("AMD Radeon HD6"));

    v.BuggyFBOCubeMap = intelBefore({9, 0, 0});
    v.BuggyGenerateCubeMap = intelBefore({9, 0, 0}) && SameText(v.Renderer, "Intel(R) HD Graphics 4000");
    v.BuggyVBO = v.Vendor == "Intel" && v.Renderer == "Intel Cantiga" && !v.AtLeast(1, 6);
    v.BuggyFBOMultiSampling = radeonHD6 || intelBefore({9, 18, 10});
    v.BuggyDepth32 = v.Mesa && v.VendorMajor == 8 && v.VendorMinor == 0 && v.Vendor == "VMware, Inc." &&
                     rendererIs("Gallium 0.4 on llvmpipe");
    v.BuggyGLSLFrontFacing = v.Mesa && v.VendorMajor == 10 && v.Major == 3;
}

} // namespace

std::string_view VendorTypeToStr(TGLVendorType type)
{
    constexpr std::string_view Names[] = {"Other",    "ATI", "Nvidia", "Intel", "Imagination Technologies",
                                          "Qualcomm", "Arm"};
    return Names[static_cast<size_t>(type)];
}

TGenericGLVersion::TGenericGLVersion(std::string_view text) : VersionString(text)
{
    if (!ConsumeMajorMinor(text, Major, Minor))
        return;

    ReleaseExists = ConsumeDot(text);
    if (!ReleaseExists || ConsumeNumber(text, Release))
        VendorVersion = TrimLeft(text);
}

TGLVersion::TGLVersion(std::string_view versionString, std::string_view vendor, std::string_view renderer)
    : TGenericGLVersion(versionString), Vendor(vendor), VendorType(VendorTypeOf(vendor)), Renderer(renderer)
{
    if (versionString.empty())
        throw EError("Cannot initialize TGLVersion before OpenGL context is open");

    ParseVendorVersion(*this);
    const auto rendererHas = [this](std::string_view name) { return Renderer.find(name) != std::string::npos; };
    SoftwareRasterizer = rendererHas("llvmpipe") || rendererHas("softpipe");
    FindDefects(*this);
}

} // namespace tarn
