#pragma once

namespace tarn {

class TGeometryArrays;
class TTextureMatrices;
struct TShapeDrawing;

/// Has the shader, or the fixed-function pipeline, compute the texture coordinates that the arrays do not hold.
void EnableTexCoordGeneration(const TShapeDrawing& drawing, const TGeometryArrays& arrays, TTextureMatrices& matrices);
void DisableTexCoordGeneration(const TShapeDrawing& drawing, const TGeometryArrays& arrays);

} // namespace tarn
