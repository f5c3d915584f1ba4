#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// How the vertices of a geometry fall into faces, lines, fans and strips. A "position" counts in the coordinate index
// of a node that has one, and else in its points.

namespace tarn {

class TMFLong;

/// The positions from `Begin` up to, and without, `End`.
struct TCoordRange {
    /// Counts the non-empty runs of an index; for a list of counts it is the place in that list.
    uint32_t Number = 0;
    uint32_t Begin = 0;
    uint32_t End = 0;

    uint32_t Count() const { return End - Begin; }
    friend bool operator==(const TCoordRange&, const TCoordRange&) = default;
};

/// The lengths of consecutive ranges, and the words for warnings about them.
struct TCoordRangeCounts {
    std::span<const int32_t> Counts;
    std::string_view RangesNoun;
    std::string_view CountName;
    int MinimumCount = 0;
    /// The field of the counts, where they are one, which tells of counts past the points once.
    const TMFLong* Field = nullptr;
};

enum class TPolygonLayout : uint8_t {
    None, ///< Points, lines, or a node without coordinates.
    Faces,
    Fans,
    Strips,
    Triangles, ///< Every three positions, without separators.
    Quads,
};

/// The positions of a polygon's corners. From the third on they are always consecutive, so no list is needed.
struct TIndexedPolygon {
    uint32_t First = 0;
    uint32_t Second = 0;
    uint32_t Third = 0;
    uint32_t Count = 3;

    static TIndexedPolygon Consecutive(uint32_t first, uint32_t count) { return {first, first + 1, first + 2, count}; }

    uint32_t operator[](uint32_t corner) const
    {
        return corner == 0 ? First : corner == 1 ? Second : Third + (corner - 2);
    }
};

/// Any negative value ends a run; empty runs are passed over.
void ForEachIndexRun(std::span<const int32_t> index, auto&& visit)
{
    const auto size = uint32_t(index.size());
    uint32_t number = 0;
    for (uint32_t begin = 0, end = 0; begin < size; begin = ++end) {
        while (end < size && index[end] >= 0)
            ++end;
        if (end > begin)
            visit(TCoordRange{number++, begin, end});
    }
}

/// Calls `visit(begin, end)` for each run, as ForEachIndexRun does, that begins from `first` up to `last`; so that
/// stretches of one index can be read apart.
void ForEachIndexRunBeginningIn(std::span<const int32_t> index, size_t first, size_t last, auto&& visit)
{
    size_t position = first;
    if (first > 0 && index[first - 1] >= 0) {
        while (position < index.size() && index[position] >= 0)
            ++position;
    }
    for (;;) {
        while (position < last && index[position] < 0)
            ++position;
        if (position >= last)
            return;
        const size_t begin = position;
        while (position < index.size() && index[position] >= 0)
            ++position;
        visit(uint32_t(begin), uint32_t(position));
    }
}

void ForEachFanTriangle(const TCoordRange& fan, auto&& visit)
{
    for (uint32_t last = fan.Begin + 2; last < fan.End; ++last)
        visit(TIndexedPolygon{fan.Begin, last - 1, last});
}

/// All triangles are wound like the first.
void ForEachStripTriangle(const TCoordRange& strip, auto&& visit)
{
    for (uint32_t first = strip.Begin; first + 2 < strip.End; ++first) {
        const uint32_t odd = (first - strip.Begin) % 2;
        visit(TIndexedPolygon{first + odd, first + 1 - odd, first + 2});
    }
}

/// Positions that are left over form nothing.
void ForEachSeparatePolygon(size_t positionCount, uint32_t corners, auto&& visit)
{
    for (size_t first = 0; first + corners <= positionCount; first += corners)
        visit(TIndexedPolygon::Consecutive(uint32_t(first), corners));
}

} // namespace tarn
