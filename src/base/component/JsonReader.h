#pragma once

#include "base/Guards.h"
#include "base/component/ComponentClass.h"
#include "base/component/ComponentNames.h"
#include "base/component/Design.h"
#include "base/json/JsonItem.h"

#include <deque>

namespace tarn {

/// One reading of one design. A reference to a component that is not read yet stays empty until it is.
class TTarnJsonReader {
public:
    /// `owner` gets every component that the reader makes.
    explicit TTarnJsonReader(TTarnComponent& owner, TInternalComponentLoadInfo loadInfo = {});

    /// Makes the component that the object names, which must be a `requiredClass`, and reads it.
    TTarnComponent& ReadNew(const TJsonItemObject& object, const TComponentClass& requiredClass);
    void Read(const TJsonItemObject& object, TTarnComponent& component);

    /// Settles the references that are still open: to the owner's older components, or to nothing, with a warning.
    void FinishResolvingComponentProperties();

    /// The owner's components that were read, by the names that they have in the design.
    TComponentMap ComponentMap() const;

private:
    struct TResolveObjectProperty {
        /// Null once the reference is settled.
        TObserver<TTarnComponent> Instance;
        const TPropInfo* Property;
        std::string ComponentName;
    };

    const TComponentClass& ClassOf(const TJsonItemObject& object) const;
    void ReadProperty(const TJsonItem& member, TTarnComponent& component, const TPropInfo& property);
    void ReadName(const std::string& name, TTarnComponent& component);
    void ReadInstance(const TJsonItem& member, TTarnComponent& component, const TPropInfo& property);
    void ReadReference(const std::string& name, TTarnComponent& component, const TPropInfo& property);
    void ResolveComponentReferences(std::string_view name, TTarnComponent& component);
    TTarnComponent* FindRead(std::string_view name) const;

    TScopedValue<int> FLoading{InternalLoadingComponent, InternalLoadingComponent + 1};
    TTarnComponent& FOwner;
    TInternalComponentLoadInfo FLoadInfo;
    /// Observers, since a setter may free a component that was read before.
    TCaselessMap<TObserver<TTarnComponent>> FComponents;
    std::deque<TResolveObjectProperty> FPending;
    TStringMap<std::vector<TResolveObjectProperty*>> FPendingByName;
};

} // namespace tarn
