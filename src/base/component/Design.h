#pragma once

#include "base/component/Component.h"

// A design is a tree of components as JSON. Each component is an object of "$$ClassName", the published properties
// that differ from their defaults, and what its CustomSerialization adds: lists go under "$" and their name.

namespace tarn {

class TJsonItemObject;

struct EInvalidComponentFile : EError {
    using EError::EError;
};

/// How many designs are being read just now. A constructor can tell by it that its component is about to be read.
inline int InternalLoadingComponent = 0;

/// Called with each new instance of a design that has a translation group.
extern std::function<void(TTarnComponent& root, const std::string& groupName)> OnInternalTranslateDesign;

/// What an editor may ask of the reading of a design.
struct TInternalComponentLoadInfo {
    /// Handed to every CustomSerialization.
    TTarnComponent* PreserveDataAcrossUndo = nullptr;
    /// The component of this name is made of this class, whatever the design says.
    std::string ChangeClassName;
    const TComponentClass* ChangeClassClass = nullptr;
};

/// These make the components of a design, all owned by `owner`, and return the root. A name that the owner has
/// already is changed. After an error, what was made so far stays with the owner.
TTarnComponent& StringToComponent(std::string_view design, TTarnComponent& owner);
TTarnComponent& ComponentLoad(std::string_view url, TTarnComponent& owner);

TJsonItemObject ComponentToJson(TTarnComponent& component);

/// Copies what a design would hold of `source`. The items of its lists are made anew, owned by `destination`, which
/// must be of the same class or of a descendant.
void InternalAssignUsingSerialization(TTarnComponent& destination, TTarnComponent& source);

/// What a search among the components of a loaded design found, as a T. Raises EComponentNotFound, naming the
/// design, when it found none of that class.
template <class T>
T& RequiredDesignComponent(TTarnComponent* found, std::string_view name, std::string_view design)
{
    if (T* component = dynamic_cast<T*>(found))
        return *component;
    throw EComponentNotFound("Cannot find component named \"{}\" in design \"{}\"", name, design);
}

} // namespace tarn
