#include "x3d/nodes/instantreality/MatrixTransformNode.h"

#include "math/NotAffine.h"

namespace tarn {

void ApplyNodeMatrix(TTransformation& transformation, const TMatrix4& matrix, const TX3DNode& node, TSaidOnce& warned)
{
    // The matrix is kept as the file gave it, so that it is written back whole.
    if (!warned.Said() && WarnIfNotAffine(matrix, "X3D", [&] { return node.NiceName() + ": the matrix"; }))
        warned.First();
    transformation.MultiplyMatrix(matrix);
}

} // namespace tarn
