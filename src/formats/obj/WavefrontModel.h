#pragma once

#include "base/Lists.h"
#include "formats/obj/WavefrontMaterial.h"

namespace tarn {

/// Consecutive faces that have the same material and the same kinds of index. Indexes count from 0, and each face
/// ends in -1; a kind that the faces lack has an empty list.
struct TWavefrontRun {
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
    std::vector<TWavefrontMaterial> Materials;
    std::vector<TWavefrontRun> Runs;
};

/// Reads an OBJ text, and the material libraries that it names relative to `baseUrl`. Raises EInvalidOBJFile or
/// EConvertError. A large text is read in pieces of about `pieceBytes` on all cores; the result does not depend on
/// their size.
TWavefrontModel ReadWavefrontModel(std::string_view text, std::string_view baseUrl,
                                   size_t pieceBytes = size_t{1} << 19);

} // namespace tarn
