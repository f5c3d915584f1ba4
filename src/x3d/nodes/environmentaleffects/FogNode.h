#pragma once

#include "x3d/nodes/environmentaleffects/FogNodeFields.h"
#include "x3d/nodes/environmentaleffects/FogSource.h"

namespace tarn {

enum class TFogTypeOrNone { ftLinear, ftExponential, ftNone };

class TFogNode : public TFogSource<TFogNode, TFogNodeFields> {
public:
    /// None for null, and for a visibility range of 0.
    static TFogTypeOrNone FogTypeOrNone(const TFogNode* fog);

    /// What a colour at `vertexPos` looks like from `position`.
    [[nodiscard]] TVector3 ApplyFog(const TVector3& color, const TVector3& position, const TVector3& vertexPos,
                                    TFogTypeOrNone fogType) const;

protected:
    void EventReceived(TX3DEvent& event, const TX3DField& value, const TX3DTime& time) override;

private:
    float VolumetricDepth(const TVector3& point) const;
};

} // namespace tarn
