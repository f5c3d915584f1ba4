#pragma once

#include "math/Transformation.h"
#include "x3d/nodes/instantreality/MatrixTransformNodeFields.h"

namespace tarn {

class TMatrixTransformNode : public TMatrixTransformNodeFields, public TTransformFunctionality {
public:
    bool DirectEnumerateActive(TChildVisitor visit) override { return VisitFields(visit, FdChildren); }

    TTransformFunctionality* TransformFunctionality() override { return this; }
    void ApplyTransform(TTransformation& transformation) override { transformation.MultiplyMatrix(Matrix()); }
};

} // namespace tarn
