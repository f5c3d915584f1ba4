#pragma once

#include "base/Delegate.h"
#include "glbase/RenderEnums.h"
#include "math/TransformMatrices.h"

#include <vector>

namespace tarn {

class TGLShape;
class TShape;
class TTarnRenderOptions;

/// One drawing of a shape. Nothing here is owned.
struct TCollectedShape {
    TGLShape* Shape = nullptr;
    const TTarnRenderOptions* RenderOptions = nullptr;
    static inline const TMatrix4 Untransformed = TMatrix4::Identity();

    /// From the scene to the world. The shape's own transformation comes on top. One matrix serves every shape of a
    /// scene, and lives as long as the shape is collected.
    const TMatrix4* SceneTransform = &Untransformed;
    TDepthRange DepthRange = TDepthRange::drFull;
    bool SceneTransformDynamic = false;
    bool ShadowVolumesReceiver = true;
    /// What `ShapeUsesBlending` said when the shape was collected.
    bool UseBlending = false;
};

/// Whether the shape belongs to the blended passes. Its textures must be prepared.
bool ShapeUsesBlending(TShape& shape, const TTarnRenderOptions& renderOptions);

/// Negative when the first shape lies behind the second.
using TShapeSortEvent = TDelegate<int(
    const TViewVectors& camera, TShape& shape1, TShape& shape2, const TTarnRenderOptions& renderOptions1,
    const TTarnRenderOptions& renderOptions2, const TMatrix4& sceneTransform1, const TMatrix4& sceneTransform2)>;

/// Points to collected shapes, which someone else keeps. Sorting is stable; except for `sortCustom`, it allocates
/// nothing once the list has had its size.
class TCollectedShapeList : public std::vector<const TCollectedShape*> {
public:
    /// For `sortCustom`, which without it keeps the order.
    TShapeSortEvent OnCustomShapeSort;

    /// Shapes without a box, or with a position that is not a number, count as the nearest.
    void SortBackToFront(const TViewVectors& camera, TShapeSort shapeSort) { Sort(camera, shapeSort, 1); }
    void SortFrontToBack(const TViewVectors& camera, TShapeSort shapeSort) { Sort(camera, shapeSort, -1); }

private:
    struct TSortItem {
        float Key;
        uint32_t Position;
        const TCollectedShape* Shape;
    };

    void Sort(TViewVectors camera, TShapeSort shapeSort, int sign);
    void SortCustom(const TViewVectors& camera, int sign);

    std::vector<TSortItem> FSortItems;
};

} // namespace tarn
