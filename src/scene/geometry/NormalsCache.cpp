/*
 * Makes the normals of one shape on demand and keeps the latest result. Each public method
 * describes its call by a kind, a winding and an angle, and gives Cached a lambda that runs only
 * when this description differs from the stored one. The geometry and the state take no part in
 * the comparison, so a change in either goes unnoticed until Clear. All kinds share one member, so
 * a request of another kind changes what an earlier returned reference shows.
 */
#include "scene/geometry/NormalsCache.h"

#include "base/Log.h"
#include "scene/ShapeLogging.h"
#include "scene/geometry/FaceHints.h"
#include "scene/geometry/Normals.h"
#include "x3d/nodes/rendering/AbstractGeometryNode.h"

namespace tarn {

const TPointNormals& TNormalsCache::Cached(const TRequest& request, std::string_view logMessage, auto calculate)
{
    if (FRequest != request) {
        if (LogShapeDetails)
            WritelnLog("Normals", logMessage);

        // FRequest is empty from here until the new normals are in place, so if calculate throws,
        // the next request calculates again.
        Clear();
        // Smooth normals bring the first point of their stretch; a plain list is wrapped as one
        // that begins at 0.
        if constexpr (std::is_same_v<decltype(calculate()), TPointNormals>)
            FNormals = calculate();
        else
            FNormals = {0, calculate()};
        FRequest = request;
    }
    return FNormals;
}

const TPointNormals& TNormalsCache::NormalsSmooth(TAbstractGeometryNode& geometry, const TX3DGraphTraverseState& state,
                                                  bool fromCcw)
{
    // The angle has no meaning here; a fixed 0 lets equal requests compare equal.
    return Cached({TKind::ncSmooth, fromCcw, 0}, "Calculating shape smooth normals",
                  [&] { return CreateSmoothNormalsCoordinateNode(geometry, state, fromCcw); });
}

const TVector3List& TNormalsCache::NormalsFlat(TAbstractGeometryNode& geometry, const TX3DGraphTraverseState& state,
                                               bool fromCcw)
{
    return Cached({TKind::ncFlat, fromCcw, 0}, "Calculating shape flat normals",
                  [&] {
                      return CreateFlatNormals(geometry.CoordIndexField()->Items(),
                                               geometry.InternalCoordinates(state).Points, fromCcw,
                                               FaceHintsOf(geometry, state).Convex);
                  })
        .Items;
}

const TVector3List& TNormalsCache::NormalsCreaseAngle(TAbstractGeometryNode& geometry,
                                                      const TX3DGraphTraverseState& state, bool fromCcw,
                                                      float creaseAngle)
{
    // The angle is compared exactly: the slightest change calculates anew.
    return Cached({TKind::ncCreaseAngle, fromCcw, creaseAngle}, "Calculating shape CreaseAngle normals",
                  [&] {
                      return CreateNormals(geometry.CoordIndexField()->Items(),
                                           geometry.InternalCoordinates(state).Points, creaseAngle, fromCcw,
                                           FaceHintsOf(geometry, state).Convex);
                  })
        .Items;
}

} // namespace tarn
