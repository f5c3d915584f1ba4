/*
 * Orders collected shapes by depth for drawing and tells which shapes are blended. A sort gives
 * each shape one float key, multiplied by the sign to pick the direction, sorts the keys in a
 * reused buffer and writes the pointers back over the list. The custom order skips the keys and
 * asks the delegate about pairs.
 */
#include "renderer/pipeline/CollectedShape.h"

#include "glbase/RenderOptions.h"
#include "renderer/pipeline/GLShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarn {

namespace {

using enum TShapeSort;

// Times the sign, this puts a shape last back to front and first front to back.
constexpr float Nearest = std::numeric_limits<float>::infinity();

/// Grows towards the camera.
float Nearness(const TCollectedShape& collected, const TVector3& direction, TShapeSort shapeSort)
{
    const TMatrix4& toWorld = *collected.SceneTransform;
    if (shapeSort == sort3DOrigin || shapeSort == sort3DGround) {
        const TVector3 origin = TranslationFromMatrix(collected.Shape->Transformation().Transform);
        // Looking along (0, 0, -1), origins at Z 5 and -10 give 5 and -10, so back to front draws
        // the second first.
        return -DotProduct(toWorld.MultPoint(origin), direction);
    }

    const TBox3D& box = collected.Shape->BoundingBox();
    if (box.IsEmpty())
        return Nearest;
    return shapeSort == sort2D ? toWorld.MultPoint(box.Min()).Z
                               : -DotProduct(toWorld.MultPoint(box.Center()), direction);
}

} // namespace

bool ShapeUsesBlending(TShape& shape, const TTarnRenderOptions& renderOptions)
{
    return renderOptions.Blending() && renderOptions.Mode() != TRenderingMode::rmSolidColor && shape.Blending();
}

void TCollectedShapeList::Sort(TViewVectors camera, TShapeSort shapeSort, int sign)
{
    if (shapeSort == sortAuto || shapeSort == sortNone)
        return;
    if (shapeSort == sortCustom)
        return SortCustom(camera, sign);

    // Height then no longer counts; the camera is a copy, so the caller's stays as it was.
    if (shapeSort == sort3DVerticalBillboards || shapeSort == sort3DGround)
        camera.Direction.Y = 0;

    FSortItems.clear();
    for (const TCollectedShape* shape : *this) {
        const float nearness = Nearness(*shape, camera.Direction, shapeSort);
        // A NaN key would break the strict ordering that the sort relies on.
        FSortItems.push_back({sign * (std::isnan(nearness) ? Nearest : nearness), uint32_t(FSortItems.size()), shape});
    }

    // The position makes it stable, without the memory that std::stable_sort takes.
    std::ranges::sort(FSortItems, {}, [](const TSortItem& item) { return std::pair(item.Key, item.Position); });
    std::ranges::transform(FSortItems, begin(), &TSortItem::Shape);
}

void TCollectedShapeList::SortCustom(const TViewVectors& camera, int sign)
{
    if (!OnCustomShapeSort)
        return;

    std::ranges::stable_sort(*this, [&](const TCollectedShape* a, const TCollectedShape* b) {
        const int order = OnCustomShapeSort(camera, *a->Shape, *b->Shape, *a->RenderOptions, *b->RenderOptions,
                                            *a->SceneTransform, *b->SceneTransform);
        // An order of 0 gives false either way, so equal shapes keep their places.
        return sign > 0 ? order < 0 : order > 0;
    });
}

} // namespace tarn
