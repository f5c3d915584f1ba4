#pragma once

#include "base/FunctionRef.h"
#include "base/SaidOnce.h"
#include "renderer/batching/MergedShape.h"

#include <array>

namespace tarn {

/// Merges the small shapes of a pass that look alike, to save draw calls. For each pass: `Batch` for every shape,
/// `Commit`, the drawing of `Batched`, and `FreeBatched`.
class TBatchShapes {
public:
    /// How many merged shapes of each pipeline a pass can have.
    static constexpr size_t MergeSlots = 8;

    TBatchShapes();

    /// Merges only shapes that follow each other, as blending needs.
    bool PreserveShapeOrder = false;

    /// False when the shape is not taken, and is for the caller to draw now. It must live until `FreeBatched`.
    bool Batch(const TCollectedShape& shape);
    void Commit();
    /// The merged shapes, and those that were taken but found no partner.
    const std::vector<const TCollectedShape*>& Batched() const { return FBatched; }
    void FreeBatched();

    void EnumeratePoolShapes(TFunctionRef<void(TGLShape&)> visit);

private:
    /// Shapes that look alike. The first waits alone until a second comes.
    struct TGroup {
        const TCollectedShape* First = nullptr;
        TMergePipeline Pipeline = {};
        TMergedShape* Merged = nullptr;
    };

    struct TPool {
        std::vector<std::unique_ptr<TMergedShape>> Shapes;
        size_t Used = 0;
        /// When the order is free.
        std::vector<TGroup> Groups;
    };

    TPool& PoolOf(TMergePipeline pipeline) { return FPools[static_cast<size_t>(pipeline)]; }

    bool BatchInAnyOrder(const TCollectedShape& shape, TMergePipeline pipeline);
    void BatchInOrder(const TCollectedShape& shape, std::optional<TMergePipeline> pipeline);
    /// False when the pool is used up.
    bool Join(TGroup& group, const TCollectedShape& shape);
    void Close(const TGroup& group);
    void LogIncreaseSlots();

    std::array<TPool, MergePipelineCount> FPools;
    /// When the order is kept.
    std::optional<TGroup> FLastGroup;
    std::vector<const TCollectedShape*> FBatched;
    TSaidOnce FLogIncreaseSlotsDone;
};

} // namespace tarn
