#pragma once

#include "x3d/fields/MultipleFields.h"
#include "x3d/nodes/geometry3d/Primitives.h"

namespace tarn {

/// The faces of a primitive, with a normal and a texture point for each point. The lists are fields so that proxies
/// can share them.
struct TPrimitiveMesh {
    TMFLong CoordIndex;
    TMFVec3f Points;
    TMFVec3f Normals;
    TMFVec2f TexPoints;
    /// For each face, the VRML 1.0 number of the part that it belongs to.
    TMFLong MaterialIndex;
};

using TPrimitiveMeshPtr = std::shared_ptr<const TPrimitiveMesh>;

/// The primitive must fit. Recent meshes are remembered, since models repeat a few primitives thousands of times.
TPrimitiveMeshPtr PrimitiveMesh(const TBoxPrimitive& box);
TPrimitiveMeshPtr PrimitiveMesh(const TConePrimitive& cone);
TPrimitiveMeshPtr PrimitiveMesh(const TCylinderPrimitive& cylinder);
TPrimitiveMeshPtr PrimitiveMesh(const TSpherePrimitive& sphere);

} // namespace tarn
