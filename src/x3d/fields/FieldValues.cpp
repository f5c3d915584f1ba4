// The operations of a field that depend on the type of its value.

#include "base/Lists.h"
#include "math/NonFinite.h"
#include "math/Quaternion.h"
#include "x3d/fields/VisitField.h"

#include <algorithm>
#include <cmath>

namespace tarn {

namespace {

template <class TField>
concept ListField = requires
{
    typename TField::TItem;
};

/// Floating-point numbers, and the vectors and matrices made of them.
template <class T>
concept Continuous = std::floating_point<T> || std::floating_point<typename T::TScalar>;

// A class without a `TValue`, or without a `TItem`, merely fails that half of the test and is no
// compile error, so the one concept serves single values and lists alike.
template <class TField>
concept ContinuousField = Continuous<typename TField::TValue> || Continuous<typename TField::TItem>;

template <class TField, class... TCandidates>
constexpr bool IsOneOf = (std::is_same_v<TField, TCandidates> || ...);

// A plain number is mixed in double and converted back at the end. For a vector or matrix `amount`
// is first narrowed to its scalar, so 0.1 becomes 0.1f for a float vector.
template <Continuous T>
T Interpolate(double amount, const T& from, const T& to)
{
    if constexpr (std::floating_point<T>)
        return static_cast<T>(Lerp<double>(amount, from, to));
    else
        return Lerp(static_cast<typename T::TScalar>(amount), from, to);
}

template <class T>
bool NearlyEqual(const T& a, const T& b)
{
    if constexpr (Continuous<T>)
        return a == b || SameValue(a, b);
    else
        return a == b;
}

// Lists that share one array are equal without a look at their items, so a copy that still shares
// a NaN equals its source. The last branch also wants the same Nonnegative flag: 1.0 with it
// differs from 1.0 without.
template <class TField>
bool NearlyEqualValues(const TField& a, const TField& b)
{
    if constexpr (ListField<TField>)
        return a.SharesValueWith(b) || std::ranges::equal(a.Items(), b.Items(), NearlyEqual<typename TField::TItem>);
    else if constexpr (IsOneOf<TField, TMFNode>)
        return std::ranges::equal(a.Items(), b.Items());
    else if constexpr (IsOneOf<TField, TSFImage>)
        return true;
    else if constexpr (IsOneOf<TField, TSFBitMask>)
        return a.Value() == b.Value() && a.FlagNames() == b.FlagNames();
    else
        return NearlyEqual(a.Value(), b.Value()) && a.Info().Flags.Nonnegative == b.Info().Flags.Nonnegative;
}

// Errs towards false: images and bit masks are not compared at all, so a caller must read false as
// "perhaps different".
template <class TField>
bool SameValuesExactly(const TField& a, const TField& b)
{
    // A list of strings is a list field too, so it must be caught before the next branch, which
    // hands its items to `PerfectlyEquals`.
    if constexpr (IsOneOf<TField, TMFString, TMFNode>)
        return std::ranges::equal(a.Items(), b.Items());
    else if constexpr (ListField<TField>)
        return PerfectlyEquals(a.Items(), b.Items());
    else if constexpr (IsOneOf<TField, TSFMatrix3f, TSFMatrix4f, TSFMatrix3d, TSFMatrix4d>)
        return PerfectlyEquals(a.Value(), b.Value());
    else if constexpr (IsOneOf<TField, TSFImage, TSFBitMask>)
        return false;
    else
        return a.Value() == b.Value();
}

// A matrix, known by its `TColumn`, is tested column by column through this same function. One
// infinity or NaN anywhere fails the whole value.
template <Continuous T>
bool IsFinite(const T& value)
{
    if constexpr (std::floating_point<T>)
        return std::isfinite(value);
    else if constexpr (requires { typename T::TColumn; })
        return std::ranges::all_of(value.Data, IsFinite<typename T::TColumn>);
    else
        return std::all_of(value.Data(), value.Data() + T::Dimensions, [](auto item) { return std::isfinite(item); });
}

} // namespace

bool TX3DField::HoldsFiniteNumbers() const
{
    return VisitField(*this, []<class TField>(const TField& field) {
        if constexpr (!ContinuousField<TField>)
            return true;
        else if constexpr (ListField<TField>)
            return std::ranges::all_of(field.Items(), IsFinite<typename TField::TItem>);
        else
            return IsFinite(field.Value());
    });
}

namespace {

// Works on single components, so the good ones of a vector survive: (1, NaN, 3) with the default
// (0, 5, 0) becomes (1, 5, 3), and `count` is told of the 5 alone.
template <Continuous T>
void KeepDefaultOfNonFinite(T& value, const T& byDefault, TNonFiniteCount& count)
{
    if constexpr (std::floating_point<T>) {
        if (!std::isfinite(value)) {
            value = byDefault;
            count.KeepDefault(byDefault);
        }
    } else if constexpr (requires { typename T::TColumn; }) {
        for (size_t i = 0; i < std::size(value.Data); ++i)
            KeepDefaultOfNonFinite(value.Data[i], byDefault.Data[i], count);
    } else {
        for (int i = 0; i < T::Dimensions; ++i)
            KeepDefaultOfNonFinite(value[i], byDefault[i], count);
    }
}

} // namespace

TNonFiniteCount TX3DField::ReplaceNonFiniteNumbers()
{
    // Leaves early because `EditItems` below would end the sharing of the array, and forget what
    // was warned of, even for a list with nothing to replace.
    if (HoldsFiniteNumbers())
        return {};
    const TX3DField* defaultField = DefaultValue();
    return VisitField(*this, [&]<class TField>(TField& field) -> TNonFiniteCount {
        if constexpr (!ContinuousField<TField>) {
            return {};
        } else if constexpr (ListField<TField>) {
            return {.ReadAsZero = ZeroNonFinite(field.EditItems())};
        } else {
            using TValue = typename TField::TValue;
            TValue value = field.Value();
            TNonFiniteCount count;
            // Without a default field, a value-initialized `TValue` takes its place. The cast
            // relies on the default having the class of this field.
            KeepDefaultOfNonFinite(value, defaultField ? static_cast<const TField&>(*defaultField).Value() : TValue(),
                                   count);
            field.SetValue(value);
            return count;
        }
    });
}

size_t TX3DField::ValueCount() const
{
    return VisitField(*this, [](const auto& field) -> size_t {
        if constexpr (requires { field.Count(); })
            return field.Count();
        else
            return 1;
    });
}

// The cast to this field's class is unchecked, so the caller must pass a source that can be
// assigned to it. Lists and strings share the source's value instead of copying it.
void TX3DField::CopyValue(const TX3DField& source)
{
    VisitField(*this, [&]<class TField>(TField& field) {
        const auto& from = static_cast<const TField&>(source);
        if constexpr (ListField<TField> || IsOneOf<TField, TSFString>)
            field.ShareValue(from);
        else if constexpr (IsOneOf<TField, TSFImage>)
            field.SetValue(from.SharedValue());
        else if constexpr (IsOneOf<TField, TMFNode>)
            field.AssignValueOf(from);
        else
            field.SetValue(from.Value());
    });
}

bool TX3DField::CanAssignLerp() const
{
    return VisitFieldType(Type(), []<class TField>(std::type_identity<TField>) { return ContinuousField<TField>; });
}

// A field whose type fits none of the branches keeps its value.
void TX3DField::AssignLerp(double amount, const TX3DField& from, const TX3DField& to)
{
    // Both are checked before the visit, which casts them with no test of its own.
    CheckAssignable(from);
    CheckAssignable(to);

    VisitField(*this, [&]<class TField>(TField& field) {
        [[maybe_unused]] const auto& a = static_cast<const TField&>(from);
        [[maybe_unused]] const auto& b = static_cast<const TField&>(to);
        if constexpr (IsOneOf<TField, TSFRotation>) {
            // Must come before the general case, because rotations are interpolated spherically
            // and not component by component.
            field.SetValue(SLerp(static_cast<float>(amount), a.Value(), b.Value()));
        } else if constexpr (ContinuousField<TField> && ListField<TField>) {
            // The result is built aside, so a field that is also `from` or `to` is not changed
            // while it is being read.
            std::vector<typename TField::TItem> items;
            // The qualifier is needed: without it the name would find this member function.
            tarn::AssignLerp(items, amount, a.Items(), b.Items(), Interpolate<typename TField::TItem>);
            field.SetValue(std::move(items));
        } else if constexpr (ContinuousField<TField>) {
            field.SetValue(Interpolate(amount, a.Value(), b.Value()));
        }
    });
}

// The name counts as well as the value, but types need only share a base: an SFColor and an
// SFVec3f of the same name can be equal.
bool TX3DField::Equals(const TX3DField& other) const
{
    if (X3DName() != other.X3DName() || BaseType(Type()) != BaseType(other.Type()))
        return false;
    return VisitField(*this, [&]<class TField>(const TField& field) {
        return NearlyEqualValues(field, static_cast<const TField&>(other));
    });
}

bool TX3DField::FastEqualsValue(const TX3DField& other) const
{
    if (BaseType(Type()) != BaseType(other.Type()))
        return false;

    return VisitField(*this, [&]<class TField>(const TField& field) {
        // Sending one of these always counts as a change: an array or a node may have been edited in place.
        if constexpr ((ListField<TField> && !IsOneOf<TField, TMFString>) || IsOneOf<TField, TSFNode, TMFNode, TSFEnum>)
            return false;
        else
            return SameValuesExactly(field, static_cast<const TField&>(other));
    });
}

bool TX3DField::EqualsDefaultValue() const
{
    const TX3DField* defaultValue = DefaultValue();
    if (!defaultValue)
        return false;

    return VisitField(*this, [&]<class TField>(const TField& field) {
        // Two or more items give false at once, without a comparison, even when the default is as
        // long.
        if constexpr (ListField<TField>)
            if (field.Count() > 1)
                return false;
        return SameValuesExactly(field, static_cast<const TField&>(*defaultValue));
    });
}

} // namespace tarn
