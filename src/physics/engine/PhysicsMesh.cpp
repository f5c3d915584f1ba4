/*
 * Gathers triangles that refer to vertices and normals added before them, then has Finish wrap
 * them for the engine, after which the mesh is closed to triangles.
 */
#include "physics/engine/Bullet.h"

namespace tarn {

TPhysicsMesh::TPhysicsMesh() = default;
TPhysicsMesh::~TPhysicsMesh() = default;

void TPhysicsMesh::AddTriangle(const std::array<uint32_t, 3>& vertices, const std::array<uint32_t, 3>& normals)
{
    Check(!IsFinished(), "A finished mesh takes no more triangles");
    for (int i = 0; i < 3; ++i)
        if (vertices[i] >= FVertices.size() || normals[i] >= FNormalCount)
            throw EError("Triangle of a physics mesh refers to vertex {} and normal {}, beyond the {} and {} there are",
                         vertices[i], normals[i], FVertices.size(), FNormalCount);
    FTriangles.push_back(vertices);
}

void TPhysicsMesh::Finish()
{
    if (IsFinished())
        return;
    // The engine reads the triangles where they are, as ints, and so takes as many as fit.
    Check(FTriangles.size() < size_t{std::numeric_limits<int>::max()} &&
              FVertices.size() < size_t{std::numeric_limits<int>::max()},
          "Too many triangles for a physics mesh");
    // The casts in TImpl need tightly packed elements of exactly these types.
    static_assert(sizeof(FVertices[0]) == 3 * sizeof(btScalar) && sizeof(FTriangles[0]) == 3 * sizeof(int));
    // The engine's array points into both vectors without copying them, so neither may grow or
    // move from here on.
    F = std::make_unique<TImpl>(FTriangles, FVertices);
}

} // namespace tarn
