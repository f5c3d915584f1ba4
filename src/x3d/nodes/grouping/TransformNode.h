#pragma once

#include "math/Transformation.h"
#include "x3d/nodes/grouping/TransformNodeFields.h"

namespace tarn {

class TTransformNode : public TTransformNodeFields, public TTransformFunctionality {
public:
    bool DirectEnumerateActive(TChildVisitor visit) override { return VisitNodes(FdChildren.Items(), visit); }

    TTransformFunctionality* TransformFunctionality() override { return this; }

    void ApplyTransform(TTransformation& transformation) override
    {
        transformation.Multiply(Center(), Rotation(), Scale(), ScaleOrientation(), Translation());
    }
};

} // namespace tarn
