#pragma once

#include "formats/gltf/document/Document.h"
#include "math/FaceCheck.h"

#include <optional>
#include <span>

namespace tarn {

/// The faces of an indexed primitive that name only points it has: for the triangle modes as separate triangles, of
/// the winding they had, and for the line modes as separate segments.
struct TGltfSoundFaces {
    TGltf::TMesh::TPrimitive::TMode Mode;
    std::vector<int32_t> Indices;
    /// Faces left out because they name the value that glTF reserves for restarting a primitive.
    size_t Restarting = 0;
    /// Faces left out because they name a point past the last.
    TFaceCheck PastThePoints;
};

/// The value that glTF reserves for restarting a primitive, as it is decoded, for an index of that component type.
std::optional<int32_t> RestartIndex(TGltf::TAccessor::TComponentType type);

/// None when every face names points that are there; `restart` is a value no face may use.
std::optional<TGltfSoundFaces> SoundFaces(TGltf::TMesh::TPrimitive::TMode mode, std::span<const int32_t> indices,
                                          int64_t pointCount, std::optional<int32_t> restart);

} // namespace tarn
