/*
 * Loads small GEO texts and checks the triangles, points, warnings and errors they give. The
 * format has two variants: one opens with a keyword line and counts vertices from 0, the other
 * opens with three numbers and counts them from 1. Both must end in the same zero-based triangles,
 * each closed by -1.
 */
#include "formats/Models.h"
#include "support/Errors.h"
#include "support/Warnings.h"
#include "x3d/nodes/geometry3d/IndexedFaceSetNode.h"
#include "x3d/nodes/rendering/CoordinateNode.h"

namespace tarn {
namespace {

using namespace testing;

const std::string Square = "0 0 0\n1 0 0\n1 1 0\n0 1 0\n";

// Returns a copy, so the indices outlive the graph they are read from.
std::vector<int32_t> CoordIndex(const std::string& file)
{
    return Expect<TIndexedFaceSetNode>(ShapeAt(*LoadModelBytes("a.geo", file), 0).Geometry()).FdCoordIndex.Items();
}

TEST(Geo, BothVariantsGiveFansAndSkipBadPolygons)
{
    const TCapturedWarnings warnings;
    // The quad 0 1 2 3 is cut from its first corner into 0 1 2 and 0 2 3.
    const auto fan = ElementsAre(0, 1, 2, -1, 0, 2, 3, -1);
    // A number left over after the corners counts as a colour. After the last polygon of the third
    // file come three lines, but two are counted, as the blank one is passed over.
    EXPECT_THAT(CoordIndex("gour\n4\n" + Square + "2 0 1\n\n4 0 1 2 3 0xFF\n2000000000 0 1 2\n"), fan);
    EXPECT_THAT(CoordIndex("4 1 0\n" + Square + "4 1 2 3 4\nignored"), fan);
    EXPECT_THAT(CoordIndex("4 1 0\n" + Square + "4 1 2 3 4 9\n\nignored\n3 1 2 3\n"), fan);
    EXPECT_THAT(warnings.Texts(), ElementsAre("GEO: Polygon with less than 3 vertexes", "GEO: Empty line",
                                              "GEO: Not enough vertex indexes on line",
                                              "GEO: The colour of a polygon is not read (1 times)",
                                              "GEO: A line after the last polygon is not read (1 times)",
                                              "GEO: The colour of a polygon is not read (1 times)",
                                              "GEO: A line after the last polygon is not read (2 times)"));
}

TEST(Geo, PolygonsThatNameMissingVerticesAreLeftOut)
{
    const TCapturedWarnings warnings;
    // Past the last vertex, and before the first, which is 1 in this variant.
    EXPECT_THAT(CoordIndex("4 4 0\n" + Square + "3 1 2 3\n3 1 3 5\n3 1 3 4\n4 0 1 2 3\n"),
                ElementsAre(0, 1, 2, -1, 0, 2, 3, -1));
    // Both faces go whole: 3 1 3 5 for its 5 among four vertices, and 4 0 1 2 3 for its 0,
    // although their other corners exist.
    EXPECT_THAT(warnings.Texts(), ElementsAre("GEO: Left out 2 faces that name points that the file does not have"));
}

TEST(Geo, ANumberThatIsInfiniteOrNotANumberCostsItselfAlone)
{
    const TCapturedWarnings warnings;
    // 1e39 is beyond the largest float, about 3.4e38, so it counts as infinite. A word that is no
    // number, like the x below, stops the load instead.
    const auto root = LoadModelBytes("a.geo", "3DG1\n3\n0 0 0\n1 nan 0\n-INF 1 1e39\n3 0 1 2\n");
    const auto& faces = Expect<TIndexedFaceSetNode>(ShapeAt(*root, 0).Geometry());
    EXPECT_THAT(faces.FdCoordIndex.Items(), ElementsAre(0, 1, 2, -1));
    EXPECT_THAT(Expect<TCoordinateNode>(faces.FdCoord.Value()).FdPoint.Items(),
                ElementsAre(TVector3(0, 0, 0), TVector3(1, 0, 0), TVector3(0, 1, 0)));
    EXPECT_THAT(warnings.Texts(),
                ElementsAre("GEO: 3 numbers of the file are infinite or not a number; they are read as 0"));
    EXPECT_ERROR(CoordIndex("3DG1\n3\n0 0 0\n1 x 0\n0 1 0\n"), EConvertError,
                 "Error at line 4: \"x\" is an invalid float");
}

TEST(Geo, AFileOfNothingSaysSo)
{
    const TCapturedWarnings warnings;
    // The shape is still made, with an empty index list.
    EXPECT_THAT(CoordIndex("3DG1\n0\n"), IsEmpty());
    EXPECT_THAT(CoordIndex("3DG1\n4\n" + Square), IsEmpty());
    EXPECT_THAT(CoordIndex("4 0 0\n" + Square), IsEmpty());
    EXPECT_THAT(warnings.Texts(), ElementsAre("GEO: The file has no vertices: it shows nothing",
                                              "GEO: The file has 4 vertices but no polygons: it shows nothing",
                                              "GEO: The file has 4 vertices but no polygons: it shows nothing"));
}

TEST(Geo, RefusesCountsThatTheFileCannotFill)
{
    EXPECT_ERROR(CoordIndex("4 1\n"), EError, "First GEO line should contain 3 numbers");
    // Just the type of the error is fixed here, not its text.
    for (const char* header : {"3DG1\n2000000000\n", "3DG1\n-1\n", "4 2000000000 2000000000\n"})
        EXPECT_THROW(CoordIndex(header + Square), EError) << header;
    EXPECT_ERROR(CoordIndex("3DG1\n5\n" + Square), EError, "GEO file ends after 4 of 5 vertices");
}

} // namespace
} // namespace tarn
