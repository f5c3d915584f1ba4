#pragma once

#include "transform/Collisions.h"
#include "x3d/graph/traverse/SensorList.h"

namespace tarn {

class TAbstractPointingDeviceSensorNode;
class TTarnSceneCore;
struct TAnchorTarget;

/// Turns the moves and presses of the pointer into the events of a scene's pointing-device sensors, and follows
/// Anchors.
///
/// It holds the sensors itself, so a press or a drag goes on when its events make the scene rebuild its shapes.
class TPointingDevice {
public:
    explicit TPointingDevice(TTarnSceneCore& scene) : FScene(scene) {}

    void Move(const TRayCollisionNode& pick);

    /// These tell whether any sensor or Anchor answered. The device is active only after a press that some answered:
    /// the release of any other press goes to whoever took it instead. Such a press holds the pointer until the
    /// release, also when the sensors that it activated go before: the others hear nothing of it meanwhile.
    bool Press();
    bool Release(bool cancel);

    /// Ends the sensor's press, if it holds one, as it is switched off: the pointer reaches it no more from now on, and
    /// its end is sent by `SendEnds`.
    void Deactivate(TAbstractPointingDeviceSensorNode& sensor);
    /// Sends the ends that `Deactivate` put off. The scene calls it as its outermost block of changes closes. A sensor
    /// may be switched off in answer to its own "isActive" TRUE: sent amid the events of that moment, its FALSE would
    /// reach some listeners before the TRUE, and a Script's answer to it would go out under the stamp that the
    /// Script's output has used already, and be dropped.
    void SendEnds();

    /// Sends no events.
    void Clear();

    /// For when the shape tree goes, and for when the next stands. A held sensor that went with the old tree has its
    /// press ended.
    void ForgetTriangle() { FOverItem.reset(); }
    void DropDeletedSensors();

    const TTriangle* OverItem() const { return FOverItem ? &*FOverItem : nullptr; }
    const TPointingDeviceSensorList* Sensors() const { return FOverItem ? &FOverList : nullptr; }
    TVector3 OverPoint() const { return FOverPoint; }
    bool Active() const { return FActive; }
    std::span<const TNodeRef> ActiveSensors() const { return FActiveSensors; }

private:
    void MoveOnto(const std::optional<TTriangle>& triangle);
    void SendIsOver(TX3DNode& node, bool isOver);
    void SendHit(const TTriangle& triangle);
    void Drag(const TRayCollisionNode& pick);
    std::optional<TAnchorTarget> ActivateSensors(bool& activated);
    void Follow(const TAnchorTarget& target);

    TTarnSceneCore& FScene;
    std::optional<TTriangle> FOverItem;
    TPointingDeviceSensorList FOverList;
    /// Holds the items of `FOverList`. Both outlast a forgotten triangle.
    TNodeRefs FOverSensors;
    TVector3 FOverPoint;
    bool FActive = false;
    TNodeRefs FActiveSensors;
    /// Switched off while active, in the order they were, and not yet told.
    TNodeRefs FEnding;
};

} // namespace tarn
