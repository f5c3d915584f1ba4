/*
 * Parses the version, vendor and renderer texts of a driver into TGLVersion and checks the
 * numbers, vendor type and defect flags derived from them. The texts are passed in directly, so no
 * context is needed and drivers of other machines can be tried.
 */
#include "glbase/GLVersion.h"

#include "support/Errors.h"

namespace tarn {
namespace {

TEST(GLVersion, ParsesWhatDriversSay)
{
    // Each expected text reads: OpenGL version, vendor part in brackets, the vendor's own version.
    // A third number that cannot be read counts as 0 but still as present, and ends the parsing,
    // so "2.1.x Mesa 1.2" gives 2.1.0 with an empty vendor part. A minor number too large to hold
    // becomes 0 and ends it too.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"4.6.0 NVIDIA 456.71", "4.6.0 [NVIDIA 456.71] 456.71.0"},
        {"4.5 (Compatibility Profile) Mesa 20.0.8", "4.5 [(Compatibility Profile) Mesa 20.0.8] Mesa 20.0.8"},
        {"4.5 (Core Profile) Mesa 20.0.8", "4.5 [(Core Profile) Mesa 20.0.8] 20.0.8"},
        {"1.4 (2.1 Mesa 7.0.4)", "1.4 [(2.1 Mesa 7.0.4)] Mesa 7.0.4"},
        {"1.4 (2.1 Other 7.0.4)", "1.4 [(2.1 Other 7.0.4)] 0.0.0"},
        {"4.6.0 - Build 26.20.100.7870", "4.6.0 [- Build 26.20.100.7870] 26.20.100"},
        {" 2 . 1", "2.1 [] 0.0.0"},
        {"2.1.x Mesa 1.2", "2.1.0 [] 0.0.0"},
        {"3.99999999999 Mesa", "3.0 [] 0.0.0"},
        {"-1.2", "0.0 [] 0.0.0"},
    };
    for (const auto& [text, expected] : cases) {
        const TGLVersion v(text, "", "");
        EXPECT_EQ(FormatDot("{}.{}{} [{}] {}{}.{}.{}", v.Major, v.Minor,
                            v.ReleaseExists ? FormatDot(".{}", v.Release) : "", v.VendorVersion, v.Mesa ? "Mesa " : "",
                            v.VendorMajor, v.VendorMinor, v.VendorRelease),
                  expected);
    }
    EXPECT_ERROR(TGLVersion("", "", ""), EError, "before OpenGL context is open");
}

TEST(GLVersion, KnowsVendors)
{
    // Case does not matter for "nvidia", but the ATI name has to match whole: without its final
    // dot it is Other.
    const std::pair<std::string_view, std::string_view> cases[] = {{"nvidia Corporation", "Nvidia"},
                                                                   {"ATI Technologies Inc.", "ATI"},
                                                                   {"ATI Technologies Inc", "Other"},
                                                                   {"Intel Inc.", "Intel"},
                                                                   {"ARM", "Arm"},
                                                                   {"Qualcomm", "Qualcomm"}};
    for (const auto& [vendor, type] : cases)
        EXPECT_EQ(VendorTypeToStr(TGLVersion("2.0", vendor, "").VendorType), type);
}

TEST(GLVersion, KnowsMesasRasterizersOnTheProcessor)
{
    // LLVM in the renderer name is not enough, as drivers for real graphics cards mention it too,
    // while llvmpipe may stand in the middle of the name.
    const std::tuple<std::string_view, std::string_view, bool> cases[] = {
        {"4.5 (Compatibility Profile) Mesa 22.3.6", "llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"3.3 (Core Profile) Mesa 11.2.0", "Gallium 0.4 on llvmpipe (LLVM 3.8, 256 bits)", true},
        {"3.3 (Compatibility Profile) Mesa 20.0.8", "softpipe", true},
        {"4.6 (Compatibility Profile) Mesa 23.1.0", "AMD Radeon RX 6600 (navi23, LLVM 15.0.7, DRM 3.52)", false},
        {"4.6.0 NVIDIA 456.71", "NVIDIA GeForce GTX 1050/PCIe/SSE2", false},
    };
    for (const auto& [version, renderer, software] : cases)
        EXPECT_EQ(TGLVersion(version, "", renderer).SoftwareRasterizer, software) << renderer;
}

TEST(GLVersion, FindsDefectsOfOldDriversOnly)
{
    const auto intel = [](std::string build) {
        return TGLVersion("4.0.0 - Build " + build, "Intel", "Intel(R) HD Graphics 4000");
    };
    EXPECT_TRUE(intel("8.15.10.2712").BuggyFBOCubeMap && intel("8.15.10.2712").BuggyGenerateCubeMap);
    EXPECT_FALSE(intel("9.0.0").BuggyFBOCubeMap || intel("9.0.0").BuggyGenerateCubeMap);
    // Build parts are compared as numbers: 9 is below 10, though as text "9.18.9" would sort after
    // "9.18.10". The defect ends with 9.18.10 itself.
    EXPECT_TRUE(intel("9.18.9").BuggyFBOMultiSampling);
    EXPECT_FALSE(intel("9.18.10").BuggyFBOMultiSampling);

    EXPECT_TRUE(TGLVersion("4.2", "ATI", "AMD Radeon HD 6450").BuggyFBOMultiSampling);
    EXPECT_TRUE(TGLVersion("1.5", "Intel", "Intel Cantiga").BuggyVBO);
    EXPECT_TRUE(TGLVersion("2.1 Mesa 8.0.4", "VMware, Inc.", "Gallium 0.4 on llvmpipe (LLVM)").BuggyDepth32);
    // Empty vendor and renderer show that the version text alone decides here.
    EXPECT_TRUE(TGLVersion("3.1 Mesa 10.1.3", "", "").BuggyGLSLFrontFacing);
    EXPECT_FALSE(TGLVersion("3.1 Mesa 11.1.3", "", "").BuggyGLSLFrontFacing);
}

} // namespace
} // namespace tarn
