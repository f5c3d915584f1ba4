#pragma once

#include "math/Transformation.h"
#include "x3d/graph/Functionalities.h"
#include "x3d/nodes/grouping/BoundedNode.h"
#include "x3d/nodes/rigidbodyphysics/AbstractNBodyCollidableNodeFields.h"

namespace tarn {

/// The visible part of a rigid body: what it holds is drawn moved by its rotation and translation, where the node
/// stands among the children of the scene, unless it is not "visible". No simulation moves it.
class TAbstractNBodyCollidableNode : public TBoundedNode<TAbstractNBodyCollidableNodeFields>,
                                     public TTransformFunctionality {
public:
    TTransformFunctionality* TransformFunctionality() override { return this; }
    void ApplyTransform(TTransformation& transformation) override
    {
        transformation.Multiply(Rotation(), {1, 1, 1}, Translation());
    }
};

} // namespace tarn
