#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// The one rule for the numbers that the corners of faces give, which every reader of a model follows: a face that names
// a point that is not there is left out; one whose points are all there, but that names a texture coordinate, a normal
// or a colour that is not, keeps its points and loses only that kind of item. A negative number names nothing, as one
// past the last item does. The X3D geometry follows the same rule, though a face that loses an item is drawn there with
// what a face without it would have.

namespace tarn {

/// What a corner may name besides its point, each kind from a list of its own.
enum class TCornerItem : uint8_t { TexCoord, Normal, Color };
constexpr size_t CornerItemKinds = 3;

/// Faces as X3D indexes them: a negative number ends each face, at the same places in each list that is not empty.
/// The list of a kind that the faces do not name is empty.
struct TFaceLists {
    std::vector<int32_t> Points;
    /// By TCornerItem.
    std::array<std::vector<int32_t>, CornerItemKinds> Items;

    std::vector<int32_t>& operator[](TCornerItem kind) { return Items[static_cast<size_t>(kind)]; }
    const std::vector<int32_t>& operator[](TCornerItem kind) const { return Items[static_cast<size_t>(kind)]; }
};

/// How many items of each kind there are to name.
struct TCornerCounts {
    size_t Points = 0;
    /// By TCornerItem; those of a kind whose list is empty do not matter.
    std::array<size_t, CornerItemKinds> Items{};
};

/// Checks faces by the rule, and counts what it took from them, to be told of in one warning of each kind.
class TFaceCheck {
public:
    /// Whether a face of these points is kept: false, and counted, when one of them names none of `pointCount`.
    bool Keeps(std::span<const int32_t> points, size_t pointCount);
    /// Whether a kept face keeps its items of a kind, which its corners name in `items`: false, and counted, when one
    /// of them names none of `count`.
    bool KeepsItems(TCornerItem kind, std::span<const int32_t> items, size_t count);

    /// The faces that the rule keeps. The first lists hold the faces that keep all that they name, in their order;
    /// after them come, for each set of kinds that faces lose, those faces without the lists of that set, in the
    /// order in which the sets first occur. Lists that would have no face are left out, so there may be none.
    std::vector<TFaceLists> Apply(TFaceLists faces, const TCornerCounts& counts);

    /// Faces left out, as they name points that are not there.
    size_t LeftOutFaces() const { return FLeftOutFaces; }
    /// Faces that were kept without their items of that kind.
    size_t LostItems(TCornerItem kind) const { return FLostItems[static_cast<size_t>(kind)]; }
    bool TookNothing() const;

    /// Counts a face left out for a reason of the reader's own, which it tells of with these.
    void CountLeftOut(size_t faces = 1) { FLeftOutFaces += faces; }
    /// Counts faces left out as they have too few corners to be one, which are told of in words of their own.
    void CountTooFewCorners(size_t faces) { FTooFewCorners += faces; }
    size_t TooFewCorners() const { return FTooFewCorners; }
    TFaceCheck& operator+=(const TFaceCheck& other);

private:
    size_t FLeftOutFaces = 0;
    size_t FTooFewCorners = 0;
    std::array<size_t, CornerItemKinds> FLostItems{};
};

/// How the warnings of a check name what they count.
struct TFaceWording {
    /// A face, in the singular; an "s" makes it plural.
    std::string_view Face = "face";
    /// What does not have the items.
    std::string_view Owner = "the file";
    /// Where the first of them is, when that helps to find them.
    std::string_view First = {};
    /// The fewest corners that a face has.
    std::string_view Fewest = "three corners";
};

/// Says what a check took, in the one wording that all readers share: a warning for the faces left out, one for those
/// of too few corners, and one for each kind of item that faces lost. Says nothing of what it did not take.
void WarnOfFacesLeftOut(std::string_view category, const TFaceCheck& check, const TFaceWording& wording = {});

} // namespace tarn
