#pragma once

// Roles that nodes of unrelated classes play. `TX3DNode` answers which of them a node has.

#include "math/Box.h"

namespace tarn {

struct TTransformation;

/// A node that moves its children.
class TTransformFunctionality {
public:
    /// Appends the node's own transformation.
    virtual void ApplyTransform(TTransformation& transformation) = 0;

protected:
    ~TTransformFunctionality() = default;
};

/// A node that declares a box around its content.
class TBoundedNodeFunctionality {
public:
    /// Empty when none is declared.
    virtual TBox3D BoundingBox() const = 0;
    virtual bool BBoxDisplay() const = 0;
    virtual bool Visible() const = 0;

protected:
    ~TBoundedNodeFunctionality() = default;
};

} // namespace tarn
