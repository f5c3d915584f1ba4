#pragma once

#include "base/component/ComponentNames.h"
#include "base/component/Design.h"

namespace tarn {

class TNamedReferences;

/// A parsed design, to make any number of instances of.
class TTarnComponentFactory : public TTarnComponent {
    TARN_COMPONENT

    struct TInstance {
        TTarnComponent& Root;
        /// By the names that the design has for them, which they may have had to give up.
        TComponentMap Components;
    };

    TTarnComponentFactory() = default;
    explicit TTarnComponentFactory(std::string url);

    const std::string& Url() const { return FUrl; }
    /// Loads the design. When that fails, the factory has the new URL and no design.
    void SetUrl(std::string url);

    void LoadFromString(std::string_view design, std::string translationGroupName = {});
    /// The design becomes that of the component, as it is now.
    void LoadFromComponent(TTarnComponent& pattern);

    /// Makes the components of the design, all owned by `owner`, and returns the root. Raises EInvalidComponentFile,
    /// also when there is no design, or EJsonError for a value of the wrong type.
    TTarnComponent& ComponentLoad(TTarnComponent& owner, const TNamedReferences* associateReferences = nullptr) const;
    TInstance ComponentLoadWithMap(TTarnComponent& owner, const TInternalComponentLoadInfo& loadInfo = {}) const;

private:
    std::string FUrl;
    std::string FTranslationGroupName;
    /// Shared with a reading, since what that sets off may give the factory another design.
    std::shared_ptr<const TJsonItemObject> FDesign;
};

} // namespace tarn
