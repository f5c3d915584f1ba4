/*
 * Builds the matrices that take eye space to clip space. TProjection::Matrix picks a builder by
 * projection type; the perspective and frustum builders start from the same depth and W rows and
 * then fill in X and Y, while the orthographic one sets its own rows and leaves W at 1.
 */
#include "math/Projection.h"

#include "base/Errors.h"

namespace tarn {
namespace {

/// How far off the axis the middle of a range is, in halves of its size.
float RelativeOffset(double begin, double size)
{
    // A range from -1 with size 4 has its middle at 1, half of its half-size 2, so this gives 0.5.
    // A range centred on 0 gives 0.
    return float((2 * begin + size) / size);
}

/// The depth and W rows that all perspective projections share.
TMatrix4 PerspectiveDepthMatrix(float zNear, float zFar)
{
    const float depth = zFar - zNear;

    TMatrix4 matrix;
    // With near 1 and far 3 this is -2 and the next entry -3: z = -1 gives -1 / 1 = -1, and z = -3
    // gives 3 / 3 = 1. For a far distance of 0 both entries take their limits as far grows without
    // bound.
    matrix(2, 2) = zFar == 0 ? -1 : float(-(double(zFar) + zNear) / depth);
    matrix(2, 3) = zFar == 0 ? -2 * zNear : float(-2.0 * zNear * zFar / depth);
    matrix(3, 2) = -1;
    return matrix;
}

} // namespace

TMatrix4 TProjection::Matrix(float aspectRatio) const
{
    switch (ProjectionType) {
    case TProjectionTypeCore::ptOrthographic: return OrthoProjectionMatrix(Dimensions, ProjectionNear, ProjectionFar);
    case TProjectionTypeCore::ptPerspective:
        return PerspectiveProjectionMatrixRad(PerspectiveAnglesRad.Y, aspectRatio, ProjectionNear, ProjectionFar);
    case TProjectionTypeCore::ptFrustum: return FrustumProjectionMatrix(Dimensions, ProjectionNear, ProjectionFar);
    }
    throw EInternalError("TProjection.Matrix:ProjectionType?");
}

TMatrix4 OrthoProjectionMatrix(const TFloatRectangle& dimensions, float zNear, float zFar)
{
    const float depth = zFar - zNear;

    TMatrix4 matrix;
    matrix(0, 0) = 2 / dimensions.Width;
    matrix(1, 1) = 2 / dimensions.Height;
    matrix(2, 2) = -2 / depth;
    matrix(0, 3) = -RelativeOffset(dimensions.Left, dimensions.Width);
    matrix(1, 3) = -RelativeOffset(dimensions.Bottom, dimensions.Height);
    matrix(2, 3) = float(-(double(zFar) + zNear) / depth);
    matrix(3, 3) = 1;
    return matrix;
}

TMatrix4 FrustumProjectionMatrix(const TFloatRectangle& dimensions, float zNear, float zFar)
{
    TMatrix4 matrix = PerspectiveDepthMatrix(zNear, zFar);
    matrix(0, 0) = 2 * zNear / dimensions.Width;
    matrix(1, 1) = 2 * zNear / dimensions.Height;
    // The offset sits in the Z column and is positive, unlike in the orthographic matrix, because
    // the division by W = -z turns it into a subtraction.
    matrix(0, 2) = RelativeOffset(dimensions.Left, dimensions.Width);
    matrix(1, 2) = RelativeOffset(dimensions.Bottom, dimensions.Height);
    return matrix;
}

TMatrix4 PerspectiveProjectionMatrixRad(float fieldOfViewY, float aspectRatio, float zNear, float zFar)
{
    const auto focalLength = float(TarnCoTan(fieldOfViewY / 2));

    TMatrix4 matrix = PerspectiveDepthMatrix(zNear, zFar);
    matrix(0, 0) = focalLength / aspectRatio;
    matrix(1, 1) = focalLength;
    return matrix;
}

TMatrix4 PerspectiveProjectionMatrixDeg(float fieldOfViewY, float aspectRatio, float zNear, float zFar)
{
    return PerspectiveProjectionMatrixRad(float(DegToRad(fieldOfViewY)), aspectRatio, zNear, zFar);
}

float AdjustViewAngleRadToAspectRatio(float firstViewAngleRad, float secondToFirstRatio)
{
    // The tangents of the half angles are proportional to the sizes, not the angles themselves: 90
    // degrees with a ratio of 0.5 gives about 53 degrees, not 45.
    return float(2 * std::atan(std::tan(firstViewAngleRad / 2.0) * secondToFirstRatio));
}

} // namespace tarn
