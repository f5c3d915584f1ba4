#pragma once

// What a triangle that was hit knows through its shape.

#include "math/ShapeTriangle.h"

namespace tarn {

class TMaterialInfo;
class TX3DGraphTraverseState;

/// Up to this, a transparency counts as none.
constexpr float OpaqueTransparency = 0.0001f;

const TX3DGraphTraverseState& TriangleState(const TTriangle& triangle);
/// Sets `SceneSpace` from `Local` and the present place of the shape.
void UpdateSceneSpace(TTriangle& triangle);

/// May be null.
TMaterialInfo* MaterialInfo(const TTriangle& triangle);
float Transparency(const TTriangle& triangle);
bool IsTransparent(const TTriangle& triangle);
/// Whether light passes through it.
bool IgnoreForShadowRays(const TTriangle& triangle);

} // namespace tarn
