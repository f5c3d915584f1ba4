#pragma once

#include "x3d/graph/Functionalities.h"

namespace tarn {

/// Gives the bounded role to a class with the fields "bboxCenter", "bboxSize", "bboxDisplay" and "visible".
template <class TFields>
class TBoundedNode : public TFields, public TBoundedNodeFunctionality {
public:
    TBoundedNodeFunctionality* BoundedFunctionality() override { return this; }

    TBox3D BoundingBox() const override { return this->BBox(); }
    bool BBoxDisplay() const override { return this->FdBboxDisplay.Value(); }
    bool Visible() const override { return this->FdVisible.Value(); }
};

} // namespace tarn
