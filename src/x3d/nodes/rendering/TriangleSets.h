/*
 * Defines triangle geometry nodes that differ mainly in the layout they report. The indexed ones
 * get all behaviour from `TIndexedPolygonSet`, given their fields and a layout. The others
 * override `PolygonLayout` themselves, and fans and strips also say how their coordinates divide
 * into runs.
 */
#pragma once

#include "x3d/nodes/rendering/IndexedTriangleFanSetNodeFields.h"
#include "x3d/nodes/rendering/IndexedTriangleSetNodeFields.h"
#include "x3d/nodes/rendering/IndexedTriangleStripSetNodeFields.h"
#include "x3d/nodes/rendering/TriangleFanSetNodeFields.h"
#include "x3d/nodes/rendering/TriangleSetNodeFields.h"
#include "x3d/nodes/rendering/TriangleStripSetNodeFields.h"

namespace tarn {

class TIndexedTriangleSetNode : public TIndexedPolygonSet<TIndexedTriangleSetNodeFields, TPolygonLayout::Triangles> {};

class TIndexedTriangleFanSetNode : public TIndexedPolygonSet<TIndexedTriangleFanSetNodeFields, TPolygonLayout::Fans> {};

class TIndexedTriangleStripSetNode
    : public TIndexedPolygonSet<TIndexedTriangleStripSetNodeFields, TPolygonLayout::Strips> {};

class TTriangleSetNode : public TTriangleSetNodeFields {
public:
    TPolygonLayout PolygonLayout() const override { return TPolygonLayout::Triangles; }
};

class TTriangleFanSetNode : public TTriangleFanSetNodeFields {
public:
    TPolygonLayout PolygonLayout() const override { return TPolygonLayout::Fans; }

    std::optional<TCoordRangeCounts> InternalCoordRangesCounts() override
    {
        // Each count takes the next run of coordinates: counts of 4 and 5 make one fan of the
        // first four and another of the following five.
        return TCoordRangeCounts{FanCount(), "fans", "Fan count", 3, &FdFanCount};
    }
};

class TTriangleStripSetNode : public TTriangleStripSetNodeFields {
public:
    TPolygonLayout PolygonLayout() const override { return TPolygonLayout::Strips; }

    std::optional<TCoordRangeCounts> InternalCoordRangesCounts() override
    {
        // A strip of 5 coordinates makes 3 triangles.
        return TCoordRangeCounts{StripCount(), "strips", "Strip count", 3, &FdStripCount};
    }
};

} // namespace tarn
