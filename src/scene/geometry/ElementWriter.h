#pragma once

#include "base/Parallel.h"
#include "scene/geometry/Binding.h"
#include "scene/geometry/ZeroedArray.h"

#include <algorithm>

namespace tarn {

/// Calls `work(begin, end)` for stretches of the numbers below `count`, on all cores when there are many.
void ForEachStretchInParallel(size_t count, auto work)
{
    constexpr size_t stretch = 1 << 18;
    ParallelFor((count + stretch - 1) / stretch,
                [&](size_t number) { work(number * stretch, std::min(count, (number + 1) * stretch)); });
}

/// Drawn vertices that share elements, where they are neither one to an element nor one to each point. All that the
/// vertices of an element have in common but their normal follows its point.
struct TSharedElements {
    /// The element of each drawn vertex.
    std::vector<uint32_t> OfVertex;
    /// The point of each element.
    std::vector<uint32_t> PointOfElement;
    /// The normal of each element; the arrays take it over, and its memory goes as they do.
    TZeroedArray<TVector3> Normals;
    /// The elements hold the `Normals`. Else each element is one of the points that are drawn, and all, its normal
    /// too, follows its point as it would in an element for each point.
    bool OwnNormals = true;
};

/// Fills one component after another of the elements that a mesh has in its arrays.
class TElementWriter {
public:
    /// `expanded`: there is an element for each drawn vertex, or else the `shared` one, rather than for each point.
    /// `usedPoints` is one more than the highest point number that is drawn. `shared` must outlive the writer.
    TElementWriter(const TMeshTopology& mesh, bool expanded, size_t usedPoints, const TSharedElements* shared = nullptr)
        : FMesh(mesh), FExpanded(expanded), FUsedPoints(usedPoints), FShared(shared)
    {}

    const TMeshTopology& Mesh() const { return FMesh; }
    /// The elements hold normals of their own, which the vertices do not give.
    bool SharedNormals() const { return FShared && FShared->OwnNormals; }
    size_t ElementCount() const
    {
        return !FExpanded ? FMesh.Points.size() : FShared ? FShared->PointOfElement.size() : FMesh.Drawn.size();
    }

    /// Calls `visit(element, position, range)` for each vertex that is drawn. Not for elements of their own normals,
    /// whose vertices keep no positions.
    void ForEachVertex(auto visit) const
    {
        if (SharedNormals())
            RefuseShared();
        FMesh.ForEachDrawn([&](size_t vertex, uint32_t position, const TCoordRange& range) {
            visit(FShared     ? FShared->OfVertex[vertex]
                  : FExpanded ? vertex
                              : FMesh.PointNumber(position),
                  position, range);
        });
    }

    /// Gives each vertex `item(number)`, which must cope with any number.
    template <class T>
    void Gather(TInterleaved<T> target, const TBinding& binding, auto item) const
    {
        if (SharedNormals()) {
            if (!binding.FollowsPoints())
                RefuseShared();
            const bool perPoint = binding.Kind == TBinding::TKind::PerPoint;
            for (size_t element = 0; element < FShared->PointOfElement.size(); ++element)
                target[element] = item(perPoint ? int64_t(FShared->PointOfElement[element]) : 0);
            return;
        }
        ForEachVertex([&](size_t element, uint32_t position, const TCoordRange& range) {
            target[element] = item(binding.ItemNumber(FMesh, position, range));
        });
    }

    /// Copies a list that has an item for each point from `first` on; the elements of the points before it keep
    /// zeros. A list that is too short becomes the `Problem`, under its name.
    template <class T>
    void CopyPerPoint(std::string_view name, TInterleaved<T> target, std::type_identity_t<std::span<const T>> items,
                      size_t first = 0)
    {
        CopyPerPointBy(
            name, target, items.size(), [&](size_t item) -> const T& { return items[item]; }, first);
    }

    /// The same for `count` items that `item(number)` gives, only for those of the points that are drawn.
    template <class T>
    void CopyPerPointBy(std::string_view name, TInterleaved<T> target, size_t count, auto item, size_t first = 0)
    {
        const size_t end = first + count;
        const auto copy = [&](size_t element, size_t point) {
            if (point >= first)
                target[element] = item(point - first);
        };
        if (FShared) {
            const std::span<const uint32_t> points = FShared->PointOfElement;
            if (end >= FUsedPoints) {
                ForEachStretchInParallel(points.size(), [&](size_t begin, size_t stop) {
                    for (size_t element = begin; element < stop; ++element)
                        copy(element, points[element]);
                });
                return;
            }
            // Elements that stand for the points are left as those of all the points would be.
            if (!FShared->OwnNormals)
                return NoteTooFewItems(name, end);
            // The vertices in order, up to the first that finds no item.
            for (const uint32_t element : FShared->OfVertex) {
                if (points[element] >= end)
                    return NoteInvalidIndex(name, points[element], end);
                copy(element, points[element]);
            }
        } else if (FExpanded) {
            for (size_t vertex = 0; vertex < FMesh.Drawn.size(); ++vertex) {
                const uint32_t point = FMesh.PointNumber(FMesh.Drawn[vertex]);
                if (point >= end)
                    return NoteInvalidIndex(name, point, end);
                copy(vertex, point);
            }
        } else if (end < FUsedPoints) {
            NoteTooFewItems(name, end);
        } else {
            const size_t last = std::min(end, ElementCount());
            ForEachStretchInParallel(last > first ? last - first : 0, [&](size_t begin, size_t stop) {
                for (size_t element = first + begin; element < first + stop; ++element)
                    target[element] = item(element - first);
            });
        }
    }

    /// Fills from a field, in whatever way it is bound.
    template <class TField>
    void Assign(std::string_view name, TInterleaved<typename TField::TItem> target, const TField& field,
                const TBinding& binding)
    {
        if (binding.Kind == TBinding::TKind::PerPoint)
            CopyPerPoint(name, target, field.Items());
        else
            Gather(target, binding, [&](int64_t number) { return SafeItem(field, number); });
    }

    /// What was wrong with the first list that could not be copied; empty when all could.
    const std::string& Problem() const { return FProblem; }

private:
    /// For what shared elements cannot do.
    [[noreturn]] static void RefuseShared();

    void NoteInvalidIndex(std::string_view name, size_t index, size_t itemCount);
    void NoteTooFewItems(std::string_view name, size_t itemCount);

    const TMeshTopology& FMesh;
    bool FExpanded;
    size_t FUsedPoints;
    const TSharedElements* FShared;
    std::string FProblem;
};

} // namespace tarn
