/*
 * Passes camera changes on to the parts of a scene that depend on them, along two paths.
 * MainCameraChanged takes the world's main camera into scene coordinates and updates proximity
 * sensors and billboards with that one view. BeforeRendering uses the camera of the current
 * rendering to choose LOD levels and to send matrices to the top viewpoint. The lists hold plain
 * pointers that this class does not own, so Clear has to run before the listed objects go.
 */
#include "scene/sensors/CameraSensors.h"

#include "scene/SceneParts.h"
#include "scene/shapes/ShapeTreeGroups.h"
#include "scene/shapes/ShapeTreeInstances.h"
#include "transform/AbstractRootTransform.h"
#include "transform/camera/Camera.h"
#include "transform/render/RenderParams.h"
#include "transform/render/RenderingCamera.h"
#include "x3d/nodes/environmentalsensor/ProximitySensorNode.h"
#include "x3d/nodes/navigation/AbstractViewpointNode.h"
#include "x3d/nodes/navigation/BillboardNode.h"

namespace tarn {

namespace {

// A size that is zero or negative along one axis makes the sensor contain nothing, even its own
// center. Otherwise the box spans half the size each way: center 1 and size 4 give -1..3.
bool SensorContains(const TProximitySensorNode& sensor, const TVector3& point)
{
    const TVector3 half = sensor.Size() / 2;
    return half.X > 0 && half.Y > 0 && half.Z > 0 &&
           TBox3D(sensor.Center() - half, sensor.Center() + half).Contains(point);
}

} // namespace

// The lists are walked by index, as a handler of an event may load another model.

void TCameraSensors::Add(TBillboardNode& billboard)
{
    // The set lets a billboard into the list once, so it is not updated twice for one camera
    // change.
    if (FListedBillboards.insert(&billboard).second)
        FBillboards.push_back(&billboard);
}

void TCameraSensors::Clear()
{
    FProximitySensors.clear();
    FLODs.clear();
    FBillboards.clear();
    // Has to be emptied together with FBillboards, or a billboard added again would be taken for
    // listed and left out.
    FListedBillboards.clear();
}

std::optional<TViewVectors> TCameraSensors::MainCameraView() const
{
    const TTarnCamera* camera = FScene.HasWorldTransform() ? FScene.World()->MainCamera() : nullptr;
    if (!FScene.ProcessEvents() || !camera || !camera->HasWorldTransform())
        return std::nullopt;

    const TViewVectors view = camera->WorldView();
    // The position goes through as a point, the other two as directions, which the scene's
    // translation must not shift.
    return TViewVectors{FScene.WorldToLocal(view.Translation), FScene.WorldToLocalDirection(view.Direction),
                        FScene.WorldToLocalDirection(view.Up)};
}

bool TCameraSensors::MainCameraMoved() const
{
    return FScene.World() && FScene.World()->InternalMainCameraStateId != FLastCameraStateId;
}

void TCameraSensors::MainCameraChanged()
{
    // Recorded before the early returns, so the move counts as seen even with nothing to update.
    // As it also precedes the events, a further change of the id by a handler still shows in
    // MainCameraMoved.
    if (FScene.World())
        FLastCameraStateId = FScene.World()->InternalMainCameraStateId;
    if (FProximitySensors.empty() && FBillboards.empty())
        return;

    const std::optional<TViewVectors> camera = MainCameraView();
    if (!camera)
        return;

    FScene.InChangesSchedule([&] {
        for (size_t i = 0; i < FProximitySensors.size(); ++i)
            UpdateProximitySensor(*FProximitySensors[i], *camera);

        for (TBillboardNode* billboard : FBillboards) {
            // The billboard learns of the camera before its transformation is reported as changed.
            billboard->InternalCameraChanged(*camera);
            FScene.InternalParts().Transformations.TransformationChanged(*billboard);
        }
    });
}

void TCameraSensors::UpdateProximitySensor(TProximitySensorInstance& instance)
{
    if (const std::optional<TViewVectors> camera = MainCameraView())
        FScene.InChangesSchedule([&] { UpdateProximitySensor(instance, *camera); });
}

void TCameraSensors::ProximitySensorChanged(const TX3DNode& sensor)
{
    // The search goes on after a match: one node may stand at several places, each with its own
    // transform and active state.
    for (size_t i = 0; i < FProximitySensors.size(); ++i)
        if (&FProximitySensors[i]->Node() == &sensor)
            UpdateProximitySensor(*FProximitySensors[i]);
}

void TCameraSensors::UpdateProximitySensor(TProximitySensorInstance& instance, const TViewVectors& camera)
{
    TProximitySensorNode& sensor = instance.Node();
    if (!sensor.Enabled())
        return;

    // A copy, so position and orientation come from the same transform even if a handler changes
    // the instance between the sends.
    const TMatrix4 toSensor = instance.InverseTransform;
    const TVector3 position = toSensor.MultPoint(camera.Translation);
    const bool inside = SensorContains(sensor, position);

    // The new state is stored before anything is sent, so a nested update of this instance does
    // not report the same crossing again. Going from outside to inside sends TRUE and the enter
    // time; staying inside sends neither.
    if (std::exchange(instance.IsActive, inside) != inside) {
        sensor.EventIsActive.Send(inside, FScene.NextEventTime());
        (inside ? sensor.EventEnterTime : sensor.EventExitTime).Send(FScene.Time(), FScene.NextEventTime());
    }
    if (!inside)
        return;

    // Sent on every update while inside, not just on entering. An update that finds the camera
    // outside sends no position, also when it has just left.
    sensor.EventPosition_changed.Send(position, FScene.NextEventTime());
    if (sensor.EventOrientation_changed.SendNeeded()) {
        const TVector4 orientation =
            OrientationFromDirectionUp(toSensor.MultDirection(camera.Direction), toSensor.MultDirection(camera.Up));
        sensor.EventOrientation_changed.Send(orientation, FScene.NextEventTime());
    }
}

void TCameraSensors::BeforeRendering(const TRenderParams& params)
{
    FScene.InChangesSchedule([&] {
        // Levels are updated even while events are off; UpdateLevel is told which case it is. The
        // matrices are sent only with events on.
        if (!FLODs.empty())
            UpdateLevels(params.LocalCameraPosition());
        if (FScene.ProcessEvents())
            SendCameraMatrices(*params.RenderingCamera);
    });
}

void TCameraSensors::UpdateLevels(const TVector3& cameraPosition)
{
    for (size_t i = 0; i < FLODs.size(); ++i)
        if (FLODs[i]->UpdateLevel(cameraPosition, FScene.ProcessEvents()))
            FScene.InternalActiveShapesChanged();
}

void TCameraSensors::SendCameraMatrices(const TRenderingCamera& camera)
{
    TAbstractViewpointNode* viewpoint = FScene.ViewpointStack().Top();
    // A rendering to another target than the screen is passed over unless the viewpoint asks for
    // it, so that its matrices do not replace those of the screen.
    if (!viewpoint ||
        (camera.Target != TRenderTarget::rtScreen && !viewpoint->CameraMatrixSendAlsoOnOffscreenRendering()))
        return;

    // Each matrix is fetched only if its event needs sending.
    if (viewpoint->EventCameraMatrix.SendNeeded())
        viewpoint->EventCameraMatrix.Send(camera.Matrix());
    if (viewpoint->EventCameraInverseMatrix.SendNeeded())
        viewpoint->EventCameraInverseMatrix.Send(camera.InverseMatrix());
    if (viewpoint->EventCameraRotationMatrix.SendNeeded())
        viewpoint->EventCameraRotationMatrix.Send(camera.RotationMatrix3());
    if (viewpoint->EventCameraRotationInverseMatrix.SendNeeded())
        viewpoint->EventCameraRotationInverseMatrix.Send(camera.RotationInverseMatrix3());
}

} // namespace tarn
