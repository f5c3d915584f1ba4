/*
 * Stores triangles in parallel lists and answers collision queries through a tree that refers to
 * each triangle by its index. AddItemTriangle fills the lists, then hands the index to the base
 * class, which asks back for bounds and overlap by that number. A query passes the base class a
 * region or a line with a test for a candidate index. The test reads the geometry first and
 * consults the ignore rules last. A full TTriangle is put together from the lists for an answer or
 * a callback.
 */
#include "scene/octree/TriangleOctree.h"

#include "base/text/Format.h"
#include "math/TriangleQuery.h"
#include "math/UnitFactor.h"

namespace tarn {
namespace {

// Both the mark for "no coordinates given" and the value that Triangle() reports in that case, so
// a triangle added with exactly these values reads back the same although nothing is stored for
// it.
constexpr TTriangle4 NoTexCoord({0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1});

// Carries the index along with the hit, so that LineCollision can build the full triangle for the
// final hit.
struct TIndexedHit : TRayHit {
    uint32_t Index = 0;
};

} // namespace

TTriangleOctree::TTriangleOctree(const TOctreeLimits& limits, const TBox3D& rootBox)
    : TBaseTrianglesOctree(limits, rootBox, false)
{}

void TTriangleOctree::Reserve(size_t trianglesCount)
{
    FGeometries.reserve(trianglesCount);
    FDetails.reserve(trianglesCount);
}

void TTriangleOctree::AddItemTriangle(TShape* shape, const TTriangle3& triangle, const TTriangle3& normal,
                                      const TTriangle4& texCoord, const TFaceIndex& face)
{
    if (!triangle.IsValid())
        return;

    const auto index = uint32_t(FGeometries.size());
    FGeometries.emplace_back(triangle);
    FDetails.push_back({shape, normal, face});
    // The list is filled up lazily. If triangles 0 and 1 came without coordinates and 2 has some,
    // the resize pads slots 0 and 1 and the push lands in slot 2. The list is never longer than
    // `index` here, so the resize cannot cut anything off.
    if (texCoord != NoTexCoord) {
        FTexCoords.reserve(FGeometries.capacity());
        FTexCoords.resize(index, NoTexCoord);
        FTexCoords.push_back(texCoord);
    }
    // Comes after the pushes, as ItemBoundingBox and ItemTouches read FGeometries at this index.
    AddItem(index);
}

TTriangle TTriangleOctree::Triangle(uint32_t index) const
{
    const TDetails& details = FDetails[index];
    const TTriangle4& texCoord = index < FTexCoords.size() ? FTexCoords[index] : NoTexCoord;
    return {details.Shape, index, FGeometries[index], details.Normal, texCoord, details.Face};
}

void TTriangleOctree::EnumerateTriangles(TEnumerateTriangleFunc visit) const
{
    for (uint32_t index = 0; index < FGeometries.size(); ++index)
        visit(Triangle(index));
}

bool TTriangleOctree::IsIgnored(uint32_t index, const TIgnoredTriangles& ignored) const
{
    const TTriangle* single = ignored.TriangleToIgnore;
    // The index is unique within one octree only, so the shape has to match too.
    if (single && single->Index == index && single->InternalShape == FDetails[index].Shape)
        return true;
    return ignored.TrianglesToIgnoreFunc && ignored.TrianglesToIgnoreFunc(Triangle(index));
}

std::optional<TTriangle> TTriangleOctree::FindTouching(const TBox3D& box, const TIgnoredTriangles& ignored,
                                                       auto touches) const
{
    // The geometric test runs before IsIgnored, which keeps the caller's function to triangles
    // that were hit. An ignored hit counts as a miss.
    const auto found = FindInBox(box, [&](uint32_t index) {
        ++TriangleCollisionTestsCounter;
        return touches(FGeometries[index]) && !IsIgnored(index, ignored) ? std::optional(index) : std::nullopt;
    });
    return found ? std::optional(Triangle(*found)) : std::nullopt;
}

std::optional<TTriangle> TTriangleOctree::SphereCollision(const TVector3& center, float radius,
                                                          const TIgnoredTriangles& ignored) const
{
    return FindTouching(BoundingBox3DFromSphere(center, radius), ignored, [&](const TTriangleGeometry& geometry) {
        return IsTriangleSphereCollision(geometry.Triangle, geometry.Plane, center, radius);
    });
}

std::optional<TTriangle> TTriangleOctree::SphereCollision2D(const TVector2& center, float radius,
                                                            const TIgnoredTriangles& ignored) const
{
    // The test drops Z, so a triangle can match at any height.
    return FindTouching(ColumnAround(center, radius), ignored, [&](const TTriangleGeometry& geometry) {
        return IsTriangleSphereCollision2D(geometry.Triangle.XY(), center, radius);
    });
}

std::optional<TTriangle> TTriangleOctree::PointCollision2D(const TVector2& point,
                                                           const TIgnoredTriangles& ignored) const
{
    return FindTouching(ColumnAround(point, 0), ignored, [&](const TTriangleGeometry& geometry) {
        return IsPointWithinTriangle2D(point, geometry.Triangle.XY());
    });
}

std::optional<TTriangle> TTriangleOctree::BoxCollision(const TBox3D& box, const TIgnoredTriangles& ignored) const
{
    return FindTouching(box, ignored,
                        [&](const TTriangleGeometry& geometry) { return box.IsTriangleCollision(geometry.Triangle); });
}

std::optional<TTriangleHit> TTriangleOctree::LineCollision(const TLineQuery& query) const
{
    const TRay& ray = query.Ray;
    const TLineOptions& options = query.Options;

    // The line is tested with a scaled direction, and distances are scaled back below. With
    // direction (0, 0, 4) and factor 0.25, a hit 2 units away has distance 2 * 0.25 = 0.5 in units
    // of the ray's direction.
    const float factor = UnitFactor(ray.Direction);
    auto line = TTriangleQuery::ForRay({ray.Origin, ray.Direction * factor});

    const auto found = FindAlongLine(query, [&](uint32_t index) -> std::optional<TIndexedHit> {
        auto hit = line.Collision(index, FGeometries[index]);
        if (!hit)
            return std::nullopt;

        hit->Distance *= factor;
        const bool atStart = options.IgnoreMarginAtStart && Equals(hit->Point, ray.Origin);
        // Needs the distance already scaled back, so that 1 is the tip of the segment. A hit
        // exactly at the tip still counts.
        const bool pastEnd = query.IsSegment && hit->Distance > 1;
        if (atStart || pastEnd || IsIgnored(index, options.Ignored))
            return std::nullopt;
        return TIndexedHit{*hit, index};
    });
    if (!found)
        return std::nullopt;
    return TTriangleHit{Triangle(found->Index), found->Point, found->Distance};
}

TBox3D TTriangleOctree::ItemBoundingBox(uint32_t item) const
{
    return TriangleBoundingBox(FGeometries[item].Triangle);
}

bool TTriangleOctree::ItemTouches(uint32_t item, const TBox3D& box) const
{
    // A corner in the box settles most cases at a fraction of the cost.
    const TTriangle3& triangle = FGeometries[item].Triangle;
    // The full test remains necessary, as a large triangle can cut through the box with all its
    // corners outside.
    return box.Contains(triangle[0]) || box.Contains(triangle[1]) || box.Contains(triangle[2]) ||
           box.IsTriangleCollision(triangle);
}

std::string TTriangleOctree::StatisticsBonus() const
{
    // Also keeps the ratio below from dividing by zero. For 100 triangles and 250 leaf items it
    // prints 2.500000.
    if (FGeometries.empty())
        return "\n  Empty octree - no triangles defined.\n";

    return FormatDot("\n  {} items (=triangles) defined for octree, {} items in octree's leafs\n"
                     "  - so each triangle is present in tree about {:.6f} times.\n",
                     FGeometries.size(), TotalItemsInLeafs(), double(TotalItemsInLeafs()) / double(FGeometries.size()));
}

} // namespace tarn
