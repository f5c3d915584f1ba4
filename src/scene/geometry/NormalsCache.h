#pragma once

#include "scene/geometry/Normals.h"

#include <optional>

namespace tarn {

class TAbstractGeometryNode;
class TX3DGraphTraverseState;

/// The generated normals of one shape (see Normals.h). It holds the kind that was asked for last, so a result is valid
/// until another request or `Clear`. The owner clears it when the geometry changes.
class TNormalsCache {
public:
    /// Those of the stretch of points that the shape uses.
    const TPointNormals& NormalsSmooth(TAbstractGeometryNode& geometry, const TX3DGraphTraverseState& state,
                                       bool fromCcw);

    // For geometry with a coordinate index.

    const TVector3List& NormalsFlat(TAbstractGeometryNode& geometry, const TX3DGraphTraverseState& state, bool fromCcw);
    const TVector3List& NormalsCreaseAngle(TAbstractGeometryNode& geometry, const TX3DGraphTraverseState& state,
                                           bool fromCcw, float creaseAngle);

    void Clear() { *this = {}; }

private:
    enum class TKind : uint8_t { ncSmooth, ncFlat, ncCreaseAngle };

    struct TRequest {
        TKind Kind;
        bool FromCcw;
        float CreaseAngle;

        bool operator==(const TRequest&) const = default;
    };

    const TPointNormals& Cached(const TRequest& request, std::string_view logMessage, auto calculate);

    /// Those of all points from the first, but for smooth normals.
    TPointNormals FNormals;
    std::optional<TRequest> FRequest;
};

} // namespace tarn
