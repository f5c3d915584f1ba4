/*
 * Gathers the transform groups touched by changes and updates them together, from the top of the
 * tree down. TransformationChanged queues a group in the list of its depth and notes the skins
 * that depend on it; Finish then updates the groups, reports the geometry change, synchronizes the
 * exposed transforms and poses the skins last, once the joints are in place.
 */
#include "scene/changes/TransformationQueue.h"

#include "base/Guards.h"
#include "base/Lists.h"
#include "base/Log.h"
#include "scene/SceneParts.h"
#include "scene/changes/ChangeLog.h"
#include "scene/shapes/ShapeTreeGroups.h"
#include "x3d/nodes/hanim/HAnimHumanoidNode.h"
#include "x3d/nodes/hanim/HAnimJointNode.h"
#include "x3d/nodes/tarnengine/SkinNode.h"

namespace tarn {

void TTransformationQueue::TransformationChanged(TX3DNode& node)
{
    const std::vector<TShapeTree*> items = TShapeTree::AssociatedShapes(node);
    if (LogChanges)
        WritelnLog("X3D changes", "Transform node {} change: present {} times in the scene graph", node.X3DType(),
                   items.size());

    for (TShapeTree* item : items) {
        auto* group = dynamic_cast<TShapeTreeTransform*>(item);
        if (group && group->ParentScene() == &FScene) {
            // This stands outside Add, which returns early for a group already queued, whereas the
            // skin may not be noted yet.
            ScheduleSkins(node, *group);
            Add(*group);
        }
    }
}

void TTransformationQueue::Add(TShapeTreeTransform& group)
{
    // The flag on the group keeps it from being queued twice, however many of its fields change.
    if (std::exchange(group.TransformNeedsUpdate, true))
        return;

    if (group.Depth() >= FByDepth.size())
        FByDepth.resize(group.Depth() + 1);
    FByDepth[group.Depth()].push_back(&group);
    FHasGroups = true;

    if (LogChanges)
        WritelnLog("X3D changes", "Transform node {} change: added to TransformationDirty at depth {}",
                   group.TransformNode().NiceName(), group.Depth());
}

void TTransformationQueue::ScheduleSkins(const TX3DNode& moved, TShapeTreeTransform& group)
{
    if (group.Humanoid() && moved.Is<THAnimJointNode>())
        ScheduleSkin(*group.Humanoid(), FHumanoids);
    if (group.Skin())
        ScheduleSkin(*group.Skin(), FSkins);
}

void TTransformationQueue::ScheduleSkin(TX3DNode& skin, TX3DNodeList& list)
{
    // The set lets a skin into its list once: twenty moved joints of one humanoid cost one update.
    if (FScheduledSkins.insert(&skin).second)
        list.push_back(&skin);
}

void TTransformationQueue::Finish()
{
    // A call made by the events of a running update returns at once, and what they queued stays in
    // the lists.
    if (!FHasGroups || FFinishing)
        return;

    FScene.InChangesSchedule([&] {
        const TScopedValue finishing(FFinishing, true);
        if (UpdateGroups()) {
            FScene.InternalGeometryChanged(
                {TGeometryChange::gcCollidableTransformChanged, TGeometryChange::gcVisibleTransformChanged});
            FScene.VisibleChangeHere({TVisibleChange::vcVisibleGeometry, TVisibleChange::vcVisibleNonGeometry});
        }
        FScene.InternalParts().ExposedTransforms.Synchronize();
        UpdateSkins();
    });
}

/// Tells whether anything visible changed.
bool TTransformationQueue::UpdateGroups()
{
    bool visibleChange = false;

    // The size is read anew each round. While depth 2 is updated, a group queued at depth 4 is
    // still reached in this pass, but one at depth 1 or 2 waits for the next.
    for (size_t depth = 0; depth < FByDepth.size(); ++depth) {
        // A sensor that moves its own Transform must not keep this going: what it queues goes into the emptied list.
        AddRange(FUpdating, FByDepth[depth]);
        FByDepth[depth].clear();

        for (size_t i = 0; i < FUpdating.size(); ++i)
            visibleChange |= FUpdating[i]->FastTransformUpdate();
        FUpdating.clear();
    }

    FHasGroups = std::ranges::any_of(FByDepth, [](const auto& groups) { return !groups.empty(); });
    return visibleChange;
}

void TTransformationQueue::UpdateSkins()
{
    FScheduledSkins.clear();
    // The lists are emptied before the work, so that a skin noted meanwhile goes into the new list
    // and is not lost.
    for (TX3DNode* node : std::exchange(FSkins, {})) {
        auto* skin = NodeCast<TSkinNode>(node);
        skin->InternalUpdateSkin();
        FScene.InternalSkinPosed(*skin);
    }
    for (TX3DNode* humanoid : std::exchange(FHumanoids, {}))
        NodeCast<THAnimHumanoidNode>(humanoid)->InternalUpdateSkin();
}

void TTransformationQueue::Clear()
{
    // The groups keep their TransformNeedsUpdate flags, so one that lived on could not be queued
    // again.
    FByDepth.clear();
    FUpdating.clear();
    FHasGroups = false;
    FSkins.clear();
    FHumanoids.clear();
    FScheduledSkins.clear();
}

} // namespace tarn
