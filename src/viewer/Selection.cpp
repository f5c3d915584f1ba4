/*
 * Holds its own copy of the picked triangle and the clicked point in both spaces, works the world
 * point out again when shapes move, and switches the dependent menu entries.
 */
#include "viewer/Selection.h"

#include "base/Errors.h"
#include "scene/SceneCore.h"
#include "scene/shapes/Shape.h"
#include "scene/shapes/ShapeTriangles.h"
#include "viewer/Viewer.h"
#include "window/menu/MenuItem.h"

namespace tarn {

void TSelection::SelectUnderPointer(const TTarnSceneCore& scene)
{
    const TTriangle* hit = scene.PointingDeviceOverItem();
    // Written even on a miss, so the points mean something only while Item() is not null.
    FPointWorld = scene.PointingDeviceOverPoint();
    if (!hit) {
        FItem.reset();
        return;
    }
    try {
        FPointLocal = hit->InternalShape->Transformation().InverseTransform.MultPoint(FPointWorld);
        FItem = *hit;
    } catch (const ETransformedResultInvalid&) {
        // An earlier pick may still be held here, since the throw came before the assignment.
        FItem.reset();
    }
}

void TSelection::GeometryChanged(bool someLocalGeometryChanged, const TShape* onlyShapeChanged)
{
    if (!FItem)
        return;
    if (someLocalGeometryChanged && (!onlyShapeChanged || onlyShapeChanged == FItem->InternalShape)) {
        FItem.reset();
        return;
    }
    try {
        UpdateSceneSpace(*FItem);
        // The local point stays fixed as the source, so rounding does not build up over many
        // moves.
        FPointWorld = FItem->InternalShape->Transformation().Transform.MultPoint(FPointLocal);
    } catch (const ETransformedResultInvalid&) {
        FItem.reset();
    }
}

void Unselect(TViewer& viewer)
{
    // Cleared first, because the update reads Item().
    viewer.Selection.Clear();
    UpdateSelectedEnabled(viewer);
}

void UpdateSelectedEnabled(TViewer& viewer)
{
    const bool selected = viewer.Selection.Item() != nullptr;
    for (TMenuEntryWithCaption* entry : viewer.MenuItems.Selection)
        entry->SetEnabled(selected);
}

} // namespace tarn
