#include "formats/gltf/import/Faces.h"

#include <algorithm>
#include <array>

namespace tarn {
namespace {

using TMode = TGltf::TMesh::TPrimitive::TMode;

/// Calls `face` with the corners of each triangle or segment that the indices of that mode make. False for a mode that
/// has no faces of points named by indices.
template <class TFace>
bool ForEachFace(TMode mode, std::span<const int32_t> indices, TFace face)
{
    const size_t count = indices.size();
    const auto triangle = [&](size_t a, size_t b, size_t c) { face(std::array{indices[a], indices[b], indices[c]}); };
    const auto segment = [&](size_t a, size_t b) { face(std::array{indices[a], indices[b]}); };

    using enum TGltf::TMesh::TPrimitive::TMode;
    switch (mode) {
    case Triangles:
        for (size_t i = 0; i + 2 < count; i += 3)
            triangle(i, i + 1, i + 2);
        return true;
    case TriangleStrip:
        // Every second triangle of a strip turns the other way round.
        for (size_t i = 0; i + 2 < count; ++i)
            i % 2 == 0 ? triangle(i, i + 1, i + 2) : triangle(i + 1, i, i + 2);
        return true;
    case TriangleFan:
        for (size_t i = 1; i + 1 < count; ++i)
            triangle(0, i, i + 1);
        return true;
    case Lines:
        for (size_t i = 0; i + 1 < count; i += 2)
            segment(i, i + 1);
        return true;
    case LineStrip:
    case LineLoop:
        for (size_t i = 0; i + 1 < count; ++i)
            segment(i, i + 1);
        if (mode == LineLoop && count > 2)
            segment(count - 1, 0);
        return true;
    case Points: return false;
    }
    return false;
}

} // namespace

std::optional<int32_t> RestartIndex(TGltf::TAccessor::TComponentType type)
{
    using enum TGltf::TAccessor::TComponentType;
    switch (type) {
    case UnsignedByte: return 0xFF;
    case UnsignedShort: return 0xFFFF;
    // Decoded as a signed number of the same bits.
    case UnsignedInt: return -1;
    default: return std::nullopt;
    }
}

std::optional<TGltfSoundFaces> SoundFaces(TMode mode, std::span<const int32_t> indices, int64_t pointCount,
                                          std::optional<int32_t> restart)
{
    const auto missing = [&](int32_t index) { return index < 0 || index >= pointCount || index == restart; };
    if (std::ranges::none_of(indices, missing))
        return std::nullopt;

    const bool triangles = mode == TMode::Triangles || mode == TMode::TriangleStrip || mode == TMode::TriangleFan;
    TGltfSoundFaces sound{triangles ? TMode::Triangles : TMode::Lines, {}};
    const bool hasFaces = ForEachFace(mode, indices, [&](const auto& corners) {
        if (std::ranges::find(corners, restart) != corners.end())
            ++sound.Restarting;
        else if (sound.PastThePoints.Keeps(corners, static_cast<size_t>(pointCount)))
            sound.Indices.insert(sound.Indices.end(), corners.begin(), corners.end());
    });
    if (!hasFaces)
        return std::nullopt;
    return sound;
}

} // namespace tarn
