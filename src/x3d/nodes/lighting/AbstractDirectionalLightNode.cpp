/*
 * Gives a directional light an orthographic projection, with a default area while its rectangle is
 * all zero.
 */
#include "x3d/nodes/lighting/AbstractDirectionalLightNode.h"

#include "math/Rectangle.h"

namespace tarn {

TMatrix4 TAbstractDirectionalLightNode::ProjectionMatrix() const
{
    // Left, bottom, right, top.
    const TVector4 edges = ProjectionRectangle().IsPerfectlyZero() ? Vector4(-10, -10, 10, 10) : ProjectionRectangle();
    // The rectangle takes sizes, not far edges: the default becomes -10, -10, 20, 20.
    return OrthoProjectionMatrix(TFloatRectangle(edges.X, edges.Y, edges.Z - edges.X, edges.W - edges.Y),
                                 EffectiveProjectionNear(), EffectiveProjectionFar());
}

} // namespace tarn
