#pragma once

#include "math/ShapeTriangle.h"

#include <optional>

namespace tarn {

class TTarnSceneCore;
class TViewer;

/// The triangle that the user picked in the main scene, and the point of it that was clicked. The viewer's scene sits
/// untransformed in its world, so the scene's space is the world's. The triangle points at its shape: a change that may
/// free the shape must clear the selection first, which the scene's geometry notice does.
class TSelection {
public:
    /// Null when nothing is selected.
    const TTriangle* Item() const { return FItem ? &*FItem : nullptr; }
    TShape* Shape() const { return FItem ? FItem->InternalShape : nullptr; }
    const TVector3& PointWorld() const { return FPointWorld; }
    /// In the coordinates of the shape.
    const TVector3& PointLocal() const { return FPointLocal; }

    /// The triangle under the scene's pointer, which the scene knows only while it has its collision octree. Nothing
    /// is selected when there is none, or when the shape's transformation cannot be undone.
    void SelectUnderPointer(const TTarnSceneCore& scene);
    void Clear() { FItem.reset(); }
    /// After the scene's geometry changed: a change of the local geometry of all shapes, or of the selected one, drops
    /// the selection; any other change moves it with its shape.
    void GeometryChanged(bool someLocalGeometryChanged, const TShape* onlyShapeChanged);

private:
    std::optional<TTriangle> FItem;
    TVector3 FPointWorld;
    TVector3 FPointLocal;
};

/// Clears the selection, and disables what needs one.
void Unselect(TViewer& viewer);
/// Enables the menu items that act on the selection exactly while there is one.
void UpdateSelectedEnabled(TViewer& viewer);

} // namespace tarn
