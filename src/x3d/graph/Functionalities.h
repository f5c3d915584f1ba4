#pragma once

// Roles that nodes of unrelated classes play. `TX3DNode` answers which of them a node has.

#include "math/Box.h"
#include "math/Color.h"
#include "x3d/nodes/environmentaleffects/FogType.h"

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

/// What Fog and LocalFog have in common.
class TFogFunctionality {
public:
    /// The node's fields, and the scale at its place in the graph, which applies to the distances.
    struct TFog {
        TTarnColorRGB Color;
        TFogType FogType;
        float VisibilityRange;
        float TransformScale;
        bool Volumetric;
        TVector3 VolumetricDirection;
        float VolumetricVisibilityStart;
    };

    virtual TFog Fog() const = 0;

protected:
    ~TFogFunctionality() = default;
};

} // namespace tarn
