#pragma once

#include "math/Matrix.h"

#include <vector>

namespace tarn {

struct TShapeDrawing;

/// The texture transformations of the shape that is being drawn.
class TTextureMatrices {
public:
    /// Gives the shader, or the fixed-function pipeline, those of the shape's appearance or VRML 1.0 state.
    void Apply(const TShapeDrawing& drawing);
    /// For the fixed-function pipeline: multiplies the unit's matrix until `Restore`, and makes the unit active.
    void MultiplyFixedFunction(uint32_t textureUnit, const TMatrix4& matrix);
    void Restore();

private:
    void Enable(const TShapeDrawing& drawing, uint32_t textureUnit, const TMatrix4& matrix);

    std::vector<uint32_t> FPushedUnits;
};

} // namespace tarn
