#pragma once

#include "base/Lists.h"
#include "formats/obj/WavefrontMaterial.h"

#include <limits>

namespace tarn {

/// What no colour of a file is: the colours of its vertices are finite.
constexpr TVector3 NoVertexColor{-std::numeric_limits<float>::infinity(), 0, 0};

/// What the lines of a run draw: faces ("f"), polylines ("l") or points ("p").
enum class TWavefrontElement : uint8_t { Faces, Lines, Points };
constexpr size_t WavefrontElements = 3;

/// Consecutive faces, lines or points that have the same material and the same kinds of index. Indexes count from 0,
/// and each face or line ends in -1, as each point does; a kind that they lack has an empty list. Lines and points
/// have only the indexes of their vertices.
struct TWavefrontRun {
    TWavefrontElement Element = TWavefrontElement::Faces;
    /// Index in the model's materials.
    std::optional<size_t> Material;
    TInt32List VertIndices;
    TInt32List TexCoordIndices;
    TInt32List NormalIndices;
};

struct TWavefrontModel {
    std::vector<TVector3> Verts;
    std::vector<TVector2> TexCoords;
    std::vector<TVector3> Normals;
    /// One for each of `Verts`, when the file gives a colour that is not white to one of them; else empty. The
    /// vertices that it gives none have NoVertexColor.
    std::vector<TVector3> Colors;
    std::vector<TWavefrontMaterial> Materials;
    std::vector<TWavefrontRun> Runs;
};

/// Reads an OBJ text, and the material libraries that it names relative to `baseUrl`. Raises EInvalidOBJFile or
/// EConvertError. A large text is read in pieces of about `pieceBytes` on all cores; the result does not depend on
/// their size.
TWavefrontModel ReadWavefrontModel(std::string_view text, std::string_view baseUrl,
                                   size_t pieceBytes = size_t{1} << 19);

} // namespace tarn
