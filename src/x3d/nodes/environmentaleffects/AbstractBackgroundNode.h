#pragma once

#include "x3d/nodes/environmentaleffects/AbstractBackgroundNodeFields.h"

namespace tarn {

class TAbstractBackgroundNode : public TAbstractBackgroundNodeFields {
public:
    /// Axis and angle. A background turns with its transformation, but is neither moved nor scaled.
    TVector4 TransformRotation() const;

    bool DirectEnumerateActive(TChildVisitor visit) override;

protected:
    void EventReceived(TX3DEvent& event, const TX3DField& value, const TX3DTime& time) override;
};

} // namespace tarn
