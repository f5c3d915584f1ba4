#pragma once

#include "math/TransformMatrices.h"

#include <optional>

namespace tarn {

class TAbstractViewpointNode;
class TX3DRendererShape;

/// What a RenderedTexture is seen through. The view is in world space.
struct TTextureCamera {
    TViewVectors View;
    TMatrix4 Projection;
};

/// The projection that a viewpoint, which may be null, has on a picture of that size.
TMatrix4 ViewpointProjection(const TAbstractViewpointNode* viewpoint, float width, float height, float projectionNear,
                             float projectionFar);

/// The mirror image of `cameraView` in the plane of the shape, seeing through the shape alone. Sets the shape's
/// `MirrorPlaneUniforms`. Gives a warning instead when the shape cannot be a mirror.
std::optional<TTextureCamera> MirrorCamera(TX3DRendererShape& shape, const std::optional<TViewVectors>& cameraView,
                                           float distanceFromShape, float projectionFar);

} // namespace tarn
