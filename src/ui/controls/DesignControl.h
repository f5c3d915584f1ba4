#pragma once

#include "base/component/Design.h"
#include "ui/UserInterface.h"

namespace tarn {

/// A design that would load itself.
struct EMaximumDesignDepth : EError {
    using EError::EError;
};

/// Shows another design inside itself. Only the URL is saved.
class TTarnDesign : public TTarnUserInterface {
    TARN_COMPONENT

    const std::string& Url() const { return FUrl; }
    /// A failure leaves the control empty. It raises, except in a visual editor, where it warns.
    void SetUrl(std::string url);
    void ReloadUrl();
    /// Only kept, for a visual editor.
    std::string RevertUrl;

    /// The FullSize of the design's root, and of those that are loaded later.
    bool Stretch() const { return FDesign ? FDesign->FullSize() : FStretchWhenNotLoaded; }
    void SetStretch(bool value);

    /// These search the loaded design.
    TTarnComponent* FindComponent(std::string_view name) const;

    /// Raises EComponentNotFound when there is none of that name and class.
    template <class T = TTarnComponent>
    T& FindRequiredComponent(std::string_view name) const
    {
        return RequiredDesignComponent<T>(FindComponent(name), name, Name());
    }

private:
    void Load();
    void Unload();

    std::string FUrl;
    bool FStretchWhenNotLoaded = true;
    TObserver<TTarnComponent> FDesignOwner;
    TObserver<TTarnUserInterface> FDesign;
};

} // namespace tarn
