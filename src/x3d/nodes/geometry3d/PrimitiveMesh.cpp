/*
 * Turns the measures of a box, cone, cylinder or sphere into indexed faces, and remembers recent
 * results. PrimitiveMesh asks the TRecentMeshes of its kind, which on a miss runs the matching
 * Build on a fresh TMeshBuilder and takes the mesh from Finish. Points, normals and texture points
 * grow in step, so one index serves all three. With positive measures the faces run
 * counterclockwise seen from outside. Curved sides are rings of slices + 1 points, where the last
 * repeats the first with another texture coordinate.
 */
#include "x3d/nodes/geometry3d/PrimitiveMesh.h"

#include "base/Immortal.h"
#include "math/VectorLists.h"

namespace tarn {

namespace {

class TMeshBuilder {
public:
    int32_t NextPoint() const { return int32_t(FPoints.size()); }

    void AddPoint(const TVector3& point, const TVector3& normal, const TVector2& texPoint)
    {
        FPoints.push_back(point);
        FNormals.push_back(normal);
        FTexPoints.push_back(texPoint);
    }

    // The -1 ends the face, and the part is stored once for each face. The second box face starts
    // at point 4, so it appends 4, 6, 7, 5, -1 and the part 3.
    void AddFace(std::initializer_list<int32_t> corners, int32_t part = 0)
    {
        AddRange(FCoordIndex, corners);
        FCoordIndex.push_back(-1);
        FParts.push_back(part);
    }

    // Moves the lists out, so it must be the last call on a builder.
    TPrimitiveMeshPtr Finish()
    {
        auto mesh = std::make_shared<TPrimitiveMesh>();
        mesh->CoordIndex.SetValue(std::move(FCoordIndex));
        mesh->Points.SetValue(std::move(FPoints));
        mesh->Normals.SetValue(std::move(FNormals));
        mesh->TexPoints.SetValue(std::move(FTexPoints));
        mesh->MaterialIndex.SetValue(std::move(FParts));
        return mesh;
    }

private:
    TInt32List FCoordIndex;
    TVector3List FPoints;
    TVector3List FNormals;
    TVector2List FTexPoints;
    TInt32List FParts;
};

/// One face of the box from -1 to 1, as a square of two rows and two columns.
struct TBoxFace {
    TVector3 Normal;
    TVector3 RowAxis;
    TVector3 ColumnAxis;
    /// Upright when seen from outside; row by row.
    std::array<TVector2, 4> TexPoints;
    int32_t Part;
};

// In each entry the cross product of the row axis and the column axis is the normal, which makes
// the corner order in Build counterclockwise from outside. Keep that when changing an axis.
constexpr TBoxFace BoxFaces[] = {
    {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}, {{{0, 1}, {1, 1}, {0, 0}, {1, 0}}}, 2},
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {{{1, 0}, {0, 0}, {1, 1}, {0, 1}}}, 3},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}, {{{0, 0}, {0, 1}, {1, 0}, {1, 1}}}, 5},
    {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {{{1, 1}, {1, 0}, {0, 1}, {0, 0}}}, 4},
    {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}, {{{0, 0}, {0, 1}, {1, 0}, {1, 1}}}, 1},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {{{0, 0}, {0, 1}, {1, 0}, {1, 1}}}, 0},
};

void Build(TMeshBuilder& mesh, const TBoxPrimitive& box)
{
    for (const TBoxFace& face : BoxFaces) {
        const int32_t first = mesh.NextPoint();
        // A negative size mirrors the face to the other side. With a width of -2 the +X face lies
        // at x = -1, so its normal must become -X to point outwards.
        const TVector3 normal = DotProduct(face.Normal.Abs(), box.Size) < 0 ? -face.Normal : face.Normal;
        for (int corner = 0; corner < 4; ++corner) {
            const TVector3 row = corner / 2 ? face.RowAxis : -face.RowAxis;
            const TVector3 column = corner % 2 ? face.ColumnAxis : -face.ColumnAxis;
            mesh.AddPoint((face.Normal + row + column) * box.Size / 2, normal, face.TexPoints[corner]);
        }
        mesh.AddFace({first, first + 2, first + 3, first + 1}, face.Part);
    }
}

/// The unit circle in the XZ plane, from -Z through -X. The first point comes again at the end, for the texture's seam.
TVector3List ClosedCircle(int slices)
{
    // Both ends are set to the exact value, since the computed sine of 2 pi is not quite 0 and the
    // two points of the seam would not match.
    TVector3List circle(slices + 1, TVector3(0, 0, -1));
    for (int i = 1; i < slices; ++i) {
        const double angle = 2 * Pi * i / slices;
        circle[i] = {float(-std::sin(angle)), 0, float(-std::cos(angle))};
    }
    return circle;
}

TVector3 OnRing(const TVector3& direction, float radius, float y)
{
    return radius == 0 ? TVector3(0, y, 0) : TVector3(direction.X * radius, y, direction.Z * radius);
}

enum class TDiskSide { Bottom, Top };

void AddDisk(TMeshBuilder& mesh, const TVector3List& circle, TDiskSide side, float radius, float y, int32_t part)
{
    const auto slices = int32_t(circle.size() - 1);
    const int32_t first = mesh.NextPoint();
    const TVector3 normal(0, side == TDiskSide::Top ? 1 : -1, 0);

    // V is mirrored between the two sides: the rim point at -Z gets (0.5, 1) on the top and (0.5,
    // 0) on the bottom.
    for (int32_t i = 0; i < slices; ++i)
        mesh.AddPoint(OnRing(circle[i], radius, y), normal, {(1 + circle[i].X) / 2, (1 - circle[i].Z * normal.Y) / 2});
    mesh.AddPoint({0, y, 0}, normal, {0.5, 0.5});

    for (int32_t i = 0; i < slices; ++i) {
        // The rim has no seam point, so the last slice wraps: with 8 slices it joins points 7 and
        // 0 to the centre, point 8.
        const int32_t next = (i + 1) % slices;
        if (side == TDiskSide::Top)
            mesh.AddFace({first + i, first + next, first + slices}, part);
        else
            mesh.AddFace({first + next, first + i, first + slices}, part);
    }
}

/// The side of a cylinder, or of a cone when the top radius is 0.
void AddSide(TMeshBuilder& mesh, const TVector3List& circle, float bottomRadius, float topRadius, float height,
             int stacks)
{
    const auto slices = int32_t(circle.size() - 1);
    const int32_t first = mesh.NextPoint();
    const bool pointed = topRadius == 0;
    // The normal leans up by radius / height. For radius 1 and height 2 it is (0, 0.5, -1) at -Z
    // before normalizing, at right angles to the slope (0, 2, 1).
    const float slope = pointed && height != 0 ? bottomRadius / height : 0;

    for (int ring = 0; ring <= stacks; ++ring) {
        const float fraction = float(ring) / float(stacks);
        const float radius = Lerp(fraction, bottomRadius, topRadius);
        for (int32_t i = 0; i <= slices; ++i) {
            const TVector3 normal = height == 0 && pointed ? TVector3(0, 1, 0) : circle[i] + TVector3(0, slope, 0);
            mesh.AddPoint(OnRing(circle[i], radius, (fraction - 0.5f) * height), normal.Normalize(),
                          {float(i) / float(slices), fraction});
        }
    }

    for (int ring = 1; ring <= stacks; ++ring) {
        for (int32_t i = 0; i < slices; ++i) {
            const int32_t above = first + ring * (slices + 1) + i;
            const int32_t below = above - (slices + 1);
            // At the apex, above and above + 1 are the same place, so a quad would have two
            // corners together. The apex still has a point for each slice, with its own normal and
            // texture coordinate.
            if (pointed && ring == stacks)
                mesh.AddFace({below, below + 1, above + 1});
            else
                mesh.AddFace({above, below, below + 1, above + 1});
        }
    }
}

void Build(TMeshBuilder& mesh, const TConePrimitive& cone)
{
    const TVector3List circle = ClosedCircle(cone.Slices);
    if (cone.Bottom)
        AddDisk(mesh, circle, TDiskSide::Bottom, cone.BottomRadius, -cone.Height / 2, 1);
    if (cone.Side)
        AddSide(mesh, circle, cone.BottomRadius, 0, cone.Height, cone.Stacks);
}

void Build(TMeshBuilder& mesh, const TCylinderPrimitive& cylinder)
{
    const TVector3List circle = ClosedCircle(cylinder.Slices);
    const float radius = cylinder.Radius;
    // A radius of 0 drops the top disk, and the bottom then takes its part number 1.
    if (cylinder.Bottom)
        AddDisk(mesh, circle, TDiskSide::Bottom, radius, -cylinder.Height / 2, radius == 0 ? 1 : 2);
    if (cylinder.Top && radius != 0)
        AddDisk(mesh, circle, TDiskSide::Top, radius, cylinder.Height / 2, 1);
    if (cylinder.Side)
        AddSide(mesh, circle, radius, radius, cylinder.Height, 1);
}

void Build(TMeshBuilder& mesh, const TSpherePrimitive& sphere)
{
    const TVector3List circle = ClosedCircle(sphere.Slices);
    const int32_t slices = sphere.Slices;
    // At least two bands are made, so that no ring is both the first and the last in the face loop
    // below. With one stack, rings 1 and 2 both have the fraction 1 and lie on the top pole.
    const int topPole = std::max(sphere.Stacks, 2);

    for (int ring = 0; ring <= topPole; ++ring) {
        const double fraction = std::min(double(ring) / sphere.Stacks, 1.0);
        // The computed sine of pi is not exactly 0, so the width at the poles is set by hand to
        // make their points coincide.
        const float width = fraction == 0 || fraction == 1 ? 0 : float(std::sin(fraction * Pi));
        const auto y = float(-std::cos(fraction * Pi));
        for (int32_t i = 0; i <= slices; ++i) {
            const TVector3 normal = OnRing(circle[i], width, y);
            mesh.AddPoint(normal * sphere.Radius, normal, {float(i) / float(slices), float(fraction)});
        }
    }

    for (int ring = 1; ring <= topPole; ++ring) {
        for (int32_t i = 0; i < slices; ++i) {
            const int32_t above = ring * (slices + 1) + i;
            const int32_t below = above - (slices + 1);
            if (ring == 1)
                mesh.AddFace({above + 1, above, below});
            else if (ring == topPole)
                mesh.AddFace({below, below + 1, above});
            else
                mesh.AddFace({below, below + 1, above + 1, above});
        }
    }
}

/// The last few meshes of one kind of primitive. Large ones are not kept.
template <class TPrimitive>
class TRecentMeshes {
public:
    TPrimitiveMeshPtr Get(const TPrimitive& primitive)
    {
        // An unused slot has a null mesh but a default primitive that might equal the wanted one,
        // so the mesh is tested too.
        for (const auto& [known, mesh] : FEntries)
            if (mesh && known == primitive)
                return mesh;

        TMeshBuilder builder;
        Build(builder, primitive);
        TPrimitiveMeshPtr mesh = builder.Finish();
        // Slots are filled in turn: the 33rd mesh kept replaces the first, however recently that
        // was used. A replaced mesh lives on with whoever holds its pointer.
        if (mesh->Points.Count() <= MaxKeptPoints)
            FEntries[FAdded++ % FEntries.size()] = {primitive, mesh};
        return mesh;
    }

private:
    static constexpr size_t MaxKeptPoints = 20'000;

    std::array<std::pair<TPrimitive, TPrimitiveMeshPtr>, 32> FEntries;
    size_t FAdded = 0;
};

} // namespace

TPrimitiveMeshPtr PrimitiveMesh(const TBoxPrimitive& box)
{
    return Immortal<TRecentMeshes<TBoxPrimitive>>().Get(box);
}

TPrimitiveMeshPtr PrimitiveMesh(const TConePrimitive& cone)
{
    return Immortal<TRecentMeshes<TConePrimitive>>().Get(cone);
}

TPrimitiveMeshPtr PrimitiveMesh(const TCylinderPrimitive& cylinder)
{
    return Immortal<TRecentMeshes<TCylinderPrimitive>>().Get(cylinder);
}

TPrimitiveMeshPtr PrimitiveMesh(const TSpherePrimitive& sphere)
{
    return Immortal<TRecentMeshes<TSpherePrimitive>>().Get(sphere);
}

} // namespace tarn
