#pragma once

#include "base/component/PropInfo.h"

#include <typeinfo>

namespace tarn {

/// What is known of a component class at run time. There is one for each class, so they compare by address.
class TComponentClass {
public:
    using TFactory = std::unique_ptr<TTarnComponent> (*)();

    /// A property that has the name of an inherited one replaces it.
    TComponentClass(const std::type_info& type, const TComponentClass* parent, TFactory factory,
                    std::initializer_list<TPropInfo> ownProperties);
    TComponentClass(const TComponentClass&) = delete;
    TComponentClass& operator=(const TComponentClass&) = delete;
    ~TComponentClass();

    std::string_view Name() const { return FName; }
    const TComponentClass* Parent() const { return FParent; }

    /// A class inherits from itself too.
    bool InheritsFrom(const TComponentClass& ancestor) const;

    /// False for an abstract class, and for one whose constructor needs arguments.
    bool CanCreate() const { return FFactory != nullptr; }
    /// Raises EComponentError unless CanCreate().
    std::unique_ptr<TTarnComponent> Create() const;

    /// All published properties, the inherited ones too, sorted by name ignoring case.
    std::span<const TPropInfo> Properties() const { return FProperties; }
    /// Ignores case.
    const TPropInfo* FindProperty(std::string_view name) const;

private:
    std::string FName;
    const TComponentClass* FParent;
    TFactory FFactory;
    std::vector<TPropInfo> FProperties;
};

} // namespace tarn
