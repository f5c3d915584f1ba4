/*
 * Joins the fields of four X3D solids to the primitives that measure them. Each node builds its
 * primitive from its fields on demand, the inherited template uses that for boxes, triangle counts
 * and the mesh, and Proxy turns the mesh into a face set. No primitive is stored in a node, so a
 * changed field takes effect at the next call.
 */
#pragma once

#include "x3d/nodes/geometry3d/BoxNodeFields.h"
#include "x3d/nodes/geometry3d/ConeNodeFields.h"
#include "x3d/nodes/geometry3d/CylinderNodeFields.h"
#include "x3d/nodes/geometry3d/PrimitiveGeometry.h"
#include "x3d/nodes/geometry3d/SphereNodeFields.h"

namespace tarn {

template <class TFields, class TPrimitive>
class TX3DPrimitiveGeometry : public TPrimitiveGeometry<TFields, TPrimitive> {
public:
    // The "this->" is needed because FdTexCoord comes from a base that depends on a template
    // parameter.
    TSFNode* TexCoordField() override { return &this->FdTexCoord; }
    TSFBool* SolidField() override { return &this->FdSolid; }
};

class TBoxNode : public TX3DPrimitiveGeometry<TBoxNodeFields, TBoxPrimitive> {
public:
    // The size keeps its signs, which the box's extent and its mesh both allow for.
    TBoxPrimitive Primitive() const override { return {Size()}; }
    TGeometryProxy Proxy(const TX3DGraphTraverseState& state) override;
};

class TConeNode : public TX3DPrimitiveGeometry<TConeNodeFields, TConePrimitive> {
public:
    TConePrimitive Primitive() const override;
    TGeometryProxy Proxy(const TX3DGraphTraverseState& state) override;
    bool DirectEnumerateActive(TChildVisitor visit) override { return VisitFields(visit, FdTexCoord); }
};

class TCylinderNode : public TX3DPrimitiveGeometry<TCylinderNodeFields, TCylinderPrimitive> {
public:
    TCylinderPrimitive Primitive() const override;
    TGeometryProxy Proxy(const TX3DGraphTraverseState& state) override;
    bool DirectEnumerateActive(TChildVisitor visit) override { return VisitFields(visit, FdTexCoord); }
};

class TSphereNode : public TX3DPrimitiveGeometry<TSphereNodeFields, TSpherePrimitive> {
public:
    TSpherePrimitive Primitive() const override;
    TGeometryProxy Proxy(const TX3DGraphTraverseState& state) override;
};

} // namespace tarn
