#include "scene/geometry/Normals.h"

#include "support/MathMatchers.h"

namespace tarn {
namespace {

// Two triangles at a right angle, which share the edge from point 0 to point 1, with empty faces around them.
const TVector3List Points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
const std::vector<int32_t> Index = {-1, 0, 1, 2, -1, -1, 1, 0, 3};
constexpr TVector3 None, Y(0, 1, 0), Z(0, 0, 1);

TEST(Normals, EmptyFacesGetNoFlatNormal)
{
    EXPECT_THAT(CreateFlatNormals(Index, Points, true, true), AreNear(std::vector{Z, Y}));
    EXPECT_THAT(CreateFlatNormals(Index, Points, false, false), AreNear(std::vector{-Z, -Y}));
}

TEST(Normals, OnlyEdgesWithinTheCreaseAngleAreSmoothed)
{
    const TVector3 both = (Y + Z).Normalize();
    EXPECT_THAT(CreateNormals(Index, Points, 1.5f, true, true),
                AreNear(std::vector{None, Z, Z, Z, None, None, Y, Y, Y}));
    EXPECT_THAT(CreateNormals(Index, Points, 2, true, true),
                AreNear(std::vector{None, both, both, Z, None, None, both, both, Y}));
}

TEST(Normals, AFaceCountsOnceAtAVertexAndWrongIndexesAreSkipped)
{
    const std::vector<int32_t> index = {0, 1, 2, 0, 99, -1, 1, 0, 3};
    const TVector3List normals = CreateNormals(index, Points, 2, true, true);
    EXPECT_THAT(normals[7], IsNear((Y + Z).Normalize()));
    EXPECT_EQ(normals[4], None);
}

} // namespace
} // namespace tarn
