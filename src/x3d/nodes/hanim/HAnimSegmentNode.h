/*
 * Groups "children" under a transformation of rotation, scale and translation, applied directly
 * and not through TTransformingNode, which also takes a centre and a scale orientation.
 */
#pragma once

#include "math/Transformation.h"
#include "x3d/nodes/hanim/HAnimSegmentNodeFields.h"

namespace tarn {

class THAnimSegmentNode : public THAnimSegmentNodeFields, public TTransformFunctionality {
public:
    bool DirectEnumerateActive(TChildVisitor visit) override { return VisitFields(visit, FdChildren); }

    TTransformFunctionality* TransformFunctionality() override { return this; }

    void ApplyTransform(TTransformation& transformation) override
    {
        transformation.Multiply(Rotation(), Scale(), Translation());
    }
};

} // namespace tarn
