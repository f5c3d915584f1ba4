/*
 * Takes in changes of fields, geometry, skins and lights, and passes each on to the parts of the
 * scene that depend on it. Field changes run within a schedule, which may be nested: when the
 * outermost one closes, the ends of switched-off sensors are sent, a waiting rebuild is done, and
 * only then are retired nodes freed. Geometry changes meet in InternalGeometryChanged, which drops
 * derived data and then tells the listener.
 */
#include "scene/SceneCore.h"
#include "scene/SceneParts.h"
#include "scene/changes/ChangeLog.h"
#include "scene/changes/FieldChanges.h"
#include "scene/shapes/Shape.h"
#include "x3d/nodes/lighting/AbstractLightNode.h"
#include "x3d/nodes/shape/AbstractShapeNode.h"
#include "x3d/nodes/tarnengine/SkinNode.h"

namespace tarn {

// How a scene hears of changes.

using enum TGeometryChange;

void TTarnSceneCore::InChangesSchedule(TFunctionRef<void()> changes)
{
    BeginChangesSchedule();
    try {
        // An exception still closes the schedule before it goes on to the caller. Left open, it
        // would make the end of each later schedule return early.
        changes();
    } catch (...) {
        EndChangesSchedule();
        throw;
    }
    EndChangesSchedule();
}

void TTarnSceneCore::BeginChangesSchedule()
{
    FParts->Schedule.Open();
}

void TTarnSceneCore::EndChangesSchedule()
{
    TChangeSchedule& schedule = FParts->Schedule;
    schedule.Close();
    // Only the outermost end goes on: after two begins, the first end returns here and the second
    // does the work.
    if (schedule.IsOpen())
        return;

    // The pointing-device sensors switched off meanwhile end now, after the events of the moment that did it.
    schedule.Open();
    // The schedule is open again here, so that schedules begun by these events are nested and do
    // not start this closing work themselves.
    FParts->PointingDevice.SendEnds();
    schedule.Close();
    if (schedule.Waiting)
        ChangedAll(schedule.Waiting->OnlyAdditions);
    // Freeing what left the graph may change what stays, as a list loses a node that it named weakly: the rebuild
    // that this asks for waits until all of them are gone.
    schedule.Open();
    FParts->Nodes.FreeRetired();
    schedule.Close();
    if (schedule.Waiting)
        ChangedAll(schedule.Waiting->OnlyAdditions);
}

void TTarnSceneCore::InternalChangedField(TX3DField& field, TX3DChange change)
{
    if (LogChanges)
        LogFieldChange(field, change);
    if (change != TX3DChange::chNone)
        InChangesSchedule([&] { HandleFieldChange(*this, field, change); });
}

void TTarnSceneCore::InternalVisibleNonGeometryChanged()
{
    VisibleChangeHere(TVisibleChange::vcVisibleNonGeometry);
}

void TTarnSceneCore::InternalMoveShapeAssociations(TX3DNode* oldNode, TX3DNode* newNode, TInternalSceneShape* shapes)
{
    TShapeTree::MoveAssociations(oldNode, newNode, shapes);
}

void TTarnSceneCore::FinishTransformationChanges()
{
    FParts->Transformations.Finish();
}

void TTarnSceneCore::InternalGeometryChanged(TGeometryChanges changes, TShape* shape)
{
    const bool isLocal = changes.Intersects({gcLocalGeometryChanged, gcLocalGeometryChangedCoord});
    // New coordinates do not alter a box that the shape's node declares, so the scene's box and
    // octrees then stay. A local change without a shape drops them too.
    const bool boxIsDeclared = isLocal && shape && shape->Node() && !shape->Node()->BBox().IsEmpty();

    ++FGeometryStateId;
    FParts->Totals.VerticesCount.reset();
    FParts->Totals.TrianglesCount.reset();
    if (!boxIsDeclared) {
        FParts->Totals.LocalBoundingBox.reset();
        FParts->Spatial.FreeOctrees();
    }

    if (OnGeometryChanged)
        OnGeometryChanged(*this, isLocal || changes.Contains(gcAll), shape);
}

void TTarnSceneCore::InternalActiveShapesChanged()
{
    InternalIncShapesHash();
    FParts->ShadowVolumes.InvalidateMainLight();
    InternalGeometryChanged(gcActiveShapesChanged);
}

void TTarnSceneCore::InternalSkinPosed(const TSkinNode& skin)
{
    bool moved = false;
    for (const TX3DNode* node : skin.FdShapes)
        if (node)
            for (TShapeTree* tree : TShapeTree::AssociatedShapes(*node))
                if (auto* shape = dynamic_cast<TShape*>(tree); shape && shape->ParentScene() == this)
                    moved |= shape->InternalSkinMoved();
    // One report serves all the skin's shapes. Those that the node has in other scenes are passed
    // over above.
    if (moved)
        InternalGeometryChanged({gcCollidableTransformChanged, gcVisibleTransformChanged});
}

void TTarnSceneCore::InternalLightMoved(TAbstractLightNode& light, const TTransformation& transformation)
{
    // Stored first, as the shadow maps and shadow volumes are handed only the light.
    light.InternalTransformation = transformation;
    FParts->Lights.Move(light, transformation);
    FParts->GeneratedTextures.UpdateShadowMaps(light);
    FParts->ShadowVolumes.LightMoved(light);
}

const TMatrix4* TTarnSceneCore::InternalWorldTransform() const
{
    // One matrix can stand for the scene only where it is placed exactly once; with two references
    // the result is null.
    return HasWorldTransform() && WorldReferences() == 1 ? &WorldTransform() : nullptr;
}

const TMatrix4* TTarnSceneCore::InternalWorldInverseTransform() const
{
    return InternalWorldTransform() ? &WorldInverseTransform() : nullptr;
}

} // namespace tarn
