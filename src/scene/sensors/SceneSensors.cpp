/*
 * Hands key events, pointer picks and camera changes on to the sensors held in the scene's parts.
 * Key events go to the base transform first and reach the key sensors only when it leaves them
 * unhandled. Pointer calls are forwarded to `PointingDevice`, where a press first moves to its own
 * pick. A moved scene or a newly entered world counts as a camera change, because the camera's
 * place relative to the scene's sensors changes with it.
 */
#include "input/InputEvents.h"
#include "scene/SceneCore.h"
#include "scene/SceneParts.h"
#include "x3d/nodes/keydevicesensor/AbstractKeyDeviceSensorNode.h"

namespace tarn {

// How keys, the pointer and the camera reach the sensors of a scene.

namespace {

using TKeyHandler = void (TAbstractKeyDeviceSensorNode::*)(TKey, std::string_view, const TX3DTime&);

// Does nothing for events other than keys, or while the scene doesn't exist or process events.
void SendKey(TTarnSceneCore& scene, const TInputPressRelease& event, TKeyHandler handler)
{
    if (!scene.Exists() || !scene.ProcessEvents() || event.EventType != TInputPressReleaseType::itKey)
        return;

    // The loop runs over a copy of the sensor list, so a handler that adds or removes sensors
    // can't invalidate the iteration. Each sensor gets an event time of its own.
    scene.InChangesSchedule([&] {
        for (TAbstractKeyDeviceSensorNode* sensor : std::vector(scene.InternalParts().Nodes.KeyDeviceSensors))
            (sensor->*handler)(event.Key, event.KeyString, scene.NextEventTime());
    });
}

} // namespace

// Sensors only watch the keys and the moves of the pointer: they leave them unhandled, for the navigation.

bool TTarnSceneCore::Press(const TInputPressRelease& event)
{
    const bool handled = TTarnTransform::Press(event);
    if (!handled)
        SendKey(*this, event, &TAbstractKeyDeviceSensorNode::KeyDown);
    return handled;
}

bool TTarnSceneCore::Release(const TInputPressRelease& event)
{
    const bool handled = TTarnTransform::Release(event);
    if (!handled)
        SendKey(*this, event, &TAbstractKeyDeviceSensorNode::KeyUp);
    return handled;
}

// The distance is ignored, and the result is false even when the move reached the sensors.
bool TTarnSceneCore::PointingDeviceMove(const TRayCollisionNode& pick, float)
{
    if (Exists())
        FParts->PointingDevice.Move(pick);
    return false;
}

bool TTarnSceneCore::PointingDevicePress(const TRayCollisionNode& pick, float distance)
{
    // The press carries a pick of its own, which may differ from that of the last move; moving
    // there first makes the press act on what it really hit.
    PointingDeviceMove(pick, distance);
    return FParts->PointingDevice.Press();
}

bool TTarnSceneCore::PointingDeviceRelease(const TRayCollisionNode&, float, bool cancelAction)
{
    return FParts->PointingDevice.Release(cancelAction);
}

const TTriangle* TTarnSceneCore::PointingDeviceOverItem() const
{
    return FParts->PointingDevice.OverItem();
}

const TPointingDeviceSensorList* TTarnSceneCore::PointingDeviceSensors() const
{
    return FParts->PointingDevice.Sensors();
}

TVector3 TTarnSceneCore::PointingDeviceOverPoint() const
{
    return FParts->PointingDevice.OverPoint();
}

bool TTarnSceneCore::PointingDeviceActive() const
{
    return FParts->PointingDevice.Active();
}

std::span<const TNodeRef> TTarnSceneCore::PointingDeviceActiveSensors() const
{
    return FParts->PointingDevice.ActiveSensors();
}

void TTarnSceneCore::PointingDeviceClear()
{
    FParts->PointingDevice.Clear();
}

void TTarnSceneCore::PointingDeviceForgetTriangle()
{
    FParts->PointingDevice.ForgetTriangle();
}

void TTarnSceneCore::DoPointingDeviceSensorsChange()
{
    if (OnPointingDeviceSensorsChange)
        OnPointingDeviceSensorsChange(*this);
}

// The camera.

void TTarnSceneCore::InternalCameraChanged()
{
    FParts->CameraSensors.MainCameraChanged();
}

void TTarnSceneCore::InternalProximitySensorUpdate(TProximitySensorInstance& instance)
{
    FParts->CameraSensors.UpdateProximitySensor(instance);
}

void TTarnSceneCore::ChangedTransform()
{
    TTarnTransform::ChangedTransform();
    InternalCameraChanged();
}

void TTarnSceneCore::ChangeWorld(TTarnAbstractRootTransform* world)
{
    TTarnTransform::ChangeWorld(world);
    // A null world means that the scene was taken out, so there is no camera to measure against.
    if (world)
        InternalCameraChanged();
}

void TTarnSceneCore::LocalRender(TRenderParams& params)
{
    TTarnTransform::LocalRender(params);
    // Comes before the camera sensors are called, so that they don't work with transformations
    // still waiting to be finished.
    FinishTransformationChanges();
    FParts->CameraSensors.BeforeRendering(params);
}

} // namespace tarn
