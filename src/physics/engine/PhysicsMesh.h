#pragma once

#include "math/Vector.h"

#include <array>
#include <memory>
#include <vector>

namespace tarn {

/// Triangles for a mesh shape, in the shape's frame. Vertices are kept as they come, duplicates and all.
class TPhysicsMesh {
public:
    struct TImpl;

    TPhysicsMesh();
    ~TPhysicsMesh();

    void AddVertex(const TVector3& vertex) { FVertices.push_back(vertex); }
    /// The engine does not use normals, as both sides of a triangle collide: only their number is kept, for the
    /// triangles to refer to.
    void AddNormal(const TVector3&) { ++FNormalCount; }
    /// Raises EError for an index outside the vertices or the normals.
    void AddTriangle(const std::array<uint32_t, 3>& vertices, const std::array<uint32_t, 3>& normals);

    size_t VertexCount() const { return FVertices.size(); }
    size_t TriangleCount() const { return FTriangles.size(); }

    /// Builds the search structure. No triangle may be added after it.
    void Finish();
    bool IsFinished() const { return F != nullptr; }

    TImpl& Impl() const { return *F; }

private:
    std::vector<TVector3> FVertices;
    size_t FNormalCount = 0;
    std::vector<std::array<uint32_t, 3>> FTriangles;
    std::unique_ptr<TImpl> F;
};

} // namespace tarn
