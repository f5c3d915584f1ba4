/*
 * Lets a traversal of active nodes go through a collidable to what it wraps: an offset leads to
 * another collidable, and a shape collidable to its shape.
 */
#pragma once

#include "x3d/nodes/rigidbodyphysics/CollidableOffsetNodeFields.h"
#include "x3d/nodes/rigidbodyphysics/CollidableShapeNodeFields.h"

namespace tarn {

class TCollidableOffsetNode : public TCollidableOffsetNodeFields {
public:
    bool DirectEnumerateActive(TChildVisitor visit) override { return VisitFields(visit, FdCollidable); }
};

class TCollidableShapeNode : public TCollidableShapeNodeFields {
public:
    bool DirectEnumerateActive(TChildVisitor visit) override { return VisitFields(visit, FdShape); }
};

} // namespace tarn
