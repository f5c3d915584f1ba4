#pragma once

#include "math/Box.h"
#include "scene/geometry/GeometryArrays.h"

// What the renderer needs for the texture coordinates that it generates.

namespace tarn {

class TAbstractGeometryNode;
class TProjectedTextureCoordinateNode;
class TTextureCoordinateGeneratorNode;
class TX3DGraphTraverseState;

/// Whether the main texture has a 3D texture on that unit.
bool IsTexture3D(const TX3DGraphTraverseState& state, size_t textureUnit);

/// For the "mode" of a TextureCoordinateGenerator. An unknown one warns and gives tgCoord.
TTextureCoordinateGeneration GenerationOfMode(std::string_view mode, const TX3DGraphTraverseState& state,
                                              size_t textureUnit);

// Along an axis on which the box has no size, the coordinate is 0.

/// S runs from 0 to 1 along the axis that the geometry picks, and T at the same scale along its second.
TTextureGenerationVectors Bounds2DPlanes(const TBox3D& box, TAbstractGeometryNode& geometry);
/// Each coordinate runs from 0 to 1, the third against Z.
TTextureGenerationVectors Bounds3DPlanes(const TBox3D& box);

// Empty, after a warning, when the node names no projector.

TProjectorMatrixFunction GetProjectorMatrixFunction(const TTextureCoordinateGeneratorNode& generator);
TProjectorMatrixFunction GetProjectorMatrixFunction(const TProjectedTextureCoordinateNode& projected);

} // namespace tarn
