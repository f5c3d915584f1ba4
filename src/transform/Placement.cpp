/*
 * Converts points, directions and boxes between a transform's own space and its parent's. While
 * nothing but the translation has mattered, adding or subtracting it does the work. Otherwise the
 * conversions go through Transformation(), which rebuilds its matrices when a setter has marked
 * them out of date.
 */
#include "transform/Placement.h"

#include "math/TransformMatrices.h"

namespace tarn {

const TTransformation& TPlacement::Transformation() const
{
    if (!FTransformationValid) {
        // AppendTo multiplies onto what is there, so the old matrices must be reset first.
        FTransformation.Init();
        AppendTo(FTransformation);
        FTransformationValid = true;
    }
    return FTransformation;
}

void TPlacement::AppendTo(TTransformation& transformation) const
{
    if (FOnlyTranslation)
        transformation.Translate(FTranslation);
    else
        transformation.Multiply(FCenter, FRotation, FScale, FScaleOrientation, FTranslation);
}

float TPlacement::AverageScale() const
{
    return Approximate3DScale(FScale);
}

float TPlacement::AverageScale2D() const
{
    return Approximate2DScale(FScale.XY());
}

TVector3 TPlacement::PointToLocal(const TVector3& point) const
{
    return FOnlyTranslation ? point - FTranslation : Transformation().InverseTransform.MultPoint(point);
}

TVector2 TPlacement::PointToLocal(const TVector2& point) const
{
    // The point is taken to lie at Z = 0, and the Z of the result is dropped.
    return PointToLocal(Vector3(point, 0)).XY();
}

TVector3 TPlacement::PointToOutside(const TVector3& point) const
{
    return FOnlyTranslation ? point + FTranslation : Transformation().Transform.MultPoint(point);
}

TVector3 TPlacement::DirectionToLocal(const TVector3& direction) const
{
    return FOnlyTranslation ? direction : Transformation().InverseTransform.MultDirection(direction);
}

TBox3D TPlacement::BoxToLocal(const TBox3D& box) const
{
    // Under a rotation the result is the axis-aligned box around the turned one, so it can be
    // larger.
    return FOnlyTranslation ? box.Translate(-FTranslation) : box.Transform(Transformation().InverseTransform);
}

TBox3D TPlacement::BoxToOutside(const TBox3D& box) const
{
    return FOnlyTranslation ? box.Translate(FTranslation) : box.Transform(Transformation().Transform);
}

} // namespace tarn
