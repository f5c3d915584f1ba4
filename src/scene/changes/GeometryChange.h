#pragma once

#include "base/Delegate.h"
#include "base/EnumSet.h"

namespace tarn {

class TShape;
class TTarnSceneCore;

enum class TGeometryChange {
    gcAll,
    gcCollidableTransformChanged,
    gcVisibleTransformChanged,
    /// Of one shape: anything, or only its coordinates.
    gcLocalGeometryChanged,
    gcLocalGeometryChangedCoord,
    gcActiveShapesChanged,
};

using TGeometryChanges = TEnumSet<TGeometryChange>;

/// `onlyShapeChanged` is null unless the change is confined to one shape.
using TSceneGeometryChanged =
    TDelegate<void(TTarnSceneCore& scene, bool someLocalGeometryChanged, TShape* onlyShapeChanged)>;

} // namespace tarn
