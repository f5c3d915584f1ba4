#pragma once

#include "x3d/nodes/rendering/AbstractGeometryNode.h"

#include <memory>
#include <tuple>
#include <unordered_map>

namespace tarn {

/// The blend of the joints of one vertex, as the shader makes it: that of the first joint for a vertex without weights.
/// A joint outside the matrices has no influence. Its last row sums the weights, by which a point it moves is divided.
TMatrix4 SkinMatrix(const TVector4& weights, const TVector4& joints, std::span<const TMatrix4> jointMatrices);

/// Bounds a mesh that a shader skins, in any pose, without skinning its points. A vertex goes where the weighted mean
/// of its joints carries it, which lies among the places to which each of them alone would carry it: so within the box
/// of the boxes, each carried by its joint, of the points that each joint moves.
class TSkinnedBounds {
public:
    /// Cannot bound the mesh when its weights and joints do not fit its points, or some weight is negative. An index
    /// that names no joint, below 0 or from `jointCount` up, has no weight, as in `SkinMatrix`.
    TSkinnedBounds(std::span<const TVector3> points, const TSkinWeightsJoints& skinning, size_t jointCount);

    /// For the matrices of the joints, from the bind pose to the present one. Nothing when the mesh cannot be bounded.
    std::optional<TBox3D> Posed(std::span<const TMatrix4> jointMatrices) const;

private:
    /// Indexed by joint, up to the last that moves a point.
    std::vector<TBox3D> FJointBoxes;
    /// The points that no joint moves.
    TBox3D FUnmoved;
    bool FBounded = false;
};

/// The bounds of the meshes of one skin, made once for all the shapes that skin the same points by the same weights
/// and joints, as the primitives of one glTF mesh do that share their accessors.
class TSkinnedBoundsCache {
public:
    /// Null when the shape's points or influences are not whole fields, which are then bounded apart.
    std::shared_ptr<const TSkinnedBounds> Bounds(const TCoordinates& coordinates, const TSkinWeightsJoints& skinning,
                                                 size_t jointCount);

private:
    /// The bounds hold the fields' values, so that the arrays that the key names live while they do: an edit of a
    /// field then gives it another array, never new values in the old one.
    struct TEntry {
        TEntry(const TCoordinates& coordinates, const TSkinWeightsJoints& skinning, size_t jointCount);

        TMFVec3f Points;
        TMFVec4f Weights;
        TMFLong Joints;
        TSkinnedBounds Bounds;
    };
    using TKey = std::tuple<const void*, const void*, const void*, size_t>;
    struct THash {
        size_t operator()(const TKey& key) const;
    };

    /// Forgets the entries that no shape holds any more.
    void Purge();

    std::unordered_map<TKey, std::weak_ptr<const TEntry>, THash> FEntries;
    size_t FLiveEntriesAtLastPurge = 0;
};

} // namespace tarn
