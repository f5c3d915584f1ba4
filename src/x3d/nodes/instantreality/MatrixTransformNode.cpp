#include "x3d/nodes/instantreality/MatrixTransformNode.h"

#include "base/Log.h"
#include "math/TransformMatrices.h"

namespace tarn {

void ApplyNodeMatrix(TTransformation& transformation, const TMatrix4& matrix, const TX3DNode& node, TSaidOnce& warned)
{
    // The matrix is kept as the file gave it, so that it is written back whole.
    if (!IsAffineUpToScale(matrix) && warned.First())
        WritelnWarning("X3D",
                       "{}: the matrix is not affine, as its last row is {} and not 0 0 0 1: only its affine part is "
                       "applied, without the perspective",
                       node.NiceName(), matrix.Row(3).ToRawString());
    transformation.MultiplyMatrix(matrix);
}

} // namespace tarn
