#pragma once

#include "math/persistent/ValueProperties.h"
#include "ui/UserInterface.h"

// For the source files of controls.

namespace tarn {

class TTarnImagePersistent;

/// Draws the image with its corners at that scale and its colour tinted, and leaves its settings as they were.
void DrawUiImage(TTarnImagePersistent& image, const TFloatRectangle& rect, float uiScale,
                 const TTarnColor& tint = White);

/// Takes a copy of the handler, which may thus replace itself or destroy the sender.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
inline void CallHandler(TUiNotifyEvent handler, TTarnUserInterface& sender)
{
    if (handler)
        handler(sender);
}

/// A colour whose default differs between instances, because it comes from the theme: `Default` is its data member.
template <auto Getter, auto Setter, auto Default>
auto ThemedColorProperty(std::string_view name)
{
    return WrappedProperty(name, [](TTarnComponent& instance) {
        auto& owner = detail::OwnerOf<Default>(instance);
        auto wrapper = std::make_shared<TTarnColorPersistent>();
        wrapper->InternalDefaultValue = owner.*Default;
        wrapper->InternalGetValue = [&owner] { return (owner.*Getter)(); };
        wrapper->InternalSetValue = [&owner](const TTarnColor& value) { (owner.*Setter)(value); };
        return wrapper;
    });
}

} // namespace tarn
