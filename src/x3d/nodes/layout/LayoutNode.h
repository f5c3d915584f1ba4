#pragma once

#include "x3d/graph/ContainerFieldOfParent.h"
#include "x3d/nodes/layout/LayoutNodeFields.h"

namespace tarn {

/// Only data: nothing lays out by it.
class TLayoutNode : public TLayoutNodeFields {
public:
    /// In the XML encoding a Layout without a containerField is the layout of a LayoutLayer or LayoutGroup, not one of
    /// its children.
    std::string_view DefaultContainerFieldInContext(const TX3DVersion&, const TX3DNode* parent) const override
    {
        return FieldOfParentOrChildren(parent, "layout");
    }
};

} // namespace tarn
