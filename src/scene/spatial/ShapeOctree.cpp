/*
 * Answers collision queries in two stages: a tree of shape boxes yields candidates, then the
 * triangle octree of each candidate is asked in that shape's own coordinates. The constructor
 * fills FBoxes in parallel with FShapes, so one index names the tree item, its box and its shape.
 * FindTouching carries the sphere, point and box queries, LineCollision the rays and segments, and
 * both turn the answer back into scene coordinates at the end. Boxes are measured once at
 * construction while transformations are read at each query, so a shape that moves leaves the tree
 * out of date.
 */
#include "scene/spatial/ShapeOctree.h"

#include "base/text/Format.h"
#include "scene/octree/LineClipper.h"
#include "scene/octree/TriangleOctree.h"
#include "scene/shapes/Shape.h"
#include "scene/shapes/ShapeTriangles.h"
#include "x3d/nodes/rendering/AbstractGeometryNode.h"

namespace tarn {

namespace {

/// Keeps a flat shape from slipping between tests. Far from the origin a fixed margin would be lost to rounding.
TBox3D WithMargin(const TBox3D& box)
{
    // A Radius() of 1000 gives a margin of 0.001; below 100 the floor of 0.0001 applies.
    return box.Grow(std::max(0.0001f, box.Radius() * 1e-6f));
}

/// The box of a text follows from the measures of its font, and glyphs overhang it. Empty for other shapes.
TBox3D GlyphsBox(TShape& shape)
{
    // The original geometry tells whether the shape is a text, but the box is measured on
    // Geometry().
    return shape.OriginalGeometry().FontTextureNode() ? shape.Geometry().BoundingBox(shape.State(), {}) : TBox3D();
}

TBox3D WithGlyphs(TBox3D box, const TShapeList& shapes)
{
    for (TShape* shape : shapes)
        box.Include(GlyphsBox(*shape));
    return box;
}

/// A shape whose matrix sends the query to infinity is not hit.
auto UnlessAtInfinity(auto query) -> decltype(query())
{
    // Only this exception counts as a miss; others pass through. The empty answer lets the search
    // go on to the next shape.
    try {
        return query();
    } catch (const ETransformedResultInvalid&) {
        return std::nullopt;
    }
}

// The point is taken at Z = 0 of the scene, and the Z that it gets in the shape is dropped.
TVector2 ToLocal2D(const TTransformation& transformation, const TVector2& point)
{
    return transformation.InverseTransform.MultPoint(Vector3(point, 0)).XY();
}

/// A shape is offered once for each leaf that holds it; a query remembers those that it met last.
class TRecentItems {
public:
    // Zeros would make item 0 look as if it had been met already.
    TRecentItems() { FItems.fill(UINT32_MAX); }

    // Items 3 and 67 share slot 3, so the sequence 3, 67, 3 counts as new all three times. Such a
    // collision costs a repeated test but never hides a shape.
    bool IsNew(uint32_t item) { return std::exchange(FItems[item % FItems.size()], item) != item; }

private:
    std::array<uint32_t, 64> FItems;
};

} // namespace

// The base is initialized before the members, so WithGlyphs still sees `shapes` before it is moved
// away. From then on only FShapes may be used.
TShapeOctree::TShapeOctree(const TOctreeLimits& limits, const TBox3D& rootBox, TShapeList shapes, bool drawnTriangles)
    : TBaseTrianglesOctree(limits, WithGlyphs(rootBox, shapes), true), FShapes(std::move(shapes)),
      FDrawnTriangles(drawnTriangles)
{
    FBoxes.reserve(FShapes.size());
    // An empty shape gets an entry too, or the later indexes would no longer match FShapes.
    for (TShape* shape : FShapes)
        FBoxes.push_back(WithMargin(shape->BoundingBox() + GlyphsBox(*shape)));

    for (uint32_t item = 0; item < FBoxes.size(); ++item)
        if (!FBoxes[item].IsEmpty())
            AddItem(item);
}

void TShapeOctree::EnumerateTriangles(TEnumerateTriangleFunc visit) const
{
    // Walks the list and not the tree, so each shape comes once. The triangle is a copy: updating
    // it leaves the one in the shape's octree in local coordinates.
    for (TShape* shape : FShapes)
        Triangles(*shape).EnumerateTriangles([&](TTriangle triangle) {
            UpdateSceneSpace(triangle);
            visit(triangle);
        });
}

size_t TShapeOctree::TrianglesCount() const
{
    size_t count = 0;
    for (TShape* shape : FShapes)
        count += Triangles(*shape).TrianglesCount();
    return count;
}

TTriangleOctree& TShapeOctree::Triangles(TShape& shape) const
{
    return FDrawnTriangles ? shape.RequireDrawnTriangles() : shape.RequireOctreeTriangles();
}

std::optional<TTriangle> TShapeOctree::FindTouching(const TBox3D& box, auto ask) const
{
    // Lives for one query only, so nothing is remembered between queries.
    TRecentItems recent;
    std::optional<TTriangle> found = FindInBox(box, [&](uint32_t item) -> std::optional<TTriangle> {
        // The box test comes first, so a shape that misses takes no slot from one that was already
        // asked.
        if (!FBoxes[item].Collides(box) || !recent.IsNew(item))
            return std::nullopt;

        TShape& shape = *FShapes[item];
        return UnlessAtInfinity([&] { return ask(Triangles(shape), shape.Transformation()); });
    });

    // The triangle comes from an octree in local coordinates; only the one that is returned needs
    // converting.
    if (found)
        UpdateSceneSpace(*found);
    return found;
}

std::optional<TTriangle> TShapeOctree::SphereCollision(const TVector3& center, float radius,
                                                       const TIgnoredTriangles& ignored) const
{
    const TBox3D box = BoundingBox3DFromSphere(center, radius);
    return FindTouching(box, [&](const TTriangleOctree& triangles, const TTransformation& transformation) {
        // Under uneven scaling the sphere would be an ellipsoid in the shape, which a single
        // radius cannot describe.
        if (!transformation.UniformScale)
            return triangles.BoxCollision(box.Transform(transformation.InverseTransform), ignored);
        // With a radius of 2 and a scale of 4 the local radius is 0.5. A mirroring scale of -4
        // must give the same, hence the absolute value.
        return triangles.SphereCollision(transformation.InverseTransform.MultPoint(center),
                                         radius / std::abs(transformation.Scale), ignored);
    });
}

std::optional<TTriangle> TShapeOctree::SphereCollision2D(const TVector2& center, float radius,
                                                         const TIgnoredTriangles& ignored) const
{
    return FindTouching(ColumnAround(center, radius),
                        [&](const TTriangleOctree& triangles, const TTransformation& transformation) {
                            return triangles.SphereCollision2D(ToLocal2D(transformation, center),
                                                               radius / std::abs(transformation.Scale), ignored);
                        });
}

std::optional<TTriangle> TShapeOctree::PointCollision2D(const TVector2& point, const TIgnoredTriangles& ignored) const
{
    return FindTouching(ColumnAround(point, 0),
                        [&](const TTriangleOctree& triangles, const TTransformation& transformation) {
                            return triangles.PointCollision2D(ToLocal2D(transformation, point), ignored);
                        });
}

std::optional<TTriangle> TShapeOctree::BoxCollision(const TBox3D& box, const TIgnoredTriangles& ignored) const
{
    return FindTouching(box, [&](const TTriangleOctree& triangles, const TTransformation& transformation) {
        return triangles.BoxCollision(box.Transform(transformation.InverseTransform), ignored);
    });
}

std::optional<TTriangleHit> TShapeOctree::LineCollision(const TLineQuery& query) const
{
    const TLineClipper line(query.Ray, 0);
    // Positions along the line are multiples of the direction, so a segment ends at 1. A box that
    // it would enter at 1.5 is skipped, though a ray goes on to it.
    const TLineInterval extent = {0, query.IsSegment ? 1 : std::numeric_limits<double>::infinity()};

    TRecentItems recent;
    std::optional<TTriangleHit> hit = FindAlongLine(query, [&](uint32_t item) -> std::optional<TTriangleHit> {
        // Here the memory is asked first, so a shape whose box was already clipped and rejected is
        // not clipped again.
        if (!recent.IsNew(item) || (line.InBox(FBoxes[item]) & extent).IsEmpty())
            return std::nullopt;

        // The direction is scaled along with the shape, so distances in all shapes are alike.
        TShape& shape = *FShapes[item];
        return UnlessAtInfinity([&] {
            const TMatrix4& inverse = shape.Transformation().InverseTransform;
            TLineQuery local = query;
            // In a shape scaled by 2 the direction (1, 0, 0) becomes (0.5, 0, 0). From the origin,
            // a hit at local X = 3 then lies at 6 directions, as it does in the scene.
            local.Ray = {inverse.MultPoint(query.Ray.Origin), inverse.MultDirection(query.Ray.Direction)};
            return Triangles(shape).LineCollision(local);
        });
    });

    if (hit) {
        UpdateSceneSpace(hit->Triangle);
        hit->Point = hit->Triangle.InternalShape->Transformation().Transform.MultPoint(hit->Point);
    }
    return hit;
}

std::string TShapeOctree::StatisticsBonus() const
{
    // Also keeps the division below from having a zero divisor.
    if (FShapes.empty())
        return "\n\n\n  Empty octree - scene has no Shapes, i.e. no visible nodes.\n";

    return FormatDot("\n  {} items (=Shapes) defined for octree, {} items in octree's leafs\n"
                     "  - so each shape is present in tree about {:.6f} times.\n"
                     "  (Not counting shapes duplicated in internal nodes.)\n",
                     FShapes.size(), TotalItemsInLeafs(), double(TotalItemsInLeafs()) / double(FShapes.size()));
}

} // namespace tarn
