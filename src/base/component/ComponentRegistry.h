#pragma once

#include "base/component/Component.h"

// The classes that a design may name. Each layer enters its own in its Register function.

namespace tarn {

struct TRegisteredComponent {
    const TComponentClass* ComponentClass = nullptr;
    /// The path in an editor's palette, outermost first.
    std::vector<std::string> Caption = {};
    /// What an editor does to a component that it adds through this entry.
    std::function<void(TTarnComponent&)> OnCreate = {};
    /// The entry is there only so that old designs load.
    bool IsDeprecated = false;
};

/// A class may have several entries. One without a caption gets a warning and a caption made of its class name.
void RegisterSerializableComponent(TRegisteredComponent entry);

/// `RegisterSerializableComponent<TTarnBoxCollider>("Physics", "Collider", "Box")`.
template <class T, class... TCaption>
void RegisterSerializableComponent(const TCaption&... caption)
{
    RegisterSerializableComponent({&T::StaticClass(), {std::string(caption)...}});
}

/// In the order of registration.
const std::vector<TRegisteredComponent>& RegisteredComponents();

/// Case counts. Warns when there is no such class.
const TComponentClass* FindComponentClass(std::string_view className);

} // namespace tarn
