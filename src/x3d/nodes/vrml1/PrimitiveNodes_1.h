/*
 * Declares the VRML 1.0 solids. Each describes its shape through Primitive, using its own fields,
 * and hands out the mesh of the shared base class through Proxy.
 */
#pragma once

#include "x3d/nodes/geometry3d/PrimitiveGeometry.h"
#include "x3d/nodes/vrml1/ConeNode_1Fields.h"
#include "x3d/nodes/vrml1/CubeNode_1Fields.h"
#include "x3d/nodes/vrml1/CylinderNode_1Fields.h"
#include "x3d/nodes/vrml1/SphereNode_1Fields.h"

// The proxy of each is a VRML 1.0 face set, with a state of its own that holds the points, normals and bindings.

namespace tarn {

// Passes on only its three sizes, so no side can be left out, unlike in the cone and cylinder.
class TCubeNode_1 : public TPrimitiveGeometry<TCubeNode_1Fields, TBoxPrimitive> {
public:
    TBoxPrimitive Primitive() const override { return {{Width(), Height(), Depth()}}; }
    TGeometryProxy Proxy(const TX3DGraphTraverseState& state) override;
};

// The parts field can drop the side or the bottom.
class TConeNode_1 : public TPrimitiveGeometry<TConeNode_1Fields, TConePrimitive> {
public:
    TConePrimitive Primitive() const override;
    TGeometryProxy Proxy(const TX3DGraphTraverseState& state) override;
};

// The parts field can drop the side, the top and the bottom separately.
class TCylinderNode_1 : public TPrimitiveGeometry<TCylinderNode_1Fields, TCylinderPrimitive> {
public:
    TCylinderPrimitive Primitive() const override;
    TGeometryProxy Proxy(const TX3DGraphTraverseState& state) override;
};

class TSphereNode_1 : public TPrimitiveGeometry<TSphereNode_1Fields, TSpherePrimitive> {
public:
    // Slices and stacks are the defaults, so the fineness does not depend on the radius.
    TSpherePrimitive Primitive() const override { return {Radius(), DefaultSlices, DefaultStacks}; }
    TGeometryProxy Proxy(const TX3DGraphTraverseState& state) override;
};

} // namespace tarn
