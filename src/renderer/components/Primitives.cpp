/*
 * Wraps X3D geometry nodes as the components for box, sphere, plane, cone and cylinder. Each
 * constructor makes its node, fills in the starting values and hands it to the base through
 * SetGeometry. Setters compare the new value with the field and touch the node only on a change,
 * so a repeated value costs nothing. The plane has no node of its own kind: it is a single quad
 * whose corners are computed here.
 */
#include "renderer/components/Primitives.h"

#include "base/component/Property.h"
#include "math/persistent/ValueProperties.h"
#include "x3d/nodes/cadgeometry/QuadSets.h"
#include "x3d/nodes/geometry3d/PrimitiveNodes.h"
#include "x3d/nodes/rendering/CoordinateNode.h"

namespace tarn {
namespace {

/// Stores the value; true when it changed, and the node must follow.
template <class T>
bool Change(T& field, const T& value)
{
    // std::exchange returns the old value, so the comparison is between old and new even though
    // the field is already overwritten.
    return std::exchange(field, value) != value;
}

} // namespace

// Sizes and radii have no default in designs: a 0 is saved as well as any other value.

const TComponentClass& TTarnBox::StaticClass()
{
    using T = TTarnBox;
    // Built once, at the first call, and shared by all boxes. The default size repeats the
    // initialiser of FSize in the header; the two have to stay equal.
    static const auto description = DescribeComponent<T, TTarnAbstractPrimitive>({
        Property<&T::DoubleSided, &T::SetDoubleSided>("DoubleSided").WithDefault(false).Basic(),
        VectorProperty<&T::Size, &T::SetSize>("SizePersistent", {2, 2, 2}).Basic(),
    });
    return description;
}

TTarnBox::TTarnBox() : FNode(MakeNode<TBoxNode>())
{
    FNode->SetSize(FSize);
    // Solid is the X3D word for hiding back faces, hence the negation here and in the
    // SetDoubleSided methods: double-sided means not solid.
    FNode->SetSolid(!FDoubleSided);
    SetGeometry(FNode);
}

void TTarnBox::SetSize(const TVector3& size)
{
    if (Change(FSize, size)) {
        FNode->SetSize(size);
        // The collider is derived from the shape, so it has to be refreshed after the node has its
        // new size.
        UpdateCollider();
    }
}

void TTarnBox::SetDoubleSided(bool doubleSided)
{
    // The shape stays the same, so the collider needs no update.
    if (Change(FDoubleSided, doubleSided))
        FNode->SetSolid(!doubleSided);
}

const TComponentClass& TTarnSphere::StaticClass()
{
    using T = TTarnSphere;
    static const auto description = DescribeComponent<T, TTarnAbstractPrimitive>({
        Property<&T::Radius, &T::SetRadius>("Radius").Basic(),
        Property<&T::DoubleSided, &T::SetDoubleSided>("DoubleSided").WithDefault(false).Basic(),
        Property<&T::Slices, &T::SetSlices>("Slices").WithDefault(0).Basic(),
        Property<&T::Stacks, &T::SetStacks>("Stacks").WithDefault(0).Basic(),
    });
    return description;
}

TTarnSphere::TTarnSphere() : FNode(MakeNode<TSphereNode>())
{
    FNode->SetRadius(FRadius);
    FNode->SetSolid(!FDoubleSided);
    FNode->SetSlices(0);
    FNode->SetStacks(0);
    SetGeometry(FNode);
    // The base's collision radius is a separate value from the node's radius and has to be set
    // along with it.
    CollisionSphereRadius = FRadius;
}

void TTarnSphere::SetRadius(float radius)
{
    if (Change(FRadius, radius)) {
        FNode->SetRadius(radius);
        // Must come before UpdateCollider, so that the refreshed collider finds the new radius.
        CollisionSphereRadius = radius;
        UpdateCollider();
    }
}

void TTarnSphere::SetDoubleSided(bool doubleSided)
{
    if (Change(FDoubleSided, doubleSided))
        FNode->SetSolid(!doubleSided);
}

void TTarnSphere::SetSlices(uint32_t slices)
{
    // The node takes a signed number, so the count has to stay within 2147483647 to survive the
    // cast; the same holds for the other slices and stacks.
    if (Change(FSlices, slices))
        FNode->SetSlices(static_cast<int32_t>(slices));
}

void TTarnSphere::SetStacks(uint32_t stacks)
{
    if (Change(FStacks, stacks))
        FNode->SetStacks(static_cast<int32_t>(stacks));
}

const TComponentClass& TTarnPlane::StaticClass()
{
    using T = TTarnPlane;
    static const auto description = DescribeComponent<T, TTarnAbstractPrimitive>({
        Property<&T::Axis, &T::SetAxis>("Axis").WithDefault(T3DAxis::Y).Basic(),
        Property<&T::DoubleSided, &T::SetDoubleSided>("DoubleSided").WithDefault(false).Basic(),
        VectorProperty<&T::Size, &T::SetSize>("SizePersistent", {2, 2}).Basic(),
    });
    return description;
}

TTarnPlane::TTarnPlane() : FNode(MakeNode<TQuadSetNode>()), FCoordinates(MakeNode<TCoordinateNode>())
{
    FNode->SetCoord(FCoordinates);
    FNode->SetSolid(!FDoubleSided);
    // Fills in the corners before SetGeometry, so that the base never receives a quad without
    // points.
    UpdateCoordinates();
    SetGeometry(FNode);
}

void TTarnPlane::SetSize(const TVector2& size)
{
    if (Change(FSize, size))
        UpdateCoordinates();
}

void TTarnPlane::SetAxis(T3DAxis axis)
{
    if (Change(FAxis, axis)) {
        UpdateCoordinates();
        // Turning the plane to another axis moves its corners into another coordinate plane, and
        // the collider has to follow.
        UpdateCollider();
    }
}

void TTarnPlane::SetDoubleSided(bool doubleSided)
{
    if (Change(FDoubleSided, doubleSided))
        FNode->SetSolid(!doubleSided);
}

// Replaces all four corners at once from FSize and FAxis. The coordinate along the axis is never
// written and stays 0, which keeps the plane through the origin.
void TTarnPlane::UpdateCoordinates()
{
    const TVector2 half = FSize * 0.5f;
    // Used as an index into a point, so T3DAxis must keep the order X, Y, Z from 0.
    const int axis = static_cast<int>(FAxis);
    std::vector<TVector3> points;
    // The corners run counter-clockwise as seen from the positive side of the axis. This order
    // makes that side the front; reversing it would hide the plane from there while it is
    // single-sided.
    for (const TVector2 corner :
         {TVector2{-half.X, -half.Y}, TVector2{half.X, -half.Y}, TVector2{half.X, half.Y}, TVector2{-half.X, half.Y}}) {
        TVector3& point = points.emplace_back();
        // For Y, axis is 1: corner.X goes to index 2 (Z) and corner.Y to index 0 (X). With a size
        // of (4, 6) the first corner (-2, -3) becomes the point (-3, 0, -2).
        point[(axis + 1) % 3] = corner.X;
        point[(axis + 2) % 3] = corner.Y;
    }
    FCoordinates->SetPoint(std::move(points));
}

// Sets up only what both shapes share. The radius has a different name on each node, so the
// derived constructors send it afterwards, to a node that is already the geometry.
template <class TNode>
TTarnRoundPrimitive<TNode>::TTarnRoundPrimitive() : FNode(MakeNode<TNode>())
{
    FNode->SetHeight(FHeight);
    FNode->SetSolid(!FDoubleSided);
    SetGeometry(FNode);
}

template <class TNode>
void TTarnRoundPrimitive<TNode>::SetHeight(float height)
{
    if (Change(FHeight, height)) {
        FNode->SetHeight(height);
        UpdateCollider();
    }
}

template <class TNode>
void TTarnRoundPrimitive<TNode>::SetDoubleSided(bool doubleSided)
{
    if (Change(FDoubleSided, doubleSided))
        FNode->SetSolid(!doubleSided);
}

// Leaves out a part of the drawn surface only; the collider is not refreshed, nor is it for the
// side or the cylinder's top.
template <class TNode>
void TTarnRoundPrimitive<TNode>::SetBottom(bool bottom)
{
    if (Change(FBottom, bottom))
        FNode->SetBottom(bottom);
}

template <class TNode>
void TTarnRoundPrimitive<TNode>::SetSide(bool side)
{
    if (Change(FSide, side))
        FNode->SetSide(side);
}

template <class TNode>
void TTarnRoundPrimitive<TNode>::SetSlices(uint32_t slices)
{
    if (Change(FSlices, slices))
        FNode->SetSlices(static_cast<int32_t>(slices));
}

// The member definitions above are visible in this file alone, so both node types are instantiated
// here for the linker.
template class TTarnRoundPrimitive<TConeNode>;
template class TTarnRoundPrimitive<TCylinderNode>;

const TComponentClass& TTarnCone::StaticClass()
{
    using T = TTarnCone;
    // Properties from the round template are listed here and again for the cylinder, since the
    // template has no description of its own and the parent named is TTarnAbstractPrimitive.
    static const auto description = DescribeComponent<T, TTarnAbstractPrimitive>({
        Property<&T::BottomRadius, &T::SetBottomRadius>("BottomRadius").Basic(),
        Property<&T::Height, &T::SetHeight>("Height").Basic(),
        Property<&T::DoubleSided, &T::SetDoubleSided>("DoubleSided").WithDefault(false).Basic(),
        Property<&T::Bottom, &T::SetBottom>("Bottom").WithDefault(true).Basic(),
        Property<&T::Side, &T::SetSide>("Side").WithDefault(true).Basic(),
        Property<&T::Slices, &T::SetSlices>("Slices").WithDefault(0).Basic(),
        Property<&T::Stacks, &T::SetStacks>("Stacks").WithDefault(0).Basic(),
    });
    return description;
}

TTarnCone::TTarnCone()
{
    // Sent explicitly because SetBottomRadius would skip a value equal to the field.
    FNode->SetBottomRadius(FBottomRadius);
}

void TTarnCone::SetBottomRadius(float radius)
{
    if (Change(FBottomRadius, radius)) {
        FNode->SetBottomRadius(radius);
        UpdateCollider();
    }
}

void TTarnCone::SetStacks(uint32_t stacks)
{
    // Stacks exist for the cone and the sphere but not for the cylinder, so they are not in the
    // shared template.
    if (Change(FStacks, stacks))
        FNode->SetStacks(static_cast<int32_t>(stacks));
}

const TComponentClass& TTarnCylinder::StaticClass()
{
    using T = TTarnCylinder;
    static const auto description = DescribeComponent<T, TTarnAbstractPrimitive>({
        Property<&T::Radius, &T::SetRadius>("Radius").Basic(),
        Property<&T::Height, &T::SetHeight>("Height").Basic(),
        Property<&T::DoubleSided, &T::SetDoubleSided>("DoubleSided").WithDefault(false).Basic(),
        Property<&T::Bottom, &T::SetBottom>("Bottom").WithDefault(true).Basic(),
        Property<&T::Side, &T::SetSide>("Side").WithDefault(true).Basic(),
        Property<&T::Top, &T::SetTop>("Top").WithDefault(true).Basic(),
        Property<&T::Slices, &T::SetSlices>("Slices").WithDefault(0).Basic(),
    });
    return description;
}

TTarnCylinder::TTarnCylinder()
{
    FNode->SetRadius(FRadius);
}

void TTarnCylinder::SetRadius(float radius)
{
    if (Change(FRadius, radius)) {
        FNode->SetRadius(radius);
        // Comes after the node's change, as with the height, so that the collider is refreshed
        // from the new shape.
        UpdateCollider();
    }
}

void TTarnCylinder::SetTop(bool top)
{
    if (Change(FTop, top))
        FNode->SetTop(top);
}

} // namespace tarn
