#pragma once

#include <string>
#include <string_view>

namespace tarn {

enum class TGLVendorType { gvOther, gvATI, gvNvidia, gvIntel, gvImaginationTechnologies, gvQualcomm, gvArm };

std::string_view VendorTypeToStr(TGLVendorType type);

/// A text of the form "major.minor[.release] vendor's text". What cannot be parsed stays 0 or empty.
struct TGenericGLVersion {
    explicit TGenericGLVersion(std::string_view versionString);

    bool AtLeast(int major, int minor) const { return Major > major || (Major == major && Minor >= minor); }

    std::string VersionString;
    int Major = 0;
    int Minor = 0;
    bool ReleaseExists = false;
    int Release = 0;
    std::string VendorVersion;
};

/// Which driver this is, and what is known to be wrong with it.
struct TGLVersion : TGenericGLVersion {
    /// Raises EError when the version is empty.
    TGLVersion(std::string_view versionString, std::string_view vendor, std::string_view renderer);

    std::string Vendor;
    TGLVendorType VendorType = TGLVendorType::gvOther;
    std::string Renderer;
    bool Fglrx = false;
    bool Mesa = false;
    /// Mesa's rasterizer on the processor (llvmpipe or softpipe), which reads vertex arrays from the process's memory
    /// as fast as from a buffer.
    bool SoftwareRasterizer = false;

    /// The version of the driver itself.
    int VendorMajor = 0;
    int VendorMinor = 0;
    int VendorRelease = 0;

    bool BuggyGenerateCubeMap = false;
    bool BuggyFBOCubeMap = false;
    bool BuggyVBO = false;
    bool BuggyFBOMultiSampling = false;
    bool BuggySwapNonStandardViewport = false;
    bool BuggyDepth32 = false;
    bool BuggyGLSLFrontFacing = false;
    bool BuggyGLSLReadVarying = false;
    bool BuggyTextureSizeAbove2048 = false;
    bool BuggyGLSLBumpMappingNumSteps = false;
};

/// Null while no context is open.
inline const TGLVersion* GLVersion = nullptr;

} // namespace tarn
