#pragma once

#include "scene/geometry/MeshTopology.h"

namespace tarn {

/// An item by an index from a file: a wrong one gives zero, and the field's warning.
template <class TField>
typename TField::TItem SafeItem(const TField& field, int64_t index)
{
    const auto& items = field.Items();
    return uint64_t(index) < items.size() ? items[index] : field.ItemSafe(index);
}

/// Tells which item of a list of colours, normals or the like belongs to a vertex.
struct TBinding {
    enum class TKind { Overall, PerPoint, PerPosition, PerRange };

    TKind Kind = TKind::Overall;
    /// When set, the position or the range's number is looked up here.
    const TMFLong* Index = nullptr;

    static TBinding Overall() { return {TKind::Overall}; }
    static TBinding PerPoint() { return {TKind::PerPoint}; }
    static TBinding PerPosition(const TMFLong* index = nullptr) { return {TKind::PerPosition, index}; }
    static TBinding PerRange(const TMFLong* index = nullptr) { return {TKind::PerRange, index}; }

    /// The rule of X3D, in which an index that is missing or empty leaves the plain order.
    static TBinding Of(bool perVertex, const TMFLong* index)
    {
        const TMFLong* used = index && index->Count() > 0 ? index : nullptr;
        return !perVertex ? PerRange(used) : used ? PerPosition(used) : PerPoint();
    }

    /// All vertices at one point get the same item, so they can share an element of the arrays.
    bool FollowsPoints() const { return Kind == TKind::Overall || Kind == TKind::PerPoint; }

    int64_t ItemNumber(const TMeshTopology& mesh, uint32_t position, const TCoordRange& range) const
    {
        if (FollowsPoints())
            return Kind == TKind::PerPoint ? mesh.PointNumber(position) : 0;

        const int64_t number = Kind == TKind::PerRange ? range.Number : position;
        return Index ? SafeItem(*Index, number) : number;
    }
};

} // namespace tarn
