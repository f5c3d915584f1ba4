#pragma once

#include "x3d/nodes/rendering/IndexedLineSetNodeFields.h"
#include "x3d/nodes/rendering/LineSetNodeFields.h"
#include "x3d/nodes/rendering/PointSetNodeFields.h"
#include "x3d/nodes/rendering/VertexDataGeometry.h"

namespace tarn {

/// Lines and points have no normals of their own making, and so are lit only when they are given some.
template <class TFields>
class TLineOrPointGeometry : public TVertexDataGeometry<TFields> {
public:
    bool Lit(const TX3DGraphTraverseState&) override { return this->FdNormal.Value() != nullptr; }
};

class TIndexedLineSetNode : public TLineOrPointGeometry<TIndexedLineSetNodeFields> {
public:
    TMFLong* CoordIndexField() override { return &FdCoordIndex; }
    bool DirectEnumerateActive(TChildVisitor) override { return false; }

protected:
    void EventReceived(TX3DEvent& event, const TX3DField& value, const TX3DTime& time) override;
};

class TLineSetNode : public TLineOrPointGeometry<TLineSetNodeFields> {
public:
    /// In the mode PAIR all points are one range, whatever "vertexCount" says.
    std::optional<TCoordRangeCounts> InternalCoordRangesCounts() override;

private:
    int32_t FVertexCountForPair = 0;
};

class TPointSetNode : public TLineOrPointGeometry<TPointSetNodeFields> {};

} // namespace tarn
