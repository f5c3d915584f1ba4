#pragma once

#include "base/SaidOnce.h"
#include "math/Transformation.h"
#include "x3d/nodes/instantreality/MatrixTransformNodeFields.h"

namespace tarn {

/// Appends the matrix of `node` to the transformation. A matrix that is not affine places what follows by its
/// AffinePart, and the node warns of that once, by `warned`.
void ApplyNodeMatrix(TTransformation& transformation, const TMatrix4& matrix, const TX3DNode& node, TSaidOnce& warned);

class TMatrixTransformNode : public TMatrixTransformNodeFields, public TTransformFunctionality {
public:
    bool DirectEnumerateActive(TChildVisitor visit) override { return VisitFields(visit, FdChildren); }

    TTransformFunctionality* TransformFunctionality() override { return this; }
    void ApplyTransform(TTransformation& transformation) override
    {
        ApplyNodeMatrix(transformation, Matrix(), *this, FWarnedNotAffine);
    }

private:
    TSaidOnce FWarnedNotAffine;
};

} // namespace tarn
