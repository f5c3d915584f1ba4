/*
 * Makes a geometry that already sits in a new shape, or in a shape below a new transform, and
 * returns a pointer to each node so that the caller can go on to fill them in.
 */
#pragma once

#include "x3d/nodes/grouping/TransformNode.h"
#include "x3d/nodes/rendering/AbstractGeometryNode.h"
#include "x3d/nodes/shape/ShapeNode.h"

namespace tarn {

// The order of the members is what callers rely on when they unpack the result with a structured
// binding.
template <class TGeometry>
struct TGeometryInShape {
    TNodePtr<TGeometry> Geometry;
    TNodePtr<TShapeNode> Shape;
};

template <class TGeometry>
struct TGeometryInTransform {
    TNodePtr<TGeometry> Geometry;
    TNodePtr<TShapeNode> Shape;
    TNodePtr<TTransformNode> Transform;
};

/// `auto [box, shape] = CreateWithShape<TBoxNode>();`
template <class TGeometry>
TGeometryInShape<TGeometry> CreateWithShape()
{
    TGeometryInShape<TGeometry> result{MakeNode<TGeometry>(), MakeNode<TShapeNode>()};
    result.Shape->FdGeometry.SetValue(result.Geometry);
    return result;
}

template <class TGeometry>
TGeometryInTransform<TGeometry> CreateWithTransform()
{
    auto [geometry, shape] = CreateWithShape<TGeometry>();
    auto transform = MakeNode<TTransformNode>();
    // Must come before the return, which moves the shape's pointer away.
    transform->FdChildren.Add(shape);
    return {std::move(geometry), std::move(shape), std::move(transform)};
}

} // namespace tarn
