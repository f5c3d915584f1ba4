#pragma once

#include <optional>

namespace tarn {

struct TShapeDrawing;
struct TShapeFog;

// The state that `TRenderer` keeps in the fixed-function pipeline. Not to be called where shaders are used.

void FixedFunctionBegin();
void FixedFunctionEnd();

/// For a shape that lights affect, the material; for any other, the current colour.
void SetFixedFunctionMaterial(const TShapeDrawing& drawing);
void SetFixedFunctionFog(const std::optional<TShapeFog>& fog);

} // namespace tarn
