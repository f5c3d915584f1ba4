#pragma once

#include "math/Projection.h"

#include <memory>

namespace tarn {

class TAbstractBackgroundNode;
class TRenderingCamera;
class TShapesCollector;
class TShapesRenderer;

/// Draws one background node as it was when the renderer was made. The node must outlive it.
class TBackgroundRenderer {
public:
    virtual ~TBackgroundRenderer() = default;

    /// The radius of a sphere that, with the cube inside it, lies between the two planes.
    static float NearFarToSkySphereRadius(float zNear, float zFar);

    /// The camera should be `RotationOnly`. The rectangle, the projection, the collectors and the renderer are those
    /// of the viewport; the contents of the collectors are replaced.
    virtual void Render(TRenderingCamera& renderingCamera, bool wireframe, const TFloatRectangle& renderRect,
                        const TProjection& currentProjection, TShapesCollector& allShapes,
                        TShapesCollector& filteredShapes, TShapesRenderer& shapesRenderer) = 0;

    /// An axis and an angle. A flat background does not turn.
    virtual void UpdateRotation(const TVector4& /*rotation*/) {}

    /// Frees the images in memory; they are loaded again when needed.
    virtual void FreeResources() = 0;

    /// Lets movies play.
    virtual void Update(float secondsPassed) = 0;
};

/// Null for a kind of node that cannot be drawn.
std::unique_ptr<TBackgroundRenderer> CreateBackgroundRenderer(TAbstractBackgroundNode& node);

} // namespace tarn
