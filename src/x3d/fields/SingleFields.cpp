/*
 * Implements the fields that hold one value: the template for numbers, vectors and matrices, the
 * rotation's point transform, and the string field with its index into a table of words. A field
 * built from a `TFieldInfo` starts with the value of that info's default field. `Send` wraps the
 * new value in a short-lived field of the same type and passes it to `SendTemporary`. In a string
 * field the text and the word index must change together, so each setter here also renews the
 * index.
 */
#include "x3d/fields/SingleFields.h"

#include "base/Log.h"
#include "base/text/Strings.h"
#include "math/Directions.h"

#include <algorithm>
#include <limits>

namespace tarn {

namespace {

float MadeNonnegative(const TX3DField& field, float value)
{
    WritelnWarning("", "Setting float field {} to value < 0 (given: {:.2f}) is invalid", field.NiceName(), value);
    return -value;
}

int32_t MadeNonnegative(const TX3DField& field, int32_t value)
{
    WritelnWarning("", "Setting int32 field {} to value < 0 (given: {}) is invalid", field.NiceName(), value);
    // The lowest int32 has no positive counterpart, so it is raised by one before the negation: -5
    // gives 5, and -2147483648 gives 2147483647.
    return -std::max(value, -std::numeric_limits<int32_t>::max());
}

int DefaultWordIndex(const TFieldInfo& info)
{
    return info.Words ? static_cast<int>(info.DefaultNumbers[0]) : 0;
}

} // namespace

// The cast is unchecked, so `info` must describe a field of exactly this type. The default is
// copied without passing through `SetValue`, and so without its sign check.
template <class T, TFieldType FieldType>
TSimpleSingleField<T, FieldType>::TSimpleSingleField(const TFieldInfo& info)
    : TX3DField(info), FValue(static_cast<const TSimpleSingleField&>(info.Default()).FValue)
{}

template <class T, TFieldType FieldType>
void TSimpleSingleField<T, FieldType>::SetValue(const T& value)
{
    FValue = value;
    // Only float and int32 fields are checked for sign; a double is stored as it is, whatever the
    // flag says. A NaN passes too, as it does not compare below zero.
    if constexpr (std::is_same_v<T, float> || std::is_same_v<T, int32_t>)
        if (value < 0 && Info().Flags.Nonnegative)
            FValue = MadeNonnegative(*this, value);
}

template <class T, TFieldType FieldType>
void TSimpleSingleField<T, FieldType>::Send(const T& value, TPartialSend* partialSend)
{
    TSimpleSingleField carrier(value);
    SendTemporary(carrier, partialSend);
}

// The member templates are defined in this source file, so a further value type needs its own line
// here to link.
template class TSimpleSingleField<bool, TFieldType::SFBool>;
template class TSimpleSingleField<float, TFieldType::SFFloat>;
template class TSimpleSingleField<double, TFieldType::SFDouble>;
template class TSimpleSingleField<int32_t, TFieldType::SFLong>;
template class TSimpleSingleField<TVector2, TFieldType::SFVec2f>;
template class TSimpleSingleField<TVector3, TFieldType::SFVec3f>;
template class TSimpleSingleField<TVector4, TFieldType::SFVec4f>;
template class TSimpleSingleField<TVector4, TFieldType::SFRotation>;
template class TSimpleSingleField<TVector2Double, TFieldType::SFVec2d>;
template class TSimpleSingleField<TVector3Double, TFieldType::SFVec3d>;
template class TSimpleSingleField<TVector4Double, TFieldType::SFVec4d>;
template class TSimpleSingleField<TMatrix3, TFieldType::SFMatrix3f>;
template class TSimpleSingleField<TMatrix4, TFieldType::SFMatrix4f>;
template class TSimpleSingleField<TMatrix3Double, TFieldType::SFMatrix3d>;
template class TSimpleSingleField<TMatrix4Double, TFieldType::SFMatrix4d>;

static_assert(sizeof(TSFFloat) <= 16, "a value should start in the padding of its base class");

TVector3 TSFRotation::RotatedPoint(const TVector3& point) const
{
    if (Axis().IsZero()) {
        WritelnWarning("X3D", "SFRotation field ({}) specifies rotation around zero vector", NiceName());
        return point;
    }
    return RotatePointAroundAxisRad(RotationRad(), point, Axis());
}

TSFString::TSFString(const TFieldInfo& info)
    : TX3DField(info), FWordIndex(DefaultWordIndex(info)), FValue(static_cast<const TSFString&>(info.Default()).FValue)
{}

void TSFString::SetValue(std::string_view value)
{
    // An equal text keeps the present buffer, which other fields may share. The index is still
    // looked up, so an unknown word warns again.
    if (value != Value())
        FValue = TShared(std::string(value));
    UpdateWordIndex();
}

void TSFString::ShareValue(const TSFString& source)
{
    FValue = source.FValue;
    // A copy of a node would repeat the warnings that its original has given.
    if (Info().Words == source.Info().Words)
        FWordIndex = source.FWordIndex;
    else
        UpdateWordIndex();
}

void TSFString::Send(std::string_view value)
{
    TSFString carrier(value);
    SendTemporary(carrier);
}

// Only the index is normalised; the text stays as it was given. If the table is just "A" and "B",
// with no standard words, "b" warns, is found as "B" and gives index 1.
void TSFString::UpdateWordIndex()
{
    if (!Info().Words)
        return;
    const auto words = Info().Words->Words;
    if (const auto standard = Info().Words->FindAnySpelling(Value())) {
        FWordIndex = static_cast<int32_t>(*standard);
        return;
    }

    auto found = std::ranges::find(words, Value());
    if (found == words.end() && Info().Words->StandardWords.empty() &&
        std::ranges::all_of(words, [](auto word) { return word == UpperCase(word); })) {
        const std::string upper = UpperCase(Value());
        if (upper != Value())
            WritelnWarning("X3D", "Field \"{}\" value should be uppercase, but is not: \"{}\"", X3DName(), Value());
        found = std::ranges::find(words, upper);
    }

    if (found == words.end())
        WritelnWarning("X3D", "Unknown \"{}\" field value: \"{}\"", X3DName(), Value());
    // An unknown word falls back to the index of the default, so the index may not match the text.
    FWordIndex = found == words.end() ? DefaultWordIndex(Info()) : static_cast<int32_t>(found - words.begin());
}

} // namespace tarn
