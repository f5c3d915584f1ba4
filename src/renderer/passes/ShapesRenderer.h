#pragma once

#include "renderer/passes/BlendingRenderer.h"
#include "renderer/passes/OcclusionCulling.h"
#include "renderer/pipeline/CollectedShape.h"
#include "renderer/pipeline/Renderer.h"

namespace tarn {

class TBatchShapes;
class TShapesCollector;

/// Draws the shapes of one pass: sorted, batched or culled, blended, and with their wireframe effects.
class TShapesRenderer {
public:
    TShapesRenderer();
    ~TShapesRenderer();

    /// Of the opaque passes, which go from front to back, and of the blended ones, which go from back to front.
    TShapeSort OcclusionSort = TShapeSort::sortNone;
    TShapeSort BlendingSort = TShapeSort::sortNone;
    TShapeSortEvent OnCustomShapeSort;

    bool OcclusionCulling = false;
    bool DynamicBatching = false;

    /// Needs a context that can count samples.
    bool EffectiveOcclusionCulling() const;
    /// Gives way to occlusion culling.
    bool EffectiveDynamicBatching() const { return DynamicBatching && !EffectiveOcclusionCulling(); }

    /// Also the one for scenes to prepare their shapes with.
    TRenderer& Renderer() { return FRenderer; }

    /// Runs the render events of the collector, then sorts its shapes and draws them.
    void Render(TShapesCollector& shapes, TRenderParams& params, const TRenderOnePassParams& passParams);

    /// The same for those of all the shapes of a view that belong to the pass. `filtered` is refilled with them.
    void RenderFiltered(const TShapesCollector& all, TShapesCollector& filtered, TRenderParams& params,
                        const TRenderOnePassParams& passParams);

    void PrepareResources();
    void GLContextClose();

private:
    TBatchShapes& Batching();
    void Sort(TCollectedShapeList& shapes, const TViewVectors& view, bool blended) const;

    void RenderBatched(const TCollectedShapeList& shapes, TRenderParams& params, bool blended);
    void RenderShape(const TCollectedShape& collected, TRenderParams& params, bool blended);
    void DrawWithEffect(const TCollectedShape& collected, TDepthRange depthRange);
    void DrawFaces(const TCollectedShape& collected, TDepthRange depthRange);
    void DrawWireframe(const TCollectedShape& collected, TDepthRange depthRange, bool useWireframeColor);

    TRenderer FRenderer;
    TBlendingRenderer FBlendingRenderer;
    TOcclusionCullingRenderer FOcclusionCullingRenderer;
    /// These two are made on first use.
    std::unique_ptr<TBatchShapes> FBatching;
    std::unique_ptr<TTarnRenderOptions> FWireframeOptions;
};

} // namespace tarn
