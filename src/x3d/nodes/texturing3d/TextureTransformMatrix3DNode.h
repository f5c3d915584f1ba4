/*
 * Uses the matrix of the node's own field as the whole transform, with nothing composed.
 */
#pragma once

#include "x3d/nodes/texturing3d/TextureTransformMatrix3DNodeFields.h"

namespace tarn {

class TTextureTransformMatrix3DNode : public TTextureTransformMatrix3DNodeFields {
public:
    TMatrix4 TransformMatrix() const override { return Matrix(); }
};

} // namespace tarn
