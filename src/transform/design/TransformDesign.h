#pragma once

#include "base/component/Design.h"
#include "transform/Transform.h"

namespace tarn {

struct EMaximumTransformDesignDepth : EError {
    using EError::EError;
};

/// Loads a ".tarn-transform" file; `owner` gets all of its components. Raises when its root is no transform.
TTarnTransform& TransformLoad(std::string_view url, TTarnComponent& owner);

/// Shows the tree of transforms that another design file holds.
class TTarnTransformDesign : public TTarnTransform {
    TARN_COMPONENT

    TTarnTransformDesign();

    /// A failure to load leaves nothing loaded, and raises; in design mode it only warns.
    const std::string& Url() const { return FUrl; }
    void SetUrl(std::string url);
    void ReloadUrl();

    /// Kept in designs for an editor.
    std::string RevertUrl;

    /// The root of what is loaded, if anything.
    TTarnTransform* Design() const { return FDesign; }

    /// These look among the loaded components, and not among our own.
    TTarnComponent* FindComponent(std::string_view name) const;

    template <class T = TTarnComponent>
    T& FindRequiredComponent(std::string_view name) const
    {
        return RequiredDesignComponent<T>(FindComponent(name), name, Name());
    }

private:
    void Load();

    std::string FUrl;
    /// Keeps the loaded tree apart from our own children, and out of the design that we are saved in.
    TTarnTransform& FContainer;
    TObserver<TTarnTransform> FDesign;
    std::unique_ptr<TTarnComponent> FDesignOwner;
};

} // namespace tarn
