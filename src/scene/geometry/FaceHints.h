#pragma once

namespace tarn {

class TAbstractGeometryNode;
class TX3DGraphTraverseState;

/// What a geometry says of its faces: in its own fields, or in VRML 1.0 through the ShapeHints of its state.
struct TFaceHints {
    bool Ccw = false;
    /// Back faces are never seen.
    bool Solid = false;
    bool Convex = true;
    /// In radians; only face sets have one.
    float CreaseAngle = 0;
};

/// The defaults for lines and points.
TFaceHints FaceHintsOf(TAbstractGeometryNode& geometry, const TX3DGraphTraverseState& state);

} // namespace tarn
