/*
 * Converts, measures and changes whole lists of vectors and matrices, mostly item by item.
 * MergeCloseVertexes needs more: it walks the vertexes in order and asks a TVertexGrid for the
 * first staying vertex near each one. A vertex with none near is added to the grid, and the others
 * take the position that was found. The grid views the caller's vertexes instead of copying them,
 * so a vertex must not move once it has been added.
 */
#include "math/VectorLists.h"

#include "math/Color.h"

#include <algorithm>
#include <bit>

namespace tarn {
namespace {

template <class TItem>
auto Converted(std::span<const TItem> items, auto convert)
{
    // items[0] stands inside decltype and is not evaluated, so an empty span is fine and gives an
    // empty list.
    std::vector<decltype(convert(items[0]))> result(items.size());
    std::ranges::transform(items, result.begin(), convert);
    return result;
}

constexpr auto ToSingle = [](const auto& item) { return item.template As<float>(); };

/// A hash grid over some of the vertexes, to find those near a point. Cells are so wide that the neighbourhood of a
/// point touches at most two of them along each axis.
class TVertexGrid {
public:
    // The reach is slightly wider than the distance, so that rounding cannot put a near vertex
    // outside the cells searched. Its upper limit keeps it finite when distanceSqr has overflowed
    // to infinity; otherwise Cell would divide infinity by infinity. The number of buckets is a
    // power of two, as Bucket requires: 5 vertexes get 16.
    TVertexGrid(std::span<const TVector3> vertexes, float distanceSqr)
        : FVertexes(vertexes), FDistanceSqr(distanceSqr),
          FReach(std::min(1.001 * std::sqrt(double(distanceSqr)), LargestReach)),
          FFirstInBucket(std::bit_ceil(2 * vertexes.size()), None), FNextInBucket(vertexes.size())
    {}

    void Add(uint32_t index)
    {
        // Puts the vertex at the head of its bucket's chain. An index may be added only once: a
        // second time it could become its own successor, and the search would not end.
        uint32_t& first = FFirstInBucket[Bucket(Cell(FVertexes[index], 0))];
        FNextInBucket[index] = first;
        first = index;
    }

    /// The lowest index among the added vertexes that are near the point.
    std::optional<uint32_t> FirstNear(const TVector3& point) const
    {
        // Cells are four reaches wide and these corners two reaches apart. With a reach of 1, a
        // point at x = 3.5 spans 2.5 to 4.5 and so touches cells 0 and 1; at x = 2 both corners
        // lie in cell 0 and that axis is searched once.
        const TVector3Double cells[] = {Cell(point, -FReach), Cell(point, FReach)};
        const auto lastSide = [&](int axis) { return cells[0][axis] == cells[1][axis] ? 0 : 1; };

        uint32_t found = None;
        for (int x = 0; x <= lastSide(0); ++x)
            for (int y = 0; y <= lastSide(1); ++y)
                for (int z = 0; z <= lastSide(2); ++z)
                    found = std::min(found, FirstNearInCell(point, {cells[x].X, cells[y].Y, cells[z].Z}));
        return found == None ? std::nullopt : std::optional(found);
    }

private:
    // Ends a chain and also means that nothing was found. Being larger than any index in use, it
    // loses every std::min against a real one.
    static constexpr uint32_t None = UINT32_MAX;

    /// Beyond this, a squared distance is infinite in single precision and so never near.
    static constexpr double LargestReach = 1e20;

    /// Whole numbers, held as doubles because they can exceed any integer type.
    TVector3Double Cell(const TVector3& point, double shift) const
    {
        return TVector3Double::Generate([&](int i) { return std::floor((point[i] + shift) / (4 * FReach)); });
    }

    size_t Bucket(const TVector3Double& cell) const
    {
        uint64_t hash = 0;
        for (int i = 0; i < 3; ++i) {
            // Equal cells must have equal bits here. Cell sees to that: adding its shift turns a
            // negative zero into a positive one before the division.
            hash ^= std::bit_cast<uint64_t>(cell[i]);
            hash = (hash ^ (hash >> 32)) * 0x9E3779B97F4A7C15;
        }
        // The mask stands in for a remainder and works only because the number of buckets is a
        // power of two.
        return (hash >> 32) & (FFirstInBucket.size() - 1);
    }

    uint32_t FirstNearInCell(const TVector3& point, const TVector3Double& cell) const
    {
        uint32_t found = None;
        // A bucket can also hold vertexes of other cells, so the distance decides, not the cell.
        // Chains run from the last added to the first, hence the whole chain is searched for the
        // lowest index. A vertex at exactly the distance is not near.
        for (uint32_t i = FFirstInBucket[Bucket(cell)]; i != None; i = FNextInBucket[i])
            if (PointsDistanceSqr(FVertexes[i], point) < FDistanceSqr)
                found = std::min(found, i);
        return found;
    }

    std::span<const TVector3> FVertexes;
    float FDistanceSqr;
    double FReach;
    std::vector<uint32_t> FFirstInBucket;
    // For an added vertex, the next index in its bucket. Entries of other vertexes mean nothing
    // and are not reached.
    std::vector<uint32_t> FNextInBucket;
};

} // namespace

TVector2List ToVector2(std::span<const TVector2Double> items)
{
    return Converted(items, ToSingle);
}

TVector3List ToVector3(std::span<const TVector3Double> items)
{
    return Converted(items, ToSingle);
}

TVector4List ToVector4(std::span<const TVector4Double> items)
{
    return Converted(items, ToSingle);
}

TMatrix3List ToMatrix3(std::span<const TMatrix3Double> items)
{
    return Converted(items, ToSingle);
}

TMatrix4List ToMatrix4(std::span<const TMatrix4Double> items)
{
    return Converted(items, ToSingle);
}

TVector4List ToVector4(std::span<const TVector3> items, float w)
{
    return Converted(items, [w](const TVector3& item) { return Vector4(item, w); });
}

std::optional<TVector2Bounds> MinMax(std::span<const TVector2> items)
{
    if (items.empty())
        return std::nullopt;

    // Starting from an item instead of zero keeps (2, 3) and (5, 4) from getting a minimum of (0,
    // 0).
    TVector2Bounds bounds{items[0], items[0]};
    for (const TVector2& item : items) {
        bounds.Min = {std::min(bounds.Min.X, item.X), std::min(bounds.Min.Y, item.Y)};
        bounds.Max = {std::max(bounds.Max.X, item.X), std::max(bounds.Max.Y, item.Y)};
    }
    return bounds;
}

void Negate(std::span<TVector3> items)
{
    for (TVector3& item : items)
        item = -item;
}

void Normalize(std::span<TVector3> items)
{
    for (TVector3& item : items)
        item.NormalizeMe();
}

void MultiplyComponents(std::span<TVector3> items, const TVector3& factors)
{
    for (TVector3& item : items)
        item *= factors;
}

void AssignNegated(TVector3List& target, const TVector3List& source)
{
    target = source;
    Negate(target);
}

void AssignLerpNormalize(TVector3List& target, float fraction, std::span<const TVector3> from,
                         std::span<const TVector3> to)
{
    AssignLerp(target, fraction, from, to);
    // Interpolation shortens unit vectors: halfway between (1, 0, 0) and (0, 1, 0) lies (0.5, 0.5,
    // 0), of length 0.71.
    Normalize(target);
}

void AssignLerpRgbInHsv(TVector3List& target, float fraction, std::span<const TVector3> from,
                        std::span<const TVector3> to)
{
    AssignLerp(target, fraction, from, to, LerpRgbInHsv);
}

void AddRangeTransformed(TVector3List& target, const TVector3List& source, const TMatrix4& transform)
{
    // Both sizes are taken before the resize, which would change source.size() if source is the
    // target. Indexes also stay valid when the resize moves the items.
    const size_t start = target.size();
    const size_t count = source.size();
    target.resize(start + count);
    for (size_t i = 0; i < count; ++i)
        target[start + i] = transform.MultPoint(source[i]);
}

uint32_t MergeCloseVertexes(std::span<TVector3> vertexes, float mergeDistance)
{
    const float distanceSqr = mergeDistance * mergeDistance;
    // Written as a negation so that NaN returns here too, as does a distance so small that its
    // square becomes zero.
    if (!(distanceSqr > 0))
        return 0;

    // Only vertexes that stay go into the grid. They are all mergeDistance apart, so no cell gets crowded.
    TVertexGrid staying(vertexes, distanceSqr);
    uint32_t changed = 0;
    for (uint32_t i = 0; i < vertexes.size(); ++i) {
        TVector3& vertex = vertexes[i];
        // A NaN or infinite component gives no usable cell or distance. Such a vertex stays as it
        // is and attracts no others.
        if (!TVector3::All([&](int axis) { return std::isfinite(vertex[axis]); }))
            continue;

        // With a distance of 1 and vertexes at 0, 0.6 and 1.2 along one axis, the second moves to
        // 0. The third stays, because the second never entered the grid and 0 is too far away.
        const auto near = staying.FirstNear(vertex);
        if (!near)
            staying.Add(i);
        else if (vertex != vertexes[*near]) {
            vertex = vertexes[*near];
            ++changed;
        }
    }
    return changed;
}

} // namespace tarn
