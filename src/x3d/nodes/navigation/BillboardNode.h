#pragma once

#include "math/TransformMatrices.h"
#include "x3d/nodes/navigation/BillboardNodeFields.h"

namespace tarn {

/// Turns the +Z of its children towards the camera, once it has been told where that is.
class TBillboardNode : public TBillboardNodeFields, public TTransformFunctionality {
public:
    /// In the scene's coordinates. The scene then updates the transformations under the node.
    void InternalCameraChanged(const TViewVectors& camera) { FCamera = camera; }

    bool DirectEnumerateActive(TChildVisitor visit) override { return VisitFields(visit, FdChildren); }

    TTransformFunctionality* TransformFunctionality() override { return this; }
    void ApplyTransform(TTransformation& transformation) override;

private:
    std::optional<TViewVectors> FCamera;
};

} // namespace tarn
