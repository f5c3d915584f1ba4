#pragma once

#include "x3d/nodes/grouping/StaticGroupNodeFields.h"

namespace tarn {

class TStaticGroupNode : public TStaticGroupNodeFields {
public:
    bool DirectEnumerateActive(TChildVisitor visit) override { return VisitFields(visit, FdChildren); }
};

} // namespace tarn
