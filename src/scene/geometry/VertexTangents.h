#pragma once

#include <cstddef>

namespace tarn {

class TAbstractGeometryNode;
class TElementWriter;
class TGeometryArrays;
class TVertexNormals;
class TVertexTexCoords;

/// Copies the geometry's tangents, or computes one for each face, fan or strip from its first triangle and the
/// coordinates of the texture unit. The arrays have their normals already.
void FillTangents(TElementWriter& writer, TGeometryArrays& arrays, TAbstractGeometryNode& geometry,
                  const TVertexNormals& normals, const TVertexTexCoords& texCoords, size_t textureUnit);

} // namespace tarn
