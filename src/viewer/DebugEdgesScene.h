#pragma once

#include "viewer/InternalScene.h"
#include "x3d/graph/NodePtr.h"

#include <optional>
#include <vector>

namespace tarn {

class TCoordinateNode;

/// The edges of another scene that tell its shape: thick blue borders that meet nothing, thin white ones that meet a
/// border of another shape, and the yellow outline that the main camera of this scene's world sees.
///
/// The borders, and what the outline is made from, are kept until the geometry of the source scene changes; the outline
/// alone follows the camera. Lines are in the source scene's coordinates.
class TDebugEdgesScene : public TInternalScene {
public:
    TDebugEdgesScene();
    ~TDebugEdgesScene() override;

    /// Brings the lines up to date with `source`. Without a main camera the lines stay as they are.
    void UpdateEdges(TTarnScene& source);

    /// Two by two, the segments shown.
    const std::vector<TVector3>& BorderPoints() const;
    const std::vector<TVector3>& BorderMatchingPoints() const;
    const std::vector<TVector3>& SilhouettePoints() const;

    /// How many times the edges were gathered from the source; for the tests.
    size_t EdgesRebuilds() const { return FEdgesRebuilds; }

private:
    /// A manifold edge, with the places of its two triangles in FPlanes.
    struct TSharedEdge {
        TVector3 V0;
        TVector3 V1;
        uint32_t Triangle0;
        uint32_t Triangle1;
    };
    /// What the edges were gathered from.
    struct TSource {
        const TTarnScene* Scene = nullptr;
        uint64_t GeometryStateId = 0;
        uint64_t ShapesHash = 0;

        bool operator==(const TSource&) const = default;
    };

    void GatherEdges(TTarnScene& source);
    void UpdateSilhouette(const TVector3& observer);

    TNodePtr<TCoordinateNode> FBorderCoord;
    TNodePtr<TCoordinateNode> FBorderMatchingCoord;
    TNodePtr<TCoordinateNode> FSilhouetteCoord;

    std::optional<TSource> FSource;
    std::optional<TVector3> FObserver;
    size_t FEdgesRebuilds = 0;
    /// The plane of each triangle that casts shadows, not normalized.
    std::vector<TVector4> FPlanes;
    std::vector<TSharedEdge> FSharedEdges;
    /// Kept between frames so that moving the camera reuses them.
    std::vector<bool> FFacing;
    std::vector<TVector3> FSilhouette;
};

} // namespace tarn
