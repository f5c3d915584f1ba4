#pragma once

#include "math/Matrix.h"
#include "math/Vector.h"
#include "x3d/fields/Field.h"
#include "x3d/fields/Shared.h"

namespace tarn {

/// A field that holds one boolean, number, vector or matrix.
template <class T, TFieldType FieldType>
class TSimpleSingleField : public TX3DField {
public:
    using TValue = T;
    using TArgument = T;
    static constexpr TFieldType StaticType = FieldType;

    TSimpleSingleField() : TX3DField(FieldType) {}
    explicit TSimpleSingleField(const T& value) : TX3DField(FieldType), FValue(value) {}
    explicit TSimpleSingleField(const TFieldInfo& info);

    const T& Value() const { return FValue; }
    /// A field that must not be negative warns and stores the absolute value.
    void SetValue(const T& value);

    using TX3DField::Send;
    void Send(const T& value, TPartialSend* partialSend = nullptr);

protected:
    explicit TSimpleSingleField(TFieldType type) : TX3DField(type) {}

private:
    T FValue{};
};

using TSFBool = TSimpleSingleField<bool, TFieldType::SFBool>;
using TSFFloat = TSimpleSingleField<float, TFieldType::SFFloat>;
using TSFDouble = TSimpleSingleField<double, TFieldType::SFDouble>;
using TSFLong = TSimpleSingleField<int32_t, TFieldType::SFLong>;
using TSFVec2f = TSimpleSingleField<TVector2, TFieldType::SFVec2f>;
using TSFVec3f = TSimpleSingleField<TVector3, TFieldType::SFVec3f>;
using TSFVec4f = TSimpleSingleField<TVector4, TFieldType::SFVec4f>;
using TSFVec2d = TSimpleSingleField<TVector2Double, TFieldType::SFVec2d>;
using TSFVec3d = TSimpleSingleField<TVector3Double, TFieldType::SFVec3d>;
using TSFVec4d = TSimpleSingleField<TVector4Double, TFieldType::SFVec4d>;
using TSFMatrix3f = TSimpleSingleField<TMatrix3, TFieldType::SFMatrix3f>;
using TSFMatrix4f = TSimpleSingleField<TMatrix4, TFieldType::SFMatrix4f>;
using TSFMatrix3d = TSimpleSingleField<TMatrix3Double, TFieldType::SFMatrix3d>;
using TSFMatrix4d = TSimpleSingleField<TMatrix4Double, TFieldType::SFMatrix4d>;

using TSFTime = TRenamedField<TSFDouble, TFieldType::SFTime>;
using TSFInt32 = TRenamedField<TSFLong, TFieldType::SFInt32>;
using TSFColor = TRenamedField<TSFVec3f, TFieldType::SFColor>;
using TSFColorRGBA = TRenamedField<TSFVec4f, TFieldType::SFColorRGBA>;
using TSFMatrix = TRenamedField<TSFMatrix4f, TFieldType::SFMatrix>;

/// The value is the axis, of any length, in X, Y and Z, and the angle in radians in W.
class TSFRotation : public TSimpleSingleField<TVector4, TFieldType::SFRotation> {
public:
    using TSimpleSingleField::TSimpleSingleField;

    TVector3 Axis() const { return Value().XYZ(); }
    float RotationRad() const { return Value().W; }

    /// With a zero axis it warns and leaves the point where it is.
    TVector3 RotatedPoint(const TVector3& point) const;
};

class TSFString : public TX3DField {
public:
    using TValue = std::string;
    using TArgument = std::string_view;
    static constexpr TFieldType StaticType = TFieldType::SFString;

    TSFString() : TX3DField(StaticType) {}
    explicit TSFString(std::string_view value) : TX3DField(StaticType), FValue(std::string(value)) {}
    explicit TSFString(const TFieldInfo& info);

    const std::string& Value() const { return FValue.Get(); }
    void SetValue(std::string_view value);
    void ShareValue(const TSFString& source);

    using TX3DField::Send;
    void Send(std::string_view value);

protected:
    /// Meaningful only with a word table; it fills room that the base class leaves free.
    int32_t FWordIndex = 0;

private:
    void UpdateWordIndex();

    TShared<std::string> FValue;
};

/// An SFString that should be one of the words of `Info().Words`. Any other text is kept as given, with a warning, and
/// counts as the default word.
class TSFStringEnum : public TSFString {
public:
    explicit TSFStringEnum(const TFieldInfo& info) : TSFString(info) {}

    int EnumValue() const { return FWordIndex; }
    void SetEnumValue(int index) { SetValue(Info().Words->Words[index]); }
    void SendEnumValue(int index) { Send(Info().Words->Words[index]); }
};

} // namespace tarn
