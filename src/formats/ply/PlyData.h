#pragma once

#include "base/Lists.h"
#include "formats/ply/PlyHeader.h"
#include "math/Vector.h"

namespace tarn {

/// The lists that the vertices have no properties for stay empty; at most one of the two kinds of colour is filled.
struct TPlyMesh {
    bool HasNormals = false;
    bool HasColors = false;
    bool HasAlpha = false;

    std::vector<TVector3> Points;
    std::vector<TVector3> Normals;
    std::vector<TVector3> Colors;
    std::vector<TVector4> ColorsWithAlpha;
    /// Each face ends in -1.
    TInt32List FaceIndexes;
    /// One for each face, when the faces have colours and the vertices have none.
    bool HasFaceColors = false;
    bool HasFaceAlpha = false;
    std::vector<TVector4> FaceColors;
};

/// Raises EReadError or EConvertError when the data is not what the header declares.
TPlyMesh ReadPlyData(const TPlyHeader& header);

} // namespace tarn
