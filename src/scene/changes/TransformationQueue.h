#pragma once

#include "x3d/graph/NodePtr.h"

#include <unordered_set>

namespace tarn {

class TShapeTreeTransform;
class TTarnSceneCore;

/// The transform groups whose nodes have changed. However many fields and ancestors of one change in a frame, it is
/// brought up to date once.
class TTransformationQueue {
public:
    explicit TTransformationQueue(TTarnSceneCore& scene) : FScene(scene) {}

    /// Queues every place where this transforming node stands.
    void TransformationChanged(TX3DNode& node);

    /// Updates what is below the queued groups, then the exposed transforms and the skins. What the events of this work
    /// queue may wait for the next call.
    void Finish();

    /// For when the shape tree goes.
    void Clear();

private:
    void Add(TShapeTreeTransform& group);
    void ScheduleSkins(const TX3DNode& moved, TShapeTreeTransform& group);
    void ScheduleSkin(TX3DNode& skin, TX3DNodeList& list);
    bool UpdateGroups();
    void UpdateSkins();

    TTarnSceneCore& FScene;
    /// By depth in the tree: updating a group also updates the queued ones below it.
    std::vector<std::vector<TShapeTreeTransform*>> FByDepth;
    std::vector<TShapeTreeTransform*> FUpdating;
    bool FHasGroups = false;
    bool FFinishing = false;

    TX3DNodeList FSkins;
    TX3DNodeList FHumanoids;
    std::unordered_set<const TX3DNode*> FScheduledSkins;
};

} // namespace tarn
