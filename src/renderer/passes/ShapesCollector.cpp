/*
 * Gathers the shapes and render events of a view and hands them to a pass, whole or filtered.
 * Entries and matrices live in deques that only grow, because the collected list points to entries
 * and these point to matrices; growing a deque at its end leaves such pointers valid. Clear resets
 * the counts, and the next frame overwrites the slots.
 */
#include "renderer/passes/ShapesCollector.h"

#include "renderer/pipeline/GLShape.h"

namespace tarn {

void TShapesCollector::Clear()
{
    FStoredCount = 0;
    FTransformsCount = 0;
    FCollected.clear();
    FRenderEvents.clear();
}

void TShapesCollector::Add(TGLShape& shape, const TTarnRenderOptions& renderOptions, const TMatrix4& sceneTransform,
                           bool sceneTransformDynamic, TDepthRange depthRange, bool shadowVolumesReceiver)
{
    if (FStoredCount == FStored.size())
        FStored.emplace_back();

    // The shapes of a scene come one after the other, and share its matrix.
    if (FTransformsCount == 0 || !PerfectlyEquals(FTransforms[FTransformsCount - 1], sceneTransform)) {
        // Only the last matrix is compared, so scenes in the order A, A, B, A store three
        // matrices.
        if (FTransformsCount == FTransforms.size())
            FTransforms.emplace_back();
        FTransforms[FTransformsCount++] = sceneTransform;
    }

    TCollectedShape& collected = FStored[FStoredCount++];
    collected = {.Shape = &shape,
                 .RenderOptions = &renderOptions,
                 .SceneTransform = &FTransforms[FTransformsCount - 1],
                 .DepthRange = depthRange,
                 .SceneTransformDynamic = sceneTransformDynamic,
                 .ShadowVolumesReceiver = shadowVolumesReceiver,
                 .UseBlending = ShapeUsesBlending(shape, renderOptions)};
    FCollected.push_back(&collected);
}

void TShapesCollector::AddFiltered(const TShapesCollector& source, TEnumSet<bool> filterTransparent,
                                   TEnumSet<bool> filterShadowVolumesReceivers)
{
    // A set holding just true keeps the shapes that match the flag, one holding both values does
    // not filter, and an empty one lets nothing through.
    for (const TCollectedShape* shape : source.FCollected)
        if (filterTransparent.Contains(shape->UseBlending) &&
            filterShadowVolumesReceivers.Contains(shape->ShadowVolumesReceiver))
            FCollected.push_back(shape);
    // Copied even if no shape passed, so that a pass without shapes still runs them.
    FRenderEvents = source.FRenderEvents;
}

void TShapesCollector::AddRenderEvent(const TTransformation& transformation, TRenderEvent event)
{
    FRenderEvents.push_back({event, transformation});
}

void TShapesCollector::ExecuteRenderEvents(const TRenderOnePassParams& passParams) const
{
    for (const TCollectedRenderEvent& collected : FRenderEvents)
        collected.Event(collected.Transformation, passParams);
}

} // namespace tarn
