#pragma once

#include "x3d/nodes/texturing/TextureTransformNodeFields.h"

namespace tarn {

class TTextureTransformNode : public TTextureTransformNodeFields {
public:
    /// Translates, then rotates, then scales: the reverse of a Transform, as the standard has it.
    TMatrix4 TransformMatrix() const override;
};

} // namespace tarn
