#pragma once

#include "x3d/nodes/picking/PickableGroupNodeFields.h"

namespace tarn {

/// Draws its children as a Group does; what it says of picking matters only to the pick sensors.
class TPickableGroupNode : public TPickableGroupNodeFields {
public:
    bool DirectEnumerateActive(TChildVisitor visit) override
    {
        return TPickableGroupNodeFields::DirectEnumerateActive(visit) || VisitFields(visit, FdChildren);
    }
};

} // namespace tarn
