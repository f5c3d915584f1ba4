#pragma once

namespace tarn {

class TAppearanceNode;
struct TShapeDrawing;

/// Whether the appearance has a texture that only lighting for each pixel can show.
bool ShapeTextureForcesPhongShading(const TAppearanceNode& appearance);

/// Chooses the shape's own shader if it has one, gives each of its textures a unit, sets the alpha test, and notes in
/// `drawing` what all this needs of the arrays.
void EnableShapeTextures(TShapeDrawing& drawing, bool bumpMappingAllowed);
/// Must follow, even when that raised.
void DisableShapeTextures(const TShapeDrawing& drawing);

} // namespace tarn
