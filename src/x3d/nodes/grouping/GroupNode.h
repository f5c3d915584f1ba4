/*
 * Passes on the nodes that its base class enumerates and then those in "children", unless the
 * base's visit already returned true.
 */
#pragma once

#include "x3d/nodes/grouping/GroupNodeFields.h"

namespace tarn {

class TGroupNode : public TGroupNodeFields {
public:
    bool DirectEnumerateActive(TChildVisitor visit) override
    {
        return TGroupNodeFields::DirectEnumerateActive(visit) || VisitFields(visit, FdChildren);
    }
};

} // namespace tarn
