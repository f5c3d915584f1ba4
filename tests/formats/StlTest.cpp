#include "base/stream/OutputStream.h"
#include "formats/Models.h"
#include "formats/stl/StlReader.h"
#include "support/Errors.h"
#include "support/MathMatchers.h"
#include "support/Warnings.h"

namespace tarn {
namespace {

using namespace testing;

std::string BinaryTriangle(uint32_t declaredCount)
{
    TMemoryStream out;
    out.Write("solid" + std::string(StlHeaderSize - 5, ' '));
    out.WriteLE(declaredCount);
    for (const TVector3& vector : {TVector3(), TVector3(), TVector3(1, 0, 0), TVector3(0, 1, 0)})
        out.WriteLE(vector);
    out.WriteLE(uint16_t{0});
    return out.TakeContents();
}

TEST(Stl, ABinaryFileIsKnownByItsSize)
{
    const TStlTriangles triangles = ReadStl(BinaryTriangle(1));
    EXPECT_EQ(triangles.Points.at(1), TVector3(1, 0, 0));
    EXPECT_THAT(triangles.Normals, AllOf(SizeIs(3), Each(TVector3(0, 0, 1))));

    // With this count, the size wraps around to the true one in 32 bits.
    EXPECT_ERROR(ReadStl(BinaryTriangle(0x80000001)), EReadError, "does not match its size");
    EXPECT_THROW(ReadStl(BinaryTriangle(2)), EReadError);
}

TEST(Stl, ATextThatGoesAstrayKeepsItsWholeFacets)
{
    const std::string start = "solid a b\nfacet normal 0 0 2 outer loop\n"
                              "vertex 0 0 0 vertex 1 0 0 vertex 0 1 0 endloop endfacet\n";
    const std::pair<const char*, const char*> cases[] = {
        {"endsolid\nsolid ignored", nullptr},
        {"", "STL: Unexpected word \"\" in file, expected \"facet\" or \"endsolid\""},
        {"facet normal 0 0 1 outer", "STL: Unexpected end of the file, expected \"loop\""},
        {"facet NORMAL", "STL: Unexpected word \"NORMAL\" in file, expected \"normal\""},
    };
    for (const auto& [ending, warning] : cases) {
        const TCapturedWarnings warnings;
        EXPECT_THAT(ReadStl(start + ending).Normals, AllOf(SizeIs(3), Each(TVector3(0, 0, 2))));
        EXPECT_EQ(warnings.Texts(), warning ? std::vector<std::string>{warning} : std::vector<std::string>());
    }
    EXPECT_THROW(LoadModelBytes("a.stl", start + "facet normal 0 x"), EConvertError);
}

} // namespace
} // namespace tarn
