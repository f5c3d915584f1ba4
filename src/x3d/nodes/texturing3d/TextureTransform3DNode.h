#pragma once

#include "x3d/nodes/texturing3d/TextureTransform3DNodeFields.h"

namespace tarn {

class TTextureTransform3DNode : public TTextureTransform3DNodeFields {
public:
    /// Scales, then rotates, then translates: the reverse of the flat TextureTransform.
    TMatrix4 TransformMatrix() const override;
};

} // namespace tarn
