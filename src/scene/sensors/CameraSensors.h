#pragma once

#include "math/TransformMatrices.h"

#include <optional>
#include <unordered_set>
#include <vector>

namespace tarn {

class TBillboardNode;
class TProximitySensorInstance;
class TRenderingCamera;
class TRenderParams;
class TShapeTreeLOD;
class TTarnSceneCore;
class TX3DNode;

/// What in a scene depends on the camera: ProximitySensors and Billboards follow the world's main camera, LODs and the
/// matrices of the bound viewpoint the one that is rendering.
class TCameraSensors {
public:
    explicit TCameraSensors(TTarnSceneCore& scene) : FScene(scene) {}

    void Add(TProximitySensorInstance& instance) { FProximitySensors.push_back(&instance); }
    void Add(TShapeTreeLOD& group) { FLODs.push_back(&group); }
    void Add(TBillboardNode& billboard);
    void Clear();

    /// Whether the main camera is not where `MainCameraChanged` last saw it.
    bool MainCameraMoved() const;
    void MainCameraChanged();

    /// These test again whether the main camera is inside: at one place of the sensor, or at all of them.
    void UpdateProximitySensor(TProximitySensorInstance& instance);
    void ProximitySensorChanged(const TX3DNode& sensor);

    void BeforeRendering(const TRenderParams& params);

private:
    /// In the scene's coordinates. Nothing while there is no such camera, or events are off.
    std::optional<TViewVectors> MainCameraView() const;

    void UpdateProximitySensor(TProximitySensorInstance& instance, const TViewVectors& camera);
    void UpdateLevels(const TVector3& cameraPosition);
    void SendCameraMatrices(const TRenderingCamera& camera);

    TTarnSceneCore& FScene;
    std::vector<TProximitySensorInstance*> FProximitySensors;
    std::vector<TShapeTreeLOD*> FLODs;
    std::vector<TBillboardNode*> FBillboards;
    std::unordered_set<const TBillboardNode*> FListedBillboards;
    uint64_t FLastCameraStateId = 0;
};

} // namespace tarn
