#pragma once

#include "base/component/Component.h"

#include <functional>
#include <optional>

namespace tarn {

/// Shows designs and the inspector a plain value of another component, as a sub-component with one property for each
/// of the value's numbers. Components make it on demand: see ValueProperties.h.
template <class T>
class TPersistentValue : public TTarnValueComponent {
public:
    using TValue = T;

    /// Where the value lives. Both must be assigned before any use.
    std::function<T()> InternalGetValue;
    std::function<void(const T&)> InternalSetValue;

    /// Numbers that equal those of this value are not saved.
    T InternalDefaultValue{};

    TPersistentValue() { SetSubComponent(); }

    T Value() const { return InternalGetValue(); }
    void SetValue(const T& value) { InternalSetValue(value); }

    /// One number of the value: `Member<&TVector3::Y>()`.
    template <auto Number>
    float Member() const
    {
        return Value().*Number;
    }

    /// While loading, the numbers are gathered and set together at the end: half of a direction or of a rotation may
    /// be no valid value.
    template <auto Number>
    void SetMember(float number)
    {
        T value = FScheduledValue ? *FScheduledValue : Value();
        value.*Number = number;
        if (IsLoading())
            FScheduledValue = value;
        else
            SetValue(value);
    }

    template <auto Number>
    bool MemberIsStored() const
    {
        return Member<Number>() != InternalDefaultValue.*Number;
    }

    bool ValueIsStreamed() const override { return Value() != InternalDefaultValue; }
    std::string ToString() const override { return Value().ToString(); }

protected:
    void Loaded() override
    {
        TTarnValueComponent::Loaded();
        if (const auto value = std::exchange(FScheduledValue, std::nullopt))
            SetValue(*value);
    }

private:
    std::optional<T> FScheduledValue;
};

/// A TPersistentValue that holds the value itself.
template <class TPersistent>
class TPersistentSimple : public TPersistent {
public:
    typename TPersistent::TValue SimpleValue{};

    TPersistentSimple()
    {
        this->InternalGetValue = [this] { return SimpleValue; };
        this->InternalSetValue = [this](const auto& value) { SimpleValue = value; };
    }
};

} // namespace tarn
