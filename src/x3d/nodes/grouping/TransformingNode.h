#pragma once

#include "math/Transformation.h"
#include "x3d/graph/Functionalities.h"

namespace tarn {

/// Gives the transforming role to a class with the fields "center", "rotation", "scale", "scaleOrientation" and
/// "translation".
template <class TFields>
class TTransformingNode : public TFields, public TTransformFunctionality {
public:
    TTransformFunctionality* TransformFunctionality() override { return this; }

    void ApplyTransform(TTransformation& transformation) override { ApplyAround(this->Center(), transformation); }

protected:
    void ApplyAround(const TVector3& center, TTransformation& transformation) const
    {
        transformation.Multiply(center, this->Rotation(), this->Scale(), this->ScaleOrientation(), this->Translation());
    }
};

} // namespace tarn
