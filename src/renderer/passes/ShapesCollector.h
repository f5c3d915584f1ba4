#pragma once

#include "math/Transformation.h"
#include "renderer/pipeline/CollectedShape.h"
#include "transform/render/RenderParams.h"

#include <deque>

namespace tarn {

/// What one view, or one pass of it, is to draw. Its memory is kept from frame to frame.
class TShapesCollector : public TAbstractShapesCollector {
public:
    void Clear();

    /// The shape's textures must be prepared. The shape and the options must live until `Clear`.
    void Add(TGLShape& shape, const TTarnRenderOptions& renderOptions, const TMatrix4& sceneTransform,
             bool sceneTransformDynamic, TDepthRange depthRange, bool shadowVolumesReceiver);

    /// Refers to the shapes of `source` that pass both filters, until either collector is cleared. Its events replace
    /// ours.
    void AddFiltered(const TShapesCollector& source, TEnumSet<bool> filterTransparent,
                     TEnumSet<bool> filterShadowVolumesReceivers);

    void AddRenderEvent(const TTransformation& transformation, TRenderEvent event) override;
    void ExecuteRenderEvents(const TRenderOnePassParams& passParams) const;

    TCollectedShapeList& Collected() { return FCollected; }

private:
    struct TCollectedRenderEvent {
        TRenderEvent Event;
        TTransformation Transformation;
    };

    /// Never shrinks; the first `FStoredCount` are in use.
    std::deque<TCollectedShape> FStored;
    size_t FStoredCount = 0;
    /// The matrices that the stored shapes point to, as `FStored`.
    std::deque<TMatrix4> FTransforms;
    size_t FTransformsCount = 0;
    TCollectedShapeList FCollected;
    std::vector<TCollectedRenderEvent> FRenderEvents;
};

} // namespace tarn
