#include "math/FaceCheck.h"

#include "base/Log.h"
#include "base/text/Format.h"

#include <algorithm>
#include <optional>

namespace tarn {
namespace {

constexpr std::string_view ItemNames[CornerItemKinds] = {"texture coordinates", "normals", "colours"};

bool Names(int32_t number, size_t count)
{
    return number >= 0 && static_cast<size_t>(number) < count;
}

/// Whether each number of a list of faces, but the negative ones that end faces, names one of `count` items.
bool NamesOnly(const std::vector<int32_t>& list, size_t count)
{
    return std::ranges::all_of(list, [count](int32_t number) { return number < 0 || size_t(number) < count; });
}

/// The same for a list of items that goes with the points: only where a face ends may it hold a negative number.
bool NamesOnly(const std::vector<int32_t>& items, size_t count, const std::vector<int32_t>& points)
{
    for (size_t i = 0; i < items.size(); ++i)
        if (points[i] >= 0 && !Names(items[i], count))
            return false;
    return true;
}

/// Calls `face(begin, end, next)` for each face of `points` that has a corner: its corners run from `begin` to `end`,
/// and the next face begins at `next`, past the negative number that ends it, if one does.
template <class TFace>
void ForEachFace(const std::vector<int32_t>& points, TFace face)
{
    for (size_t begin = 0; begin < points.size();) {
        size_t end = begin;
        while (end < points.size() && points[end] >= 0)
            ++end;
        const size_t next = std::min(end + 1, points.size());
        if (end != begin)
            face(begin, end, next);
        begin = next;
    }
}

/// The kinds of item that a face loses, a bit for each; or that it is left out.
using TVerdict = uint8_t;
constexpr TVerdict LeftOut = 0xFF;

} // namespace

bool TFaceCheck::Keeps(std::span<const int32_t> points, size_t pointCount)
{
    const bool keeps = std::ranges::all_of(points, [pointCount](int32_t point) { return Names(point, pointCount); });
    if (!keeps)
        ++FLeftOutFaces;
    return keeps;
}

bool TFaceCheck::KeepsItems(TCornerItem kind, std::span<const int32_t> items, size_t count)
{
    const bool keeps = std::ranges::all_of(items, [count](int32_t item) { return Names(item, count); });
    if (!keeps)
        ++FLostItems[static_cast<size_t>(kind)];
    return keeps;
}

std::vector<TFaceLists> TFaceCheck::Apply(TFaceLists faces, const TCornerCounts& counts)
{
    std::vector<int32_t>& points = faces.Points;
    // A list that does not go with the points cannot say which of its items a face names: the faces lose it all.
    std::array<bool, CornerItemKinds> wholeListLost{};
    for (size_t kind = 0; kind < CornerItemKinds; ++kind)
        wholeListLost[kind] = !faces.Items[kind].empty() && faces.Items[kind].size() != points.size();

    // Most files name only what they have: that is seen without finding where each face ends.
    const auto itemsNamed = [&](size_t kind) {
        return faces.Items[kind].empty() ||
               (!wholeListLost[kind] && NamesOnly(faces.Items[kind], counts.Items[kind], points));
    };
    if (NamesOnly(points, counts.Points) && itemsNamed(0) && itemsNamed(1) && itemsNamed(2)) {
        std::vector<TFaceLists> kept;
        if (std::ranges::any_of(points, [](int32_t point) { return point >= 0; }))
            kept.push_back(std::move(faces));
        return kept;
    }

    // One bad number in a large model must not cost a copy of its lists: the faces of the largest set are kept in
    // the lists they came in, and only the others are copied out. So verdicts are not kept, but found again.
    const auto verdictOf = [&](size_t begin, size_t end) {
        if (!std::all_of(points.begin() + begin, points.begin() + end,
                         [&](int32_t point) { return Names(point, counts.Points); }))
            return LeftOut;
        TVerdict verdict = 0;
        for (size_t kind = 0; kind < CornerItemKinds; ++kind) {
            const std::vector<int32_t>& items = faces.Items[kind];
            if (items.empty())
                continue;
            if (wholeListLost[kind] || !std::all_of(items.begin() + begin, items.begin() + end,
                                                    [&](int32_t item) { return Names(item, counts.Items[kind]); }))
                verdict |= TVerdict(1u << kind);
        }
        return verdict;
    };

    // The sets of kinds lost, by their bits, the faces that lose nothing first, then in the order in which the sets
    // first occur; and how many numbers the faces of each take.
    std::vector<TVerdict> order = {0};
    std::vector<size_t> sizes = {0};
    std::optional<TVerdict> first;
    bool allAlike = true;
    ForEachFace(points, [&](size_t begin, size_t end, size_t next) {
        const TVerdict verdict = verdictOf(begin, end);
        if (verdict == LeftOut)
            ++FLeftOutFaces;
        else
            for (size_t kind = 0; kind < CornerItemKinds; ++kind)
                if (verdict & (1u << kind))
                    ++FLostItems[kind];
        allAlike &= !first || *first == verdict;
        first = first.value_or(verdict);
        if (verdict == LeftOut)
            return;
        const auto found = std::ranges::find(order, verdict);
        if (found == order.end()) {
            order.push_back(verdict);
            sizes.push_back(0);
        }
        sizes[std::ranges::find(order, verdict) - order.begin()] += next - begin;
    });

    std::vector<TFaceLists> kept;
    if (!first)
        return kept;
    // Faces that all lose the same keep their lists, but for those they lose.
    if (allAlike) {
        if (*first == LeftOut)
            return kept;
        for (size_t kind = 0; kind < CornerItemKinds; ++kind)
            if (*first & (1u << kind))
                faces.Items[kind] = {};
        kept.push_back(std::move(faces));
        return kept;
    }

    const size_t inPlace = std::ranges::max_element(sizes) - sizes.begin();
    const auto keepsKind = [&](size_t set, size_t kind) {
        return !faces.Items[kind].empty() && !(order[set] & (1u << kind));
    };
    kept.resize(order.size());
    for (size_t set = 0; set < order.size(); ++set)
        if (set != inPlace) {
            kept[set].Points.reserve(sizes[set]);
            for (size_t kind = 0; kind < CornerItemKinds; ++kind)
                if (keepsKind(set, kind))
                    kept[set].Items[kind].reserve(sizes[set]);
        }
    const auto setOf = [&](size_t begin, size_t end) -> std::optional<size_t> {
        const TVerdict verdict = verdictOf(begin, end);
        if (verdict == LeftOut)
            return std::nullopt;
        return std::ranges::find(order, verdict) - order.begin();
    };

    ForEachFace(points, [&](size_t begin, size_t end, size_t next) {
        const std::optional<size_t> set = setOf(begin, end);
        if (!set || *set == inPlace)
            return;
        const auto append = [&](std::vector<int32_t>& to, const std::vector<int32_t>& from) {
            to.insert(to.end(), from.begin() + begin, from.begin() + next);
        };
        append(kept[*set].Points, points);
        for (size_t kind = 0; kind < CornerItemKinds; ++kind)
            if (keepsKind(*set, kind))
                append(kept[*set].Items[kind], faces.Items[kind]);
    });

    // What a face moves over has been read: the faces before it were found already, and copied out above.
    size_t written = 0;
    ForEachFace(points, [&](size_t begin, size_t end, size_t next) {
        if (setOf(begin, end) != inPlace)
            return;
        const auto moveDown = [&](std::vector<int32_t>& list) {
            std::copy(list.begin() + begin, list.begin() + next, list.begin() + written);
        };
        moveDown(points);
        for (size_t kind = 0; kind < CornerItemKinds; ++kind)
            if (keepsKind(inPlace, kind))
                moveDown(faces.Items[kind]);
        written += next - begin;
    });
    points.resize(written);
    for (size_t kind = 0; kind < CornerItemKinds; ++kind) {
        if (keepsKind(inPlace, kind))
            faces.Items[kind].resize(written);
        else
            faces.Items[kind] = {};
    }
    kept[inPlace] = std::move(faces);

    std::erase_if(kept, [](const TFaceLists& lists) { return lists.Points.empty(); });
    return kept;
}

bool TFaceCheck::TookNothing() const
{
    return FLeftOutFaces == 0 && FTooFewCorners == 0 &&
           std::ranges::all_of(FLostItems, [](size_t count) { return count == 0; });
}

TFaceCheck& TFaceCheck::operator+=(const TFaceCheck& other)
{
    FLeftOutFaces += other.FLeftOutFaces;
    FTooFewCorners += other.FTooFewCorners;
    for (size_t kind = 0; kind < CornerItemKinds; ++kind)
        FLostItems[kind] += other.FLostItems[kind];
    return *this;
}

void WarnOfFacesLeftOut(std::string_view category, const TFaceCheck& check, const TFaceWording& wording)
{
    const auto where = [&](size_t count) {
        if (wording.First.empty())
            return std::string();
        return count == 1 ? FormatDot(" (in {})", wording.First) : FormatDot(" (the first in {})", wording.First);
    };
    if (const size_t count = check.LeftOutFaces(); count > 0)
        WritelnWarning(category, "Left out {} {}{} that name{} points that {} does not have{}", count, wording.Face,
                       count == 1 ? "" : "s", count == 1 ? "s" : "", wording.Owner, where(count));
    if (const size_t count = check.TooFewCorners(); count > 0)
        WritelnWarning(category, "Left out {} {}{} of fewer than {}", count, wording.Face, count == 1 ? "" : "s",
                       wording.Fewest);
    for (size_t kind = 0; kind < CornerItemKinds; ++kind)
        if (const size_t count = check.LostItems(static_cast<TCornerItem>(kind)); count > 0)
            WritelnWarning(category, "Left out the {} of {} {}{} that name{} {} that {} does not have{}",
                           ItemNames[kind], count, wording.Face, count == 1 ? "" : "s", count == 1 ? "s" : "",
                           ItemNames[kind], wording.Owner, where(count));
}

} // namespace tarn
