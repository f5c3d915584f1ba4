/*
 * Refuses to give one matrix for a list of transforms: the call throws, so callers must handle
 * this node separately.
 */
#pragma once

#include "base/Errors.h"
#include "x3d/nodes/texturing/MultiTextureTransformNodeFields.h"

namespace tarn {

class TMultiTextureTransformNode : public TMultiTextureTransformNodeFields {
public:
    TMatrix4 TransformMatrix() const override
    {
        throw EInternalError("You cannot get single TransformMatrix from MultiTextureTransform node");
    }
};

} // namespace tarn
