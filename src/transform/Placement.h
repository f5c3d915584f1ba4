#pragma once

#include "math/Box.h"
#include "math/Transformation.h"

namespace tarn {

/// Where a transform stands in its parent: the fields of an X3D Transform, and the conversions between the local space
/// and the one outside. Matrices are made on first use, and not at all for something that was only ever translated.
class TPlacement {
public:
    const TVector3& Center() const { return FCenter; }
    const TVector4& Rotation() const { return FRotation; }
    const TVector3& Scale() const { return FScale; }
    const TVector4& ScaleOrientation() const { return FScaleOrientation; }
    const TVector3& Translation() const { return FTranslation; }

    /// Each tells whether the value changed.
    bool SetCenter(const TVector3& center) { return Store(FCenter, center, center.IsPerfectlyZero()); }
    bool SetRotation(const TVector4& rotation) { return Store(FRotation, rotation, rotation.W == 0); }
    bool SetScale(const TVector3& scale) { return Store(FScale, scale, scale == TVector3(1, 1, 1)); }
    bool SetScaleOrientation(const TVector4& rotation) { return Store(FScaleOrientation, rotation, rotation.W == 0); }
    bool SetTranslation(const TVector3& translation) { return Store(FTranslation, translation, true); }

    /// Once false, false for good.
    bool OnlyTranslation() const { return FOnlyTranslation; }

    const TTransformation& Transformation() const;
    void AppendTo(TTransformation& transformation) const;

    float AverageScale() const;
    float AverageScale2D() const;

    TVector3 PointToLocal(const TVector3& point) const;
    TVector2 PointToLocal(const TVector2& point) const;
    TVector3 PointToOutside(const TVector3& point) const;
    /// Not normalized, so that a distance in units of the direction is the same in both spaces.
    TVector3 DirectionToLocal(const TVector3& direction) const;
    TBox3D BoxToLocal(const TBox3D& box) const;
    TBox3D BoxToOutside(const TBox3D& box) const;

private:
    template <class T>
    bool Store(T& field, const T& value, bool keepsOnlyTranslation)
    {
        if (std::memcmp(&field, &value, sizeof value) == 0)
            return false;
        field = value;
        FOnlyTranslation = FOnlyTranslation && keepsOnlyTranslation;
        FTransformationValid = false;
        return true;
    }

    TVector3 FCenter;
    TVector4 FRotation;
    TVector3 FScale{1, 1, 1};
    TVector4 FScaleOrientation;
    TVector3 FTranslation;
    bool FOnlyTranslation = true;
    mutable bool FTransformationValid = true;
    mutable TTransformation FTransformation;
};

} // namespace tarn
