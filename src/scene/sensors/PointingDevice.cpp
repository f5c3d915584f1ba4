#include "scene/sensors/PointingDevice.h"

#include "base/Lists.h"
#include "scene/SceneCore.h"
#include "scene/shapes/Shape.h"
#include "scene/shapes/ShapeTreeGroups.h"
#include "x3d/fields/NodeFields.h"
#include "x3d/graph/Functionalities.h"
#include "x3d/graph/RootNode.h"
#include "x3d/nodes/navigation/AbstractViewpointNode.h"
#include "x3d/nodes/networking/AnchorNode.h"
#include "x3d/nodes/pointingdevicesensor/AbstractDragSensorNode.h"
#include "x3d/nodes/pointingdevicesensor/TouchSensorNode.h"

#include <algorithm>

namespace tarn {

// Any event may change the lists of sensors, so the loops that send go over copies.

namespace {

/// The coordinates of the list's sensors as they are now. A list keeps those of the moment its shapes were found, but
/// the node that moves them, the nearest above them, may have moved since without a rebuild. Where that node is not
/// one node in one place, or is the root of a file, the list's own are taken.
TTransformation SensorSpace(const TTarnSceneCore& scene, const TPointingDeviceSensorList& list)
{
    TX3DNode* node = list.Items().empty() ? nullptr : list.Items().front();
    while (node) {
        const std::vector<TNodeField*> parents = node->ParentFields();
        node = parents.size() == 1 ? parents.front()->ParentNode() : nullptr;
        if (node && node->TransformFunctionality()) {
            const TNodePlacements placements = scene.InternalPlacements(*node);
            if (placements.Count != 1 || node->Is<TX3DRootNode>())
                break;
            TTransformation inside = *placements.First;
            node->TransformFunctionality()->ApplyTransform(inside);
            return inside;
        }
    }
    return list.Transformation();
}

} // namespace

void TPointingDevice::Move(const TRayCollisionNode& pick)
{
    if (!FScene.ProcessEvents())
        return;

    FScene.InChangesSchedule([&] {
        const bool leavesForgottenTriangle = !FOverItem && !FOverSensors.empty();
        if (pick.Triangle != FOverItem || leavesForgottenTriangle)
            MoveOnto(pick.Triangle);

        FOverPoint = pick.Point;
        if (FOverItem) {
            // The same triangle may have moved with its shape.
            FOverItem = pick.Triangle;
            SendHit(*pick.Triangle);
        }
        Drag(pick);
    });
}

void TPointingDevice::MoveOnto(const std::optional<TTriangle>& triangle)
{
    FOverItem = triangle;
    FOverList = triangle ? triangle->InternalShape->OriginalState().PointingDeviceSensors : TPointingDeviceSensorList();

    const TNodeRefs entered(FOverList.Items().begin(), FOverList.Items().end());
    const TNodeRefs left = std::exchange(FOverSensors, entered);

    if (!FActive) {
        for (const TNodeRef& sensor : left)
            if (!Contains(entered, sensor))
                SendIsOver(*sensor, false);
        for (const TNodeRef& sensor : entered)
            if (!Contains(left, sensor))
                SendIsOver(*sensor, true);
    } else {
        for (const TNodeRef& sensor : TNodeRefs(FActiveSensors))
            if (Contains(left, sensor) != Contains(entered, sensor))
                SendIsOver(*sensor, Contains(entered, sensor));
    }
    FScene.DoPointingDeviceSensorsChange();
}

void TPointingDevice::SendIsOver(TX3DNode& node, bool isOver)
{
    auto* sensor = NodeCast<TAbstractPointingDeviceSensorNode>(&node);
    if (sensor && sensor->Enabled())
        sensor->EventIsOver.Send(isOver, FScene.NextEventTime());
}

void TPointingDevice::SendHit(const TTriangle& triangle)
{
    // What the sensors report is in their own coordinates, those of their group, which may lie above the shape's
    // own transformations.
    const TVector3 point = FOverPoint;
    const TTransformation sensorSpace = SensorSpace(FScene, FOverList);
    const TMatrix4 sceneToShape = triangle.InternalShape->OriginalState().InvertedTransform();
    // Normals go by the inverse transpose of the shape's coordinates to the sensors', of which only the turn and
    // scale act on a direction: a shape moved within the group moves none of its normals.
    const TMatrix4 sensorToShape = sceneToShape * sensorSpace.Transform;

    for (const TNodeRef& node : TNodeRefs(FOverSensors)) {
        auto* sensor = NodeCast<TTouchSensorNode>(node);
        // While a press holds the pointer, the sensors that it did not activate stay silent.
        if (!sensor || !sensor->Enabled() || (FActive && !Contains(FActiveSensors, node)))
            continue;

        sensor->EventHitPoint_changed.Send(sensorSpace.InverseTransform.MultPoint(point), FScene.NextEventTime());
        if (sensor->EventHitNormal_changed.SendNeeded())
            sensor->EventHitNormal_changed.Send(
                sensorToShape.TransposeMultiply(Vector4(triangle.INormal(point), 0)).XYZ().Normalize(),
                FScene.NextEventTime());
        if (sensor->EventHitTexCoord_changed.SendNeeded())
            sensor->EventHitTexCoord_changed.Send(triangle.ITexCoord2D(point), FScene.NextEventTime());
    }
}

void TPointingDevice::Drag(const TRayCollisionNode& pick)
{
    for (const TNodeRef& node : TNodeRefs(FActiveSensors))
        if (auto* sensor = NodeCast<TAbstractDragSensorNode>(node); sensor && Contains(FActiveSensors, node))
            sensor->Drag(FScene.NextEventTime(), {pick.RayOrigin, pick.RayDirection});
}

bool TPointingDevice::Press()
{
    if (!FScene.ProcessEvents() || std::exchange(FActive, true))
        return false;

    bool answered = false;
    FScene.InChangesSchedule([&] {
        // A sensor that its own activation switched off at once has answered all the same.
        bool activated = false;
        const std::optional<TAnchorTarget> target = ActivateSensors(activated);
        answered = target || activated;
        if (target)
            Follow(*target);
        if (answered)
            FScene.DoPointingDeviceSensorsChange();
    });
    // A press that nothing answered goes on to the navigation, which then captures the pointer and takes the release
    // alone; held down, the device would ignore every later press.
    if (!answered)
        FActive = false;
    return answered;
}

/// Goes as far as the first Anchor that leads somewhere.
std::optional<TAnchorTarget> TPointingDevice::ActivateSensors(bool& activated)
{
    const TTransformation space = SensorSpace(FScene, FOverList);

    for (const TNodeRef& node : TNodeRefs(FOverSensors)) {
        if (auto* anchor = NodeCast<TAnchorNode>(node)) {
            if (FScene.OnAnchorFollowing)
                FScene.OnAnchorFollowing(FScene);
            if (std::optional<TAnchorTarget> target = anchor->LoadAnchor(FScene.RootNode()))
                return target;
        } else if (auto* sensor = NodeCast<TAbstractPointingDeviceSensorNode>(node)) {
            if (sensor->Enabled() && !Contains(FActiveSensors, node)) {
                FActiveSensors.push_back(node);
                activated = true;
                sensor->Activate(FScene.NextEventTime(), space.Transform, space.InverseTransform, FOverPoint);
            }
        }
    }
    return std::nullopt;
}

void TPointingDevice::Follow(const TAnchorTarget& target)
{
    FActiveSensors.clear();
    if (target.NewRootNode) {
        FScene.Load(target.NewRootNode, TSceneLoadOption::slDisableResetTime);
        if (FScene.OnAnchorLoaded)
            FScene.OnAnchorLoaded(FScene, target.NewUrl);
    }
    if (target.NewViewpoint)
        target.NewViewpoint->SetBound(true);
}

bool TPointingDevice::Release(bool cancel)
{
    if (!FScene.ProcessEvents() || !std::exchange(FActive, false))
        return false;

    FScene.InChangesSchedule([&] {
        const TNodeRefs released = std::exchange(FActiveSensors, {});
        for (const TNodeRef& node : released) {
            NodeCast<TAbstractPointingDeviceSensorNode>(node)->Deactivate(FScene.NextEventTime());

            auto* touchSensor = NodeCast<TTouchSensorNode>(node);
            if (touchSensor && !cancel && Contains(FOverSensors, node))
                touchSensor->EventTouchTime.Send(FScene.Time(), FScene.NextEventTime());
        }
        // The sensors that the pointer came to while the others held it were kept silent until now.
        for (const TNodeRef& node : TNodeRefs(FOverSensors))
            if (!Contains(released, node))
                SendIsOver(*node, true);
        FScene.DoPointingDeviceSensorsChange();
    });
    return true;
}

void TPointingDevice::Deactivate(TAbstractPointingDeviceSensorNode& sensor)
{
    const TNodeRef node = &sensor;
    if (std::erase(FActiveSensors, node) == 0)
        return;

    FEnding.push_back(node);
    FScene.DoPointingDeviceSensorsChange();
}

void TPointingDevice::SendEnds()
{
    // An end may switch off another sensor, whose end then follows.
    while (!FEnding.empty()) {
        const TNodeRefs ending = std::exchange(FEnding, {});
        if (FScene.ProcessEvents())
            for (const TNodeRef& node : ending)
                NodeCast<TAbstractPointingDeviceSensorNode>(node)->Deactivate(FScene.NextEventTime());
    }
}

void TPointingDevice::Clear()
{
    const bool changed = FOverItem || !FOverSensors.empty() || !FActiveSensors.empty();
    FEnding.clear();

    FOverItem.reset();
    FOverList = {};
    FOverSensors.clear();
    FOverPoint = {};
    FActive = false;
    FActiveSensors.clear();

    if (changed)
        FScene.DoPointingDeviceSensorsChange();
}

void TPointingDevice::DropDeletedSensors()
{
    const auto isDeleted = [&](const TNodeRef& sensor) { return sensor->Scene() != &FScene; };
    const size_t dropped = std::erase_if(FOverSensors, isDeleted);

    // A held sensor also goes when it governs no shape any more, though its node stays in the graph: a Script that
    // takes its group out usually keeps the group in a field.
    std::vector<const TX3DNode*> governing;
    if (!FActiveSensors.empty())
        FScene.Shapes().Traverse([&](TShape& shape) {
            for (const TX3DNode* sensor : shape.OriginalState().PointingDeviceSensors.Items())
                if (std::ranges::any_of(FActiveSensors, [&](const TNodeRef& held) { return held.Get() == sensor; }) &&
                    !Contains(governing, sensor))
                    governing.push_back(sensor);
        });

    TNodeRefs gone;
    std::erase_if(FActiveSensors, [&](const TNodeRef& sensor) {
        const bool goes = isDeleted(sensor) || !Contains(governing, static_cast<const TX3DNode*>(sensor.Get()));
        if (goes)
            gone.push_back(sensor);
        return goes;
    });
    // What their isActive drives in the model that remains must not stay on. The press itself stays the device's
    // until the release.
    if (!gone.empty() && FScene.ProcessEvents())
        FScene.InChangesSchedule([&] {
            for (const TNodeRef& node : gone)
                NodeCast<TAbstractPointingDeviceSensorNode>(node)->Deactivate(FScene.NextEventTime());
        });

    if (dropped + gone.size() > 0)
        FScene.DoPointingDeviceSensorsChange();
}

} // namespace tarn
