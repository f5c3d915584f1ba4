#pragma once

#include "math/Matrix.h"
#include "math/Vector.h"

#include <vector>

namespace tarn {

/// A chain of transformations together with its inverse, which is kept step by step. It starts as the identity;
/// each step that is appended applies to points before the earlier ones.
struct TTransformation {
    /// From the innermost coordinate system to the outermost.
    TMatrix4 Transform = TMatrix4::Identity();

    /// Leaves out the steps that have no inverse, such as a scale near zero.
    TMatrix4 InverseTransform = TMatrix4::Identity();

    /// The product of the approximate scales of all steps.
    float Scale = 1;

    /// Every step is known to have scaled all axes alike.
    bool UniformScale = true;

    void Init() { *this = {}; }

    void Translate(const TVector3& translation);

    /// Appends what an X3D Transform node with these fields does.
    void Multiply(const TVector3& center, const TVector4& rotation, const TVector3& scale,
                  const TVector4& scaleOrientation, const TVector3& translation);
    void Multiply(const TVector4& rotation, const TVector3& scale, const TVector3& translation);

    /// A matrix that is not affine is taken by its AffinePart, so that every point and direction of the chain can
    /// still be transformed, and boxes, rays and normals with them.
    void MultiplyMatrix(const TMatrix4& matrix);

    /// Keeps only the translation and the rotation.
    void ScaleToIdentity();
};

using TTransformationList = std::vector<TTransformation>;

} // namespace tarn
