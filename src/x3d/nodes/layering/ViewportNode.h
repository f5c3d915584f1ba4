#pragma once

#include "x3d/graph/ContainerFieldOfParent.h"
#include "x3d/nodes/layering/ViewportNodeFields.h"

namespace tarn {

/// Neither clips nor draws what it holds.
class TViewportNode : public TViewportNodeFields {
public:
    /// In the XML encoding a Viewport without a containerField is the viewport of a layer or LayoutGroup, not one of
    /// its children.
    std::string_view DefaultContainerFieldInContext(const TX3DVersion&, const TX3DNode* parent) const override
    {
        return FieldOfParentOrChildren(parent, "viewport");
    }
};

} // namespace tarn
