#pragma once

#include "x3d/nodes/texturing/AbstractTextureTransformNodeFields.h"

namespace tarn {

class TAbstractTextureTransformNode : public TAbstractTextureTransformNodeFields {
public:
    /// What texture coordinates are multiplied by.
    virtual TMatrix4 TransformMatrix() const = 0;
};

} // namespace tarn
