#pragma once

#include "x3d/nodes/navigation/AbstractViewpointNode.h"
#include "x3d/nodes/navigation/ViewpointGroupNodeFields.h"

namespace tarn {

/// Viewpoints that belong together in a menu.
class TViewpointGroupNode : public TViewpointGroupNodeFields {
public:
    /// A caption that is never empty.
    std::string SmartDescription() const { return DescriptionOrName(Description(), *this); }

    bool DirectEnumerateActive(TChildVisitor visit) override { return VisitFields(visit, FdChildren); }
};

} // namespace tarn
