/*
 * Computes extents, triangle counts and size limits from the measures alone, without building a
 * mesh. The counts assume the same split into slices and stacks as the mesh builder, so the two
 * must change together.
 */
#include "x3d/nodes/geometry3d/Primitives.h"

#include "x3d/nodes/rendering/ProxyBuilding.h"

namespace tarn {

namespace {

/// The two disks take as many points as two more rings.
bool RingsFit(int slices, int stacks)
{
    // With 8 slices and 1 stack that is 9 * 4 = 36: two rings and two disks of 9 points each.
    // Widening comes first, so the additions cannot overflow an int.
    return GeneratedGridFits(uint64_t(slices) + 1, uint64_t(stacks) + 3);
}

} // namespace

TBox3D TBoxPrimitive::LocalBox() const
{
    return TBox3D::FromCenterSize({}, Size.Abs());
}

TBox3D TConePrimitive::Box(const TMatrix4& transform) const
{
    const float r = BottomRadius;
    const float y = Height / 2;
    const TVector3 baseAndApex[] = {{-r, -y, -r}, {-r, -y, r}, {r, -y, -r}, {r, -y, r}, {0, y, 0}};
    return CalculateBoundingBox(std::span(baseAndApex).first(Side ? 5 : Bottom ? 4 : 0), transform);
}

size_t TConePrimitive::TrianglesCount() const
{
    // The top stack has one triangle per slice and the others two: 8 slices, 3 stacks and a bottom
    // give 8 * (5 + 1) = 48.
    return size_t(Slices) * ((Side ? 2 * size_t(Stacks) - 1 : 0) + Bottom);
}

bool TConePrimitive::Fits() const
{
    return RingsFit(Slices, Stacks);
}

TBox3D TCylinderPrimitive::LocalBox() const
{
    if (!Side && !Top && !Bottom)
        return {};

    const float y = Height / 2;
    // A lone top or bottom gives a flat box: with height 2 and only the top, both Y are 1.
    return {{-Radius, Side || Bottom ? -y : y, -Radius}, {Radius, Side || Top ? y : -y, Radius}};
}

size_t TCylinderPrimitive::TrianglesCount() const
{
    return size_t(Slices) * (2 * Side + Top + Bottom);
}

bool TCylinderPrimitive::Fits() const
{
    return RingsFit(Slices, 1);
}

TBox3D TSpherePrimitive::LocalBox() const
{
    return BoundingBox3DFromSphere({}, Radius);
}

size_t TSpherePrimitive::TrianglesCount() const
{
    // With 8 slices and 4 stacks, the two caps have 16 triangles and the two bands between them
    // 32, or 8 * 2 * 3 = 48.
    return size_t(Slices) * 2 * (Stacks - 1);
}

bool TSpherePrimitive::Fits() const
{
    return RingsFit(Slices, Stacks);
}

} // namespace tarn
