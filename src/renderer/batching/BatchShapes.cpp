/*
 * Gathers the shapes of a pass into groups that can be drawn as one, and fills `FBatched` with
 * what is to be drawn. A group begins as a pointer to its first shape and takes a merged shape
 * from the pool of its pipeline when a second one joins. With a free order, groups stay open until
 * `Commit`, and a new shape is tried against those of its pipeline. With a kept order only the
 * last group is open, and a shape that does not fit closes it.
 */
#include "renderer/batching/BatchShapes.h"

#include "base/Log.h"

#include <utility>

namespace tarn {

TBatchShapes::TBatchShapes()
{
    for (size_t pipeline = 0; pipeline < MergePipelineCount; ++pipeline)
        for (size_t slot = 0; slot < MergeSlots; ++slot)
            FPools[pipeline].Shapes.push_back(std::make_unique<TMergedShape>(static_cast<TMergePipeline>(pipeline)));
}

void TBatchShapes::EnumeratePoolShapes(TFunctionRef<void(TGLShape&)> visit)
{
    for (const TPool& pool : FPools)
        for (const auto& merged : pool.Shapes)
            visit(*merged->Collected().Shape);
}

bool TBatchShapes::Batch(const TCollectedShape& shape)
{
    const std::optional<TMergePipeline> pipeline = MergeableWithAnything(shape);
    if (!PreserveShapeOrder)
        return pipeline && BatchInAnyOrder(shape, *pipeline);

    BatchInOrder(shape, pipeline);
    return true;
}

bool TBatchShapes::BatchInAnyOrder(const TCollectedShape& shape, TMergePipeline pipeline)
{
    std::vector<TGroup>& groups = PoolOf(pipeline).Groups;
    for (TGroup& group : groups)
        if (Mergeable(*group.First, shape))
            return Join(group, shape);

    // A group needs at most one merged shape, so with no more groups than slots `Join` finds one
    // for each of them while the order stays free.
    if (groups.size() == MergeSlots) {
        LogIncreaseSlots();
        return false;
    }
    groups.push_back({&shape, pipeline});
    return true;
}

void TBatchShapes::BatchInOrder(const TCollectedShape& shape, std::optional<TMergePipeline> pipeline)
{
    if (FLastGroup) {
        // A shape without a pipeline equals no group's, so `Mergeable`, which casts both
        // geometries, is not reached. `Join` comes last, as it changes the group.
        if (FLastGroup->Pipeline == pipeline && Mergeable(*FLastGroup->First, shape) && Join(*FLastGroup, shape))
            return;
        Close(*std::exchange(FLastGroup, std::nullopt));
    }

    if (pipeline)
        FLastGroup = TGroup{&shape, *pipeline};
    else
        FBatched.push_back(&shape);
}

bool TBatchShapes::Join(TGroup& group, const TCollectedShape& shape)
{
    if (!group.Merged) {
        TPool& pool = PoolOf(group.Pipeline);
        if (pool.Used == MergeSlots) {
            LogIncreaseSlots();
            return false;
        }
        group.Merged = pool.Shapes[pool.Used++].get();
        group.Merged->Begin(*group.First);
    }
    group.Merged->Add(shape);
    return true;
}

void TBatchShapes::Close(const TGroup& group)
{
    if (group.Merged)
        group.Merged->Finish();
    FBatched.push_back(group.Merged ? &group.Merged->Collected() : group.First);
}

void TBatchShapes::Commit()
{
    for (const TPool& pool : FPools)
        for (const TGroup& group : pool.Groups)
            Close(group);
    if (FLastGroup)
        Close(*FLastGroup);
}

void TBatchShapes::FreeBatched()
{
    for (TPool& pool : FPools) {
        while (pool.Used > 0)
            pool.Shapes[--pool.Used]->Release();
        pool.Groups.clear();
    }
    FLastGroup.reset();
    FBatched.clear();
    PreserveShapeOrder = false;
}

void TBatchShapes::LogIncreaseSlots()
{
    if (FLogIncreaseSlotsDone.First())
        WritelnLog("Consider increasing MergeSlots, to allow more batching");
}

} // namespace tarn
