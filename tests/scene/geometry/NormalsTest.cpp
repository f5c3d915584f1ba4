#include "scene/geometry/Normals.h"

#include "support/MathMatchers.h"

#include <cmath>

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

TEST(Normals, AVertexOfCountlessFacesIsSmoothed)
{
    constexpr int Count = 100'000;
    TVector3List disc = {{0, 0, 0}};
    std::vector<int32_t> index;
    for (int i = 0; i < Count; ++i) {
        const double angle = 2 * Pi * i / Count;
        disc.push_back(Vector3(float(std::cos(angle)), float(std::sin(angle)), 0));
        index.insert(index.end(), {0, i + 1, (i + 1) % Count + 1, -1});
    }

    // Comparing each face at the centre with every other took about 15 seconds.
    const TVector3List normals = CreateNormals(index, disc, 1, true, true);
    EXPECT_THAT(normals[0], IsNear(Z));
    EXPECT_THAT(normals[index.size() / 2], IsNear(Z));
}

} // namespace
} // namespace tarn
