#pragma once

#include "x3d/nodes/geometry2d/Arc2DNodeFields.h"
#include "x3d/nodes/geometry2d/ArcClose2DNodeFields.h"
#include "x3d/nodes/geometry2d/Circle2DNodeFields.h"
#include "x3d/nodes/geometry2d/Disk2DNodeFields.h"
#include "x3d/nodes/geometry2d/Polyline2DNodeFields.h"
#include "x3d/nodes/geometry2d/Polypoint2DNodeFields.h"
#include "x3d/nodes/geometry2d/Rectangle2DNodeFields.h"
#include "x3d/nodes/geometry2d/TriangleSet2DNodeFields.h"
#include "x3d/nodes/rendering/GeometryMixins.h"

// The shapes in the plane Z = 0.

namespace tarn {

/// Counter-clockwise from the start angle to the end angle; a whole circle when the two are equal but for turns.
class TArc2DNode : public TArc2DNodeFields {
public:
    TGeometryProxy Proxy(const TX3DGraphTraverseState& state) override;
};

/// The arc of an Arc2D, filled up to its centre ("PIE") or to the line between its ends ("CHORD").
class TArcClose2DNode : public TWithSolidField<TArcClose2DNodeFields> {
public:
    TGeometryProxy Proxy(const TX3DGraphTraverseState& state) override;
};

class TCircle2DNode : public TCircle2DNodeFields {
public:
    TGeometryProxy Proxy(const TX3DGraphTraverseState& state) override;
};

class TDisk2DNode : public TWithSolidField<TDisk2DNodeFields> {
public:
    TGeometryProxy Proxy(const TX3DGraphTraverseState& state) override;
};

class TPolyline2DNode : public TPolyline2DNodeFields {
public:
    TGeometryProxy Proxy(const TX3DGraphTraverseState& state) override;
};

class TPolypoint2DNode : public TPolypoint2DNodeFields {
public:
    TGeometryProxy Proxy(const TX3DGraphTraverseState& state) override;
};

class TRectangle2DNode : public TWithSolidField<TRectangle2DNodeFields> {
public:
    TGeometryProxy Proxy(const TX3DGraphTraverseState& state) override;
};

class TTriangleSet2DNode : public TWithSolidField<TTriangleSet2DNodeFields> {
public:
    TGeometryProxy Proxy(const TX3DGraphTraverseState& state) override;
};

} // namespace tarn
