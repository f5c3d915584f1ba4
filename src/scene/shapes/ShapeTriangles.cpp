/*
 * Looks up what a triangle's shape, state and material say of it, always by way of
 * `InternalShape`, which must therefore be set.
 */
#include "scene/shapes/ShapeTriangles.h"

#include "scene/shapes/Shape.h"

namespace tarn {

const TX3DGraphTraverseState& TriangleState(const TTriangle& triangle)
{
    return triangle.InternalShape->State();
}

void UpdateSceneSpace(TTriangle& triangle)
{
    const TMatrix4& transform = triangle.InternalShape->Transformation().Transform;
    // Starts from `Local` each time, so repeated updates do not add up.
    triangle.SceneSpace = TTriangleGeometry(triangle.Local.Triangle.Transform(transform));
}

TMaterialInfo* MaterialInfo(const TTriangle& triangle)
{
    return TriangleState(triangle).MaterialInfo();
}

float Transparency(const TTriangle& triangle)
{
    const TMaterialInfo* material = MaterialInfo(triangle);
    // Without a material a triangle counts as opaque, and so stops shadow rays if its shape casts
    // shadows.
    return material ? material->Transparency() : 0;
}

bool IsTransparent(const TTriangle& triangle)
{
    return Transparency(triangle) > OpaqueTransparency;
}

bool IgnoreForShadowRays(const TTriangle& triangle)
{
    return IsTransparent(triangle) || !triangle.InternalShape->ShadowCaster();
}

} // namespace tarn
