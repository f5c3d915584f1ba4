#pragma once

#include "math/Vector.h"

#include <cstdint>

namespace tarn {

class TTarnCamera;
class TTarnSceneCore;

/// Where the main scene puts the near plane of a camera that looks at it, when the bound viewpoint leaves it open.
///
/// The model's size gives the farthest place, so that a deep scene keeps the precision of its depth. An avatar
/// smaller than that may draw the plane nearer, down to inside the avatar, but only as far as the shapes nearest the
/// eye call for: a walker that the avatar keeps off a wall still sees the wall, and the same scene seen from afar
/// keeps its depth. The plane never stands nearer than the avatar's, nor farther than the model's size allows.
class TNearPlane {
public:
    /// Takes the size of the scene as it is now, as a load leaves it.
    void MeasureModel(const TTarnSceneCore& scene);
    /// The collision radius that the size of the model suggests, in world units.
    float AutomaticRadius() const { return FAutomaticRadius; }
    /// The walker's radius: the bound NavigationInfo's avatar, in world units, else the automatic one.
    float AvatarRadius(const TTarnSceneCore& scene) const;

    /// For the camera as it stands now. Remembers the distance to the shapes, for as long as the eye and they stay.
    float Distance(TTarnSceneCore& scene, const TTarnCamera& camera);

private:
    /// Of the eye from the nearest triangle of a shape that is drawn, told only between `from` and `to` (world units):
    /// a nearer one gives `from`, none as near gives `to`.
    float NearestShapeDistance(TTarnSceneCore& scene, const TVector3& eye, float from, float to);

    float FAutomaticRadius = 0.005f;
    TVector3 FEye;
    float FFrom = 0;
    float FTo = 0;
    uint64_t FGeometryStateId = 0;
    uint64_t FShapesHash = 0;
    float FNearestShape = 0;
};

} // namespace tarn
