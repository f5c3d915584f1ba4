#pragma once

#include "transform/Transform.h"

namespace tarn {

/// How much of its own transformation a referenced transform leaves behind.
enum class TReferenceTransformation { rtIgnoreTransform, rtIgnoreTranslation, rtDoNotIgnore };

/// Shows another transform of the same world once more, here, without taking it from its parent.
class TTarnTransformReference : public TTarnTransform {
    TARN_COMPONENT

    TTarnTransformReference();

    /// Not owned. Setting it raises EError, and changes nothing, for an ancestor or a transform of another world.
    TTarnTransform* Reference() const { return FReference; }
    void SetReference(TTarnTransform* reference);

    TReferenceTransformation ReferenceTransformation = TReferenceTransformation::rtIgnoreTransform;

    /// Kept in designs for an editor.
    TObserver<TTarnTransform> RevertReference;

    TBox3D LocalBoundingBox() const override;

protected:
    void LocalRender(TRenderParams& params) override;

private:
    void RequireReferable(const TTarnTransform& reference) const;
    void UpdateWrapperTransform() const;

    TObserver<TTarnTransform> FReference;
    /// Holds the reference without becoming its parent, and cancels its transformation.
    TTarnTransform& FWrapper;
    /// The matrix that the wrapper was last decomposed from.
    mutable std::optional<TMatrix4> FWrapperMatrix;
};

} // namespace tarn
