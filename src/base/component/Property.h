#pragma once

#include "base/EnumNames.h"
#include "base/component/ComponentClass.h"

#include <bitset>

// How a component class publishes its properties. Include it in the source file of the class, and write:
//
//     const TComponentClass& TTarnLabel::StaticClass()
//     {
//         using T = TTarnLabel;
//         static const auto description = DescribeComponent<T, TTarnUserInterface>({
//             Property<&T::Caption, &T::SetCaption>("Caption").Basic(),
//             Property<&T::Padding, &T::SetPadding>("Padding").WithDefault(0).Layout(),
//             Property<&T::Font, &T::SetFont>("Font"),
//             SubComponentProperty<&T::Border>("Border"),
//         });
//         return description;
//     }

namespace tarn {
namespace detail {

template <class TMember>
struct TMemberTraits;

template <class TMember, class TClass>
struct TMemberTraits<TMember TClass::*> {
    using TOwner = TClass;
};

/// The component as the class that has the member.
template <auto Member>
auto& OwnerOf(TTarnComponent& instance)
{
    return static_cast<typename TMemberTraits<decltype(Member)>::TOwner&>(instance);
}

template <auto Getter>
using TGetterResult =
    std::remove_cvref_t<decltype(std::invoke(Getter, OwnerOf<Getter>(std::declval<TTarnComponent&>())))>;

inline constexpr std::string_view BooleanNames[] = {"False", "True"};

/// For each C++ type of property: its description, and its way to and from TPropertyValue.
template <class T>
struct TPropertyCodec {
    static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>, "This type cannot be published");
    using TStored = std::conditional_t<std::is_floating_point_v<T>, double, int64_t>;

    static TPropertyValue Encode(T value) { return static_cast<TStored>(value); }
    static T Decode(TPropertyValue&& value) { return static_cast<T>(std::get<TStored>(value)); }

    static void Describe(TPropInfo& info)
    {
        if constexpr (std::is_same_v<T, bool>) {
            info.Kind = TPropertyKind::Boolean;
            info.EnumNames = BooleanNames;
        } else if constexpr (std::is_enum_v<T>) {
            info.Kind = TPropertyKind::Enumeration;
            info.EnumNames = EnumNames<T>;
        } else if constexpr (std::is_same_v<T, char32_t>) {
            info.Kind = TPropertyKind::Character;
        } else {
            info.Kind = std::is_floating_point_v<T> ? TPropertyKind::Float : TPropertyKind::Integer;
        }
    }
};

template <class TEnum>
struct TPropertyCodec<TEnumSet<TEnum>> {
    static TPropertyValue Encode(TEnumSet<TEnum> value) { return static_cast<int64_t>(value.Bits()); }
    static auto Decode(TPropertyValue&& value) { return TEnumSet<TEnum>::FromBits(std::get<int64_t>(value)); }

    static void Describe(TPropInfo& info)
    {
        info.Kind = TPropertyKind::Set;
        info.EnumNames = EnumNames<TEnum>;
    }
};

template <size_t Size>
struct TPropertyCodec<std::bitset<Size>> {
    static TPropertyValue Encode(std::bitset<Size> value) { return static_cast<int64_t>(value.to_ullong()); }
    static auto Decode(TPropertyValue&& value) { return std::bitset<Size>(std::get<int64_t>(value)); }

    static void Describe(TPropInfo& info)
    {
        info.Kind = TPropertyKind::NumberSet;
        info.NumberSetSize = Size;
    }
};

template <class T, TPropertyKind Kind>
struct TTextCodec {
    static TPropertyValue Encode(T value) { return value; }
    static T Decode(TPropertyValue&& value) { return std::get<T>(std::move(value)); }

    static void Describe(TPropInfo& info)
    {
        info.Kind = Kind;
        info.Default = T();
    }
};

template <>
struct TPropertyCodec<std::string> : TTextCodec<std::string, TPropertyKind::String> {};

template <>
struct TPropertyCodec<std::vector<std::string>> : TTextCodec<std::vector<std::string>, TPropertyKind::StringList> {};

template <class T>
struct TPropertyCodec<T*> {
    static TPropertyValue Encode(T* value) { return BorrowComponent(value); }

    static T* Decode(TPropertyValue&& value)
    {
        return static_cast<T*>(std::get<std::shared_ptr<TTarnComponent>>(value).get());
    }

    static void Describe(TPropInfo& info)
    {
        info.Kind = TPropertyKind::Reference;
        info.InstanceClass = &T::StaticClass;
    }
};

template <class T>
struct TPropertyCodec<TObserver<T>> : TPropertyCodec<T*> {};

} // namespace detail

/// A row of a table of properties, for a value of type T.
template <class T>
struct TPropertyRow : TPropInfo {
    /// The value that a new component has, and that is therefore not saved.
    TPropertyRow&& WithDefault(const T& value) &&
    {
        Default = detail::TPropertyCodec<T>::Encode(value);
        return std::move(*this);
    }

    /// Saved only while the given const method answers true.
    template <auto Predicate>
    TPropertyRow&& StoredIf() &&
    {
        using TOwner = typename detail::TMemberTraits<decltype(Predicate)>::TOwner;
        Stored = [](const TTarnComponent& instance) { return (static_cast<const TOwner&>(instance).*Predicate)(); };
        return std::move(*this);
    }

    /// Read from designs and shown, but never saved.
    TPropertyRow&& NotStored() &&
    {
        Stored = [](const TTarnComponent&) { return false; };
        return std::move(*this);
    }

    /// The sections of the inspector that show it.
    TPropertyRow&& Basic() && { return std::move(*this).InSection(TPropertySection::psBasic); }
    TPropertyRow&& Layout() && { return std::move(*this).InSection(TPropertySection::psLayout); }

private:
    TPropertyRow&& InSection(TPropertySection section) &&
    {
        Sections += section;
        return std::move(*this);
    }
};

/// A property with a getter and a setter; or, given only a public data member, that member.
template <auto Getter, auto Setter = Getter>
auto Property(std::string_view name)
{
    using TValue = detail::TGetterResult<Getter>;
    using TCodec = detail::TPropertyCodec<TValue>;

    TPropertyRow<TValue> row;
    row.Name = name;
    row.Get = +[](TTarnComponent& instance) {
        return TCodec::Encode(std::invoke(Getter, detail::OwnerOf<Getter>(instance)));
    };
    row.Set = [](TTarnComponent& instance, TPropertyValue&& value) {
        if constexpr (std::is_member_object_pointer_v<decltype(Setter)>)
            detail::OwnerOf<Setter>(instance).*Setter = TCodec::Decode(std::move(value));
        else
            (detail::OwnerOf<Setter>(instance).*Setter)(TCodec::Decode(std::move(value)));
    };
    TCodec::Describe(row);
    return row;
}

/// A sub-component that `wrap` makes each time it is asked for, and that reads and writes through to the component.
/// So a component keeps a plain vector, and yet designs see a TTarnValueComponent.
inline TPropertyRow<TTarnComponent*>
WrappedProperty(std::string_view name, std::function<std::shared_ptr<TTarnComponent>(TTarnComponent&)> wrap)
{
    TPropertyRow<TTarnComponent*> row;
    row.Name = name;
    row.Kind = TPropertyKind::SubComponent;
    row.Get = std::move(wrap);
    return row;
}

/// A part of the component: a data member, or a method that returns a reference to it.
template <auto Getter>
auto SubComponentProperty(std::string_view name)
{
    return WrappedProperty(
        name, +[](TTarnComponent& instance) {
            return BorrowComponent(&std::invoke(Getter, detail::OwnerOf<Getter>(instance)));
        });
}

/// The description of the class T, whose nearest described ancestor is TParent.
template <class T, class TParent>
TComponentClass DescribeComponent(std::initializer_list<TPropInfo> properties = {})
{
    const TComponentClass* parent = nullptr;
    if constexpr (!std::is_void_v<TParent>) {
        static_assert(std::is_base_of_v<TParent, T> && !std::is_same_v<TParent, T>);
        parent = &TParent::StaticClass();
    }

    TComponentClass::TFactory factory = nullptr;
    if constexpr (std::is_default_constructible_v<T>)
        factory = []() -> std::unique_ptr<TTarnComponent> { return std::make_unique<T>(); };

    return {typeid(T), parent, factory, properties};
}

} // namespace tarn
