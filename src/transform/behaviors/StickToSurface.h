#pragma once

#include "base/SaidOnce.h"
#include "transform/Transform.h"

namespace tarn {

/// Keeps its parent on the surface of another transform, such as a tree on a terrain.
class TTarnStickToSurface : public TTarnBehavior {
    TARN_COMPONENT

    /// The way in which the parent drops onto the surface, in its own space.
    TVector3 Direction{0, -1, 0};
    bool OnlyAtDesign = true;

    /// Not owned. The parent should not be inside it.
    TTarnTransform* Target() const { return FTarget; }
    void SetTarget(TTarnTransform* target);

    TRemoveType Update(float secondsPassed) override;
    std::optional<std::string> ReasonCannotAttach(const TTarnTransform& newParent) const override;

private:
    bool IsActive() const;
    std::optional<TRayCollision> CastOnTarget() const;
    /// In world space.
    std::optional<TVector3> PointOnTarget(const TRayCollision& hit);
    void WarnOnce(TSaidOnce& once, std::string_view problem) const;

    TObserver<TTarnTransform> FTarget;
    TSaidOnce FWarnedOfOwnParent;
    TSaidOnce FWarnedOfMissingTarget;
};

} // namespace tarn
