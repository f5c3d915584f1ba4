#pragma once

#include "base/component/Property.h"
#include "math/persistent/PersistentClasses.h"

// Rows for a component's table of properties that publish its plain vectors, colours and rectangles:
//
//     VectorProperty<&T::Scale, &T::SetScale>("ScalePersistent", {1, 1, 1}).Layout(),
//     RotationProperty<&T::Rotation, &T::SetRotation>("RotationPersistent"),
//     ColorProperty<&T::Color, &T::SetColor>("ColorPersistent", White).Basic(),
//
// As with Property, a public data member may stand for both getter and setter. The default, all zero unless given, is
// the value that a new component has.

namespace tarn {

/// Publishes a value through a TPersistent that is made each time it is asked for.
template <class TPersistent, auto Getter, auto Setter = Getter>
auto PersistentProperty(std::string_view name, const typename TPersistent::TValue& defaultValue)
{
    return WrappedProperty(name, [defaultValue](TTarnComponent& instance) {
        auto wrapper = std::make_shared<TPersistent>();
        wrapper->InternalDefaultValue = defaultValue;
        wrapper->InternalGetValue = [&instance] { return std::invoke(Getter, detail::OwnerOf<Getter>(instance)); };
        wrapper->InternalSetValue = [&instance](const auto& value) {
            if constexpr (std::is_member_object_pointer_v<decltype(Setter)>)
                detail::OwnerOf<Setter>(instance).*Setter = value;
            else
                (detail::OwnerOf<Setter>(instance).*Setter)(value);
        };
        return wrapper;
    });
}

/// For a TVector2, TVector3 or TVector4.
template <auto Getter, auto Setter = Getter>
auto VectorProperty(std::string_view name, const detail::TGetterResult<Getter>& defaultValue = {})
{
    constexpr int dimensions = detail::TGetterResult<Getter>::Dimensions;
    if constexpr (dimensions == 2)
        return PersistentProperty<TTarnVector2Persistent, Getter, Setter>(name, defaultValue);
    else if constexpr (dimensions == 3)
        return PersistentProperty<TTarnVector3Persistent, Getter, Setter>(name, defaultValue);
    else
        return PersistentProperty<TTarnVector4Persistent, Getter, Setter>(name, defaultValue);
}

/// For an axis with an angle.
template <auto Getter, auto Setter = Getter>
auto RotationProperty(std::string_view name, const TVector4& defaultValue = {})
{
    return PersistentProperty<TTarnVector4RotationPersistent, Getter, Setter>(name, defaultValue);
}

/// For a TTarnColor or TTarnColorRGB.
template <auto Getter, auto Setter = Getter>
auto ColorProperty(std::string_view name, const detail::TGetterResult<Getter>& defaultValue = {})
{
    if constexpr (std::is_same_v<detail::TGetterResult<Getter>, TTarnColorRGB>)
        return PersistentProperty<TTarnColorRGBPersistent, Getter, Setter>(name, defaultValue);
    else
        return PersistentProperty<TTarnColorPersistent, Getter, Setter>(name, defaultValue);
}

template <auto Getter, auto Setter = Getter>
auto RectangleProperty(std::string_view name, const TFloatRectangle& defaultValue = {})
{
    return PersistentProperty<TFloatRectanglePersistent, Getter, Setter>(name, defaultValue);
}

} // namespace tarn
