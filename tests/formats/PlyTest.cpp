#include "base/stream/OutputStream.h"
#include "formats/Models.h"
#include "support/Errors.h"
#include "support/MathMatchers.h"
#include "support/Warnings.h"
#include "x3d/nodes/geometry3d/IndexedFaceSetNode.h"
#include "x3d/nodes/rendering/RenderingNodes.h"

namespace tarn {
namespace {

using namespace testing;

/// One triangle, with an element and properties between its data that must be skipped.
std::string TriangleFile(const std::string& format)
{
    TMemoryStream out;
    out.Write("ply\r\nformat " + format +
              " 1.0\r\ncomment c\nelement vertex 3\nproperty double x\nproperty short y\nproperty float other\n"
              "property uchar red\nproperty char green\nproperty float blue\n"
              "element edge 1\nproperty list uchar ushort ends\n"
              "element face 1\nproperty int flags\nproperty list uchar uint vertex_index\nend_header\n");

    const auto put = [&](auto... values) {
        if (format == "ascii")
            ((out.WriteFloat(values), out.Write(' ')), ...);
        else
            (out.WriteLE(format == "binary_big_endian" ? SwapEndian(values) : values), ...);
    };
    for (int16_t i = 0; i < 3; ++i)
        put(0.5 * i, int16_t(-i), 9.0f, uint8_t{255}, int8_t{-128}, 0.25f);
    put(uint8_t{2}, uint16_t{0}, uint16_t{1});
    put(7, uint8_t{3}, 2u, 1u, 0u);
    return out.TakeContents();
}

TEST(Ply, TheThreeEncodingsGiveTheSameMesh)
{
    for (const char* format : {"ascii", "BINARY_LITTLE_ENDIAN", "binary_big_endian"}) {
        SCOPED_TRACE(format);
        const std::string file = TriangleFile(format);
        const TCapturedWarnings warnings;
        const auto root = LoadModelBytes("a.ply", file);

        const auto& faces = Expect<TIndexedFaceSetNode>(ShapeAt(*root, 0).Geometry());
        EXPECT_THAT(faces.FdCoordIndex.Items(), ElementsAre(2, 1, 0, -1));
        EXPECT_EQ(Expect<TCoordinateNode>(faces.FdCoord.Value()).FdPoint.Items().at(2), TVector3(1, -2, 0));
        EXPECT_EQ(Expect<TColorNode>(faces.FdColor.Value()).FdColor.Items().at(2), TVector3(1, 0, 0.25));
        EXPECT_THAT(warnings.Texts(), ElementsAre(HasSubstr("\"edge\""), HasSubstr("\"flags\"")));

        EXPECT_THROW(LoadModelBytes("cut.ply", file.substr(0, file.size() - 3)), EReadError);
    }
}

TEST(Ply, SplatsWithoutFacesAreColouredPoints)
{
    const auto root = LoadModelBytes("a.ply", "ply\nformat ascii 1.0\nelement vertex 2\nproperty float f_dc_0\n"
                                              "property float f_dc_1\nproperty float f_dc_2\nproperty float opacity\n"
                                              "element face 0\nproperty list uchar int vertex_indices\nend_header\n"
                                              "0 1 0 0\n-2 3 -1.8 0\n");
    const auto& points = Expect<TPointSetNode>(ShapeAt(*root, 0).Geometry());
    const auto& colors = Expect<TColorRGBANode>(points.FdColor.Value()).FdColor.Items();
    EXPECT_THAT(colors.at(0), IsNear(TVector4(0.5, 0.782095, 0.5, 0.5)));
    // Beyond what a colour holds, as the harmonics may be.
    EXPECT_EQ(colors.at(1), TVector4(0, 1, 0, 0.5));
}

TEST(Ply, RefusesBadHeaders)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", "must start with"},
        {"ply\nformat text\n", "Unknown PLY format \"text\""},
        {"ply\nelement vertex 0\nproperty long x\n", "Unknown PLY property type \"long\""},
        {"ply\nelement vertex 0\nend_header\n", "missing \"format\""},
        {"ply\nformat ascii\nend_header\n", "missing \"vertex\""},
        {"ply\nformat ascii\nelement vertex 0\n", "Stream read error"},
        {"ply\nformat ascii\nelement vertex 2000000000\nend_header\n", "too short"},
    };
    for (const auto& [file, message] : cases)
        EXPECT_ERROR(LoadModelBytes("a.ply", file), EReadError, message);
}

} // namespace
} // namespace tarn
