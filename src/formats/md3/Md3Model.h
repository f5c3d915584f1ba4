#pragma once

#include "base/Errors.h"
#include "math/Matrix.h"

#include <vector>

namespace tarn {

struct EInvalidMD3 : EError {
    using EError::EError;
};

/// A place in one frame to which another model can be attached.
struct TMd3Tag {
    std::string Name;
    TVector3 Origin;
    TMatrix3 Orientation;
};

struct TMd3Surface {
    std::string Name;
    /// Of the first shader; empty when there is none.
    std::string ShaderName;
    size_t ShadersAfterFirst = 0;
    std::vector<std::array<int32_t, 3>> Triangles;
    /// With T growing upwards.
    std::vector<TVector2> TextureCoords;
    /// The vertices of each frame.
    std::vector<std::vector<TVector3>> Frames;
};

struct TMd3Model {
    std::string Name;
    size_t NumFrames = 0;
    size_t NumTags = 0;
    std::vector<TMd3Surface> Surfaces;
    /// Frame by frame.
    std::vector<TMd3Tag> Tags;
    /// Numbers of the tags and the texture coordinates that were infinite or not a number, which are read as 0.
    size_t NonFinite = 0;
    /// Over all surfaces and frames. The normals that the vertices bring are not read: the faces give them.
    size_t VertexCount = 0;
    /// A surface is drawn with its first shader alone.
    size_t ShadersAfterFirst = 0;

    const TMd3Tag& Tag(size_t frame, size_t index) const { return Tags[frame * NumTags + index]; }
};

/// Throws `EInvalidMD3`, and `EReadError` for a table that reaches past the end.
TMd3Model ReadMd3(std::string_view bytes);

} // namespace tarn
