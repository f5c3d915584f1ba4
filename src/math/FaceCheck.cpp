#include "math/FaceCheck.h"

#include "base/Log.h"
#include "base/text/Format.h"

#include <algorithm>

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

    struct TFace {
        size_t Begin;
        /// Past the negative number that ends it, if one does.
        size_t Next;
        TVerdict Verdict;
    };
    std::vector<TFace> verdicts;
    for (size_t begin = 0; begin < points.size();) {
        size_t end = begin;
        while (end < points.size() && points[end] >= 0)
            ++end;
        const size_t next = std::min(end + 1, points.size());
        if (end == begin) {
            begin = next;
            continue;
        }

        const std::span<const int32_t> corners(points.data() + begin, end - begin);
        TVerdict verdict = 0;
        if (!Keeps(corners, counts.Points))
            verdict = LeftOut;
        else
            for (size_t kind = 0; kind < CornerItemKinds; ++kind) {
                const std::vector<int32_t>& items = faces.Items[kind];
                if (items.empty())
                    continue;
                bool keeps = false;
                if (wholeListLost[kind])
                    ++FLostItems[kind];
                else
                    keeps = KeepsItems(static_cast<TCornerItem>(kind), std::span(items).subspan(begin, end - begin),
                                       counts.Items[kind]);
                if (!keeps)
                    verdict |= TVerdict(1u << kind);
            }
        verdicts.push_back({begin, next, verdict});
        begin = next;
    }

    std::vector<TFaceLists> kept;
    if (verdicts.empty())
        return kept;
    // Faces that all lose the same keep their lists, but for those they lose.
    if (std::ranges::all_of(verdicts, [&](const TFace& face) { return face.Verdict == verdicts.front().Verdict; })) {
        if (verdicts.front().Verdict == LeftOut)
            return kept;
        for (size_t kind = 0; kind < CornerItemKinds; ++kind)
            if (verdicts.front().Verdict & (1u << kind))
                faces.Items[kind] = {};
        kept.push_back(std::move(faces));
        return kept;
    }

    // The lists of each set of kinds lost, by its bits; the faces that lose nothing first.
    std::vector<TVerdict> order = {0};
    for (const TFace& face : verdicts)
        if (face.Verdict != LeftOut && std::ranges::find(order, face.Verdict) == order.end())
            order.push_back(face.Verdict);
    kept.resize(order.size());
    for (const TFace& face : verdicts) {
        if (face.Verdict == LeftOut)
            continue;
        TFaceLists& lists = kept[std::ranges::find(order, face.Verdict) - order.begin()];
        const auto append = [&](std::vector<int32_t>& to, const std::vector<int32_t>& from) {
            to.insert(to.end(), from.begin() + face.Begin, from.begin() + face.Next);
        };
        append(lists.Points, points);
        for (size_t kind = 0; kind < CornerItemKinds; ++kind)
            if (!faces.Items[kind].empty() && !(face.Verdict & (1u << kind)))
                append(lists.Items[kind], faces.Items[kind]);
    }
    std::erase_if(kept, [](const TFaceLists& lists) { return lists.Points.empty(); });
    return kept;
}

bool TFaceCheck::TookNothing() const
{
    return FLeftOutFaces == 0 && std::ranges::all_of(FLostItems, [](size_t count) { return count == 0; });
}

TFaceCheck& TFaceCheck::operator+=(const TFaceCheck& other)
{
    FLeftOutFaces += other.FLeftOutFaces;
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
    for (size_t kind = 0; kind < CornerItemKinds; ++kind)
        if (const size_t count = check.LostItems(static_cast<TCornerItem>(kind)); count > 0)
            WritelnWarning(category, "Left out the {} of {} {}{} that name{} {} that {} does not have{}",
                           ItemNames[kind], count, wording.Face, count == 1 ? "" : "s", count == 1 ? "s" : "",
                           ItemNames[kind], wording.Owner, where(count));
}

} // namespace tarn
